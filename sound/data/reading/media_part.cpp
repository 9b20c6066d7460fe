/*
 * Builds one unbroken run of first-channel samples out of decoded frames. The next position wanted
 * is always the start plus the count held, so frames must come in stream order: overlaps are
 * trimmed and a gap is turned down. Setting a length can only bring the run's end nearer, which
 * may complete it at once.
 */
#include "reading/media_part.h"

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

namespace {

// Sample i of the first channel, as an integer with its bits at the top of
// 32 or as a floating-point value.
template <typename T>
T At(const AVFrame& frame, int i, int stride)
{
    // Planar frames keep the first channel alone in plane 0 (stride 1); interleaved ones need a
    // step over the other channels.
    return reinterpret_cast<const T*>(frame.extended_data[0])[static_cast<std::size_t>(i) * stride];
}

} // namespace

MediaPart::MediaPart(long long firstFrame, int maxFrames)
    : m_firstFrame(firstFrame), m_end(firstFrame + maxFrames)
{
    m_samples.reserve(static_cast<std::size_t>(maxFrames));
}

void MediaPart::setLength(long long frames)
{
    // The end never drops below the start, so `kept` cannot be negative: for a part 100 to 150,
    // length 120 keeps 20 and length 80 keeps 0.
    m_end = std::min(m_end, std::max(frames, m_firstFrame));
    const long long kept = m_end - m_firstFrame;
    if (static_cast<long long>(m_samples.size()) > kept)
        m_samples.resize(static_cast<std::size_t>(kept));
}

bool MediaPart::complete() const
{
    return m_firstFrame + static_cast<long long>(m_samples.size()) >= m_end;
}

bool MediaPart::take(const AVFrame& frame, long long position)
{
    const long long next = m_firstFrame + static_cast<long long>(m_samples.size());
    const long long frameEnd = position + frame.nb_samples;
    // Tested before the gap, so a frame past a full part is ignored, not reported as a gap.
    if (frameEnd <= next || complete())
        return true;
    if (position > next)
        return false;
    // With 1000 wanted next, an end of 1500 and 1024 samples at 960, indices 40 to 539 are taken.
    const int from = static_cast<int>(next - position);
    const int to = static_cast<int>(std::min(frameEnd, m_end) - position);
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const int stride = av_sample_fmt_is_planar(format) ? 1 : frame.ch_layout.nb_channels;
    for (int i = from; i < to; ++i) {
        bool clipped = false;
        switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_U8:
            // Unsigned 8-bit silence is 128; centred and scaled, 0 becomes -2^31, which still
            // fits.
            m_samples.push_back(IntegerTo16((At<std::uint8_t>(frame, i, stride) - 128) * (1 << 24)));
            break;
        case AV_SAMPLE_FMT_S16:
            m_samples.push_back(At<std::int16_t>(frame, i, stride));
            break;
        case AV_SAMPLE_FMT_S32:
            m_samples.push_back(IntegerTo16(At<std::int32_t>(frame, i, stride)));
            break;
        case AV_SAMPLE_FMT_FLT:
            m_samples.push_back(FloatTo16(At<float>(frame, i, stride), clipped));
            break;
        case AV_SAMPLE_FMT_DBL:
            m_samples.push_back(FloatTo16(At<double>(frame, i, stride), clipped));
            break;
        default:
            return false;
        }
        m_clipped += clipped;
    }
    return true;
}
