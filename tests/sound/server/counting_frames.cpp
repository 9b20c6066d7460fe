/*
 * Makes stereo 16-bit sound in which each frame carries its own number, and reads those numbers
 * back from recordings to find lost, repeated or inserted frames. Silence at the start is skipped
 * first, since a recording may begin before the fed sound does.
 */
#include "counting_frames.h"

#include <set>
#include <utility>

namespace koevra_test
{

namespace
{

// The frame number a recorded frame carries.
std::size_t FrameNumber(const Bytes& data, std::size_t frame)
{
    const std::size_t at = frame * kCountingFrameBytes;
    // The left sample holds the low 16 bits, the right one the next 14 under a marker bit. Frame
    // 70000 is stored as 0x1170 and 0x4001, and 0x1170 + (1 << 16) gives 70000 again.
    return static_cast<std::size_t>(Le16(data, at)) | static_cast<std::size_t>(Le16(data, at + 2) & 0x3FFF) << 16;
}

// Each pair of neighbouring frame numbers that do not count up by one, after
// the leading silence.
std::set<std::pair<std::size_t, std::size_t>> Breaks(const Bytes& data)
{
    std::set<std::pair<std::size_t, std::size_t>> breaks;
    const std::size_t frames = data.size() / kCountingFrameBytes;
    for (std::size_t i = LeadingSilentFrames(data) + 1; i < frames; ++i)
        if (FrameNumber(data, i) != FrameNumber(data, i - 1) + 1)
            breaks.emplace(FrameNumber(data, i - 1), FrameNumber(data, i));
    return breaks;
}

} // namespace

Bytes CountingFrames(std::size_t frames)
{
    WavBytes bytes;
    // The 0x4000 bit keeps frame 0 from looking like silence. Numbers must stay below 2^30, or
    // they would run into the marker.
    for (std::size_t i = 0; i < frames; ++i)
        bytes.u16(static_cast<std::uint16_t>(i & 0xFFFF)).u16(static_cast<std::uint16_t>(0x4000 | i >> 16));
    return bytes.bytes();
}

std::size_t LeadingSilentFrames(const Bytes& data)
{
    const std::size_t frames = data.size() / kCountingFrameBytes;
    std::size_t first = 0;
    while (first < frames && Le32(data, first * kCountingFrameBytes) == 0)
        ++first;
    return first;
}

std::optional<std::size_t> FirstFedFrame(const Bytes& data)
{
    const std::size_t first = LeadingSilentFrames(data);
    // Empty data and data that is silent throughout both end here.
    if (first >= data.size() / kCountingFrameBytes)
        return std::nullopt;
    return FrameNumber(data, first);
}

testing::AssertionResult Unbroken(const Bytes& data, int rate)
{
    const std::size_t frames = data.size() / kCountingFrameBytes;
    const std::size_t first = LeadingSilentFrames(data);
    // Demands half a second of fed sound, 22050 frames at 44100, so that a nearly silent recording
    // cannot pass.
    if (frames - first < static_cast<std::size_t>(rate) / 2)
        return testing::AssertionFailure() << "only " << frames - first << " frames of the fed sound";
    // Silence in the middle is caught too: it reads as number 0, which never follows on from the
    // frame before.
    for (std::size_t i = first + 1; i < frames; ++i)
        if (FrameNumber(data, i) != FrameNumber(data, i - 1) + 1)
            return testing::AssertionFailure() << "frame " << i << " of " << frames << " carries "
                                               << FrameNumber(data, i) << " after " << FrameNumber(data, i - 1);
    return testing::AssertionSuccess();
}

testing::AssertionResult BrokenOnlyWhereTheSourceIs(const Bytes& data, const Bytes& delivered)
{
    const auto sourceBreaks = Breaks(delivered);
    // If the source itself jumped from 500 to 900, the same jump is accepted here, but one from
    // 500 to 901 is not.
    for (const auto& [before, after] : Breaks(data))
        if (sourceBreaks.count({before, after}) == 0)
            return testing::AssertionFailure() << "frame " << after << " follows " << before
                                               << ", which the source delivered in order";
    return testing::AssertionSuccess();
}

} // namespace koevra_test
