#ifndef KOEVRA_TESTS_SOUND_SERVER_COUNTING_FRAMES_H
#define KOEVRA_TESTS_SOUND_SERVER_COUNTING_FRAMES_H

// Stereo 16-bit frames that are all different, fed to a capture source so a
// recording shows whether anything was lost, repeated or made up: the left
// channel counts the frame, the right holds the count's upper bits and is
// never zero.

#include "wav_bytes.h"

#include <cstddef>
#include <optional>

#include <gtest/gtest.h>

namespace koevra_test
{

constexpr std::size_t kCountingFrameBytes = 4;

Bytes CountingFrames(std::size_t frames);

// The silent frames before the fed sound: what the source delivered before
// the sound reached it.
std::size_t LeadingSilentFrames(const Bytes& data);

// The number the first frame of the fed sound carries, after the silence
// before it; none when there is no such frame.
std::optional<std::size_t> FirstFedFrame(const Bytes& data);

// The recorded frames count up by one from frame to frame once the fed sound
// has begun: nothing was lost, repeated or made up. At least half a second of
// it at the rate must be there.
testing::AssertionResult Unbroken(const Bytes& data, int rate);

// Where the frames of the recording stop counting up by one, the source's own
// delivery, recorded alongside, stopped at the same frame numbers too: a
// recording lost nothing the source delivered, nor made anything up.
testing::AssertionResult BrokenOnlyWhereTheSourceIs(const Bytes& data, const Bytes& delivered);

} // namespace koevra_test

#endif
