/*
 * Computes sounds sample by sample from sines, seeded noise and plain counting, so the same
 * arguments repeat the same sound with the same standard library. Where the pitch glides, the
 * phase is added up from sample to sample; where it is fixed, the angle comes straight from the
 * sample index. Signals returned as double still hold whole numbers in the 16-bit range.
 */
#include "signals.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace koevra_test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Clamping also makes the later cast to 16 bits well defined: 40000 becomes 32767.
double ToSample(double v) { return std::clamp(std::round(v), -32768.0, 32767.0); }

// Anything that rounds to 0, such as 0.3, becomes 1. There is no clamping, so the value must
// already fit 16 bits.
std::int16_t NeverSilent(double value)
{
    const auto s = static_cast<std::int16_t>(std::lround(value));
    return s == 0 ? std::int16_t{1} : s;
}

} // namespace

std::vector<double> SpeechLike(int count, int rate, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 25.0);
    std::uniform_int_distribution<int> tiny(-1, 1);
    std::vector<double> v(count);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f0 = 110 + 50 * std::sin(kTwoPi * 1.3 * t);
        // The pitch moves between 60 and 160 Hz. Adding each step to the phase keeps the wave
        // continuous, and the sum also runs on through the silent parts.
        phase += kTwoPi * f0 / rate;
        // Divides the signal into eight equal parts, 0 to 7: with count 16000, sample 6000 is the
        // first of part 3.
        const int part = (8 * i / count);
        if (part == 3) {
            v[i] = 0; // digital silence
        } else if (part == 5) {
            v[i] = tiny(random); // silent but not constant
        } else {
            double s = noise(random);
            // The limit of rate / 2.5 stays below half the rate, so no harmonic folds back to a
            // lower frequency.
            for (int h = 1; h * f0 < rate / 2.5; ++h)
                s += 6000.0 / (h * std::sqrt(h)) * std::sin(h * phase + 0.3 * h);
            v[i] = ToSample(s);
        }
    }
    // The index is inside the vector only from a count of 1867, and inside part 5 only when a part
    // is longer than 700 samples. With count 16000, part 5 covers 10000 to 11999 and the click is
    // at 10700.
    v[count * 5 / 8 + 700] = 30000; // a click inside the near-silence
    return v;
}

std::vector<double> NoisyHarmonicTone(int count, int rate, double f0, const std::vector<double>& amps,
                                      unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 2.0);
    std::vector<double> v(count);
    for (int i = 0; i < count; ++i) {
        double s = noise(random);
        for (std::size_t h = 0; h < amps.size(); ++h)
            s += amps[h] * std::sin(kTwoPi * f0 * static_cast<double>(h + 1) * i / rate);
        v[i] = ToSample(s);
    }
    return v;
}

Samples HarmonicTone(int count, int rate, double f0, const std::vector<double>& amps)
{
    Samples samples(count);
    for (int i = 0; i < count; ++i) {
        double v = 0;
        for (std::size_t k = 1; k <= amps.size(); ++k)
            v += amps[k - 1] * std::sin(2 * kPi * f0 * static_cast<double>(k) * i / rate);
        // The cast does not clamp, so the amplitudes must be small enough: if they sum to 32, the
        // peak cannot exceed 32000.
        samples[i] = static_cast<std::int16_t>(std::lround(1000 * v));
    }
    return samples;
}

Samples Ramp(int count)
{
    // Values climb from -15000 to 14999, pass 0 at index 15000 and start over at index 30000.
    Samples samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(i % 30000 - 15000);
    return samples;
}

Samples RampSamples(int count, bool positive)
{
    Samples samples(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // 37 shares no factor with 30000, so the magnitudes 1 to 30000 each occur once before the
        // pattern repeats. Index 811 gives 30007 % 30000 + 1 = 8.
        const auto magnitude = static_cast<std::int16_t>(1 + (i * 37) % 30000);
        samples[i] = positive ? magnitude : static_cast<std::int16_t>(-magnitude);
    }
    return samples;
}

Samples VoicedSamples(int count, int rate)
{
    constexpr double f0 = 120.0;
    // Harmonics stop at 5000 Hz or half the rate, whichever is lower, to avoid aliasing.
    const double top = std::min(5000.0, rate / 2.0);
    std::vector<double> amplitude;
    for (int h = 1; h * f0 < top; ++h) {
        const double f = h * f0;
        const double formants = std::exp(-std::pow((f - 600.0) / 200.0, 2))
                                + 0.6 * std::exp(-std::pow((f - 1700.0) / 300.0, 2));
        // The 0.05 keeps harmonics far from both peaks from vanishing.
        amplitude.push_back((formants + 0.05) / h);
    }
    std::vector<double> wave(static_cast<std::size_t>(count));
    double peak = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0.0;
        for (std::size_t h = 0; h < amplitude.size(); ++h)
            v += amplitude[h] * std::sin(2.0 * kPi * f0 * static_cast<double>(h + 1) * t);
        // Half a sine period over the whole sound: close to 0 at both ends and 1 in the middle.
        // The 0.5 makes it symmetric.
        const double swell = std::sin(kPi * (i + 0.5) / count);
        wave[static_cast<std::size_t>(i)] = v * swell;
        peak = std::max(peak, std::abs(v * swell));
    }
    Samples samples(wave.size());
    // Scaling needs a second pass because the peak is known only after the first; the loudest
    // sample ends up at 12000 in magnitude.
    for (std::size_t i = 0; i < wave.size(); ++i)
        samples[i] = NeverSilent(12000.0 * wave[i] / peak);
    return samples;
}

Samples GlidingVoice(int count, int rate, const Glide& glide, unsigned seed)
{
    std::mt19937 random(seed);
    // The distribution requires a positive deviation, so 1.0 fills in when there is no noise; it
    // is then never drawn from.
    std::normal_distribution<double> noise(0.0, glide.noise > 0 ? glide.noise : 1.0);
    const int halfSecond = std::max(rate / 2, 1);
    Samples samples(static_cast<std::size_t>(std::max(count, 0)));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f0 = glide.centre + glide.depth * std::sin(kTwoPi * glide.speed * t);
        phase += kTwoPi * f0 / rate;
        // At a rate of 16000 a half second is 8000 samples, so samples 24000 to 31999 are the
        // first pause. The phase keeps advancing meanwhile.
        const bool voiced = !glide.pauses || (i / halfSecond) % 4 != 3;
        double v = 0;
        if (voiced) {
            // The depth must stay below the centre: at a fundamental of 0 or less, this condition
            // would hold for every h.
            for (int h = 1; h * f0 < glide.top; ++h)
                v += glide.amplitude / h * std::sin(h * phase);
        }
        if (glide.noise > 0)
            v += noise(random);
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(ToSample(v));
    }
    return samples;
}

} // namespace koevra_test
