/*
 * Judges a recorded tone first by its length, then by its level. The quiet on both sides is
 * trimmed off, and overlapping windows are measured over what remains.
 */
#include "tone_envelope.h"

#include <cmath>
#include <cstdlib>

namespace koevra_test
{

namespace
{

constexpr double kWindowSeconds = 0.002;
// The resampler's filter spreads the tone's edges over a few samples; a gap
// in playback adds a whole buffer of the server's, hundreds of samples.
constexpr double kLengthToleranceSeconds = 0.001;

double RootMeanSquare(const Samples& samples, std::size_t from, std::size_t count)
{
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(count));
}

} // namespace

testing::AssertionResult ToneWithoutGap(const Samples& heard, const HeardTone& tone)
{
    // For an amplitude of 10000, a sample of 5000 or more either way is loud. With no loud sample
    // both ends meet and the length is 0.
    const auto loud = [&](std::int16_t s) { return std::abs(s) >= tone.amplitude / 2; };
    std::size_t first = 0;
    while (first < heard.size() && !loud(heard[first]))
        ++first;
    std::size_t end = heard.size();
    while (end > first && !loud(heard[end - 1]))
        --end;
    const double seconds = static_cast<double>(end - first) / tone.rate;
    if (std::abs(seconds - tone.seconds) > kLengthToleranceSeconds)
        return testing::AssertionFailure() << "the tone lasted " << seconds << " s, played for " << tone.seconds
                                           << " s";

    const auto window = static_cast<std::size_t>(tone.rate * kWindowSeconds);
    // A sine's RMS level is its amplitude divided by the root of 2, so 10000 gives about 7071 and
    // a floor of about 3536.
    const double floor = tone.amplitude / std::sqrt(2.0) / 2;
    // At 44100 Hz a window is 88 samples and moves on by 44, so a drop across one window's edge
    // lies further inside the next.
    for (std::size_t at = first; at + window <= end; at += window / 2) {
        const double level = RootMeanSquare(heard, at, window);
        if (level < floor)
            return testing::AssertionFailure() << "the tone fell to " << level << " at " << (at - first) * 1000.0 / tone.rate
                                               << " ms of " << seconds * 1000 << " ms";
    }
    return testing::AssertionSuccess();
}

} // namespace koevra_test
