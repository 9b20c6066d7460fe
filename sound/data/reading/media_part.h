#ifndef KOEVRA_SOUND_MEDIA_PART_H
#define KOEVRA_SOUND_MEDIA_PART_H

#include <cstdint>
#include <vector>

#include "sample_conversion.h"

struct AVFrame;

// The part of a decoded stream that is kept: the first channel of the
// frames from firstFrame on, at most maxFrames of them and none at or past
// the stream's length, on the 16-bit scale. Frames arrive with the position
// of their first sample, so what a decoder gives before the part (its
// pre-roll, a codec's priming) falls away by position alone.
class MediaPart
{
public:
    MediaPart(long long firstFrame, int maxFrames);

    long long firstFrame() const { return m_firstFrame; }
    // Nothing at or past `frames` is kept; what was kept there goes.
    void setLength(long long frames);
    // False where the frame leaves a gap before it in the part: a stream
    // whose positions cannot be trusted.
    bool take(const AVFrame& frame, long long position);
    // Every sample the part can hold is there.
    bool complete() const;

    std::vector<std::int16_t>& samples() { return m_samples; }
    long long clipped() const { return m_clipped; }

private:
    long long m_firstFrame;
    long long m_end; // one past the last frame kept
    std::vector<std::int16_t> m_samples;
    long long m_clipped = 0;
};

#endif
