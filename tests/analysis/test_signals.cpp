/*
 * Makes repeatable test sounds from a seed and loads them into the program's own sound and work
 * objects. Both generators round and limit their samples to the 16-bit range, which loadInto
 * relies on when it narrows them to short.
 */
#include "test_signals.h"

#include "wav_para.h"
#include "work_memory.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace signals {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double toSample(double v) { return std::clamp(std::round(v), -32768.0, 32767.0); }

} // namespace

std::vector<double> speechLike(int count, int rate, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 25.0);
    std::uniform_int_distribution<int> tiny(-1, 1);
    std::vector<double> v(count);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f0 = 110 + 50 * std::sin(kTwoPi * 1.3 * t);
        // The phase is summed step by step, so the gliding pitch of 60 to 160 Hz makes no jumps.
        phase += kTwoPi * f0 / rate;
        // Splits the signal into eighths, numbered 0 to 7.
        const int part = (8 * i / count);
        if (part == 3) {
            v[i] = 0; // digital silence
        } else if (part == 5) {
            v[i] = tiny(random); // silent but not constant
        } else {
            double s = noise(random);
            // Harmonics stop below rate / 2.5, which keeps them under half the sample rate.
            for (int h = 1; h * f0 < rate / 2.5; ++h)
                s += 6000.0 / (h * std::sqrt(h)) * std::sin(h * phase + 0.3 * h);
            v[i] = toSample(s);
        }
    }
    // Lands in part 5 only for counts above 5600: with 8000 samples it is index 5700, in the range
    // 5000 to 5999.
    v[count * 5 / 8 + 700] = 30000; // a click inside the near-silence
    return v;
}

std::vector<double> harmonicTone(int count, int rate, double f0, const std::vector<double>& amps,
                                 unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 2.0);
    std::vector<double> v(count);
    for (int i = 0; i < count; ++i) {
        double s = noise(random);
        for (std::size_t h = 0; h < amps.size(); ++h)
            s += amps[h] * std::sin(kTwoPi * f0 * static_cast<double>(h + 1) * i / rate);
        v[i] = toSample(s);
    }
    return v;
}

bool loadInto(const std::vector<double>& samples, int rate, CWavPara& sound, CWorkMemory& work)
{
    sound.m_numSamples = static_cast<int>(samples.size());
    sound.m_sampleRate = rate;
    // If the buffers cannot be had, this returns before a sample is written.
    if (!sound.AllocSampleBuffers())
        return false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sound.m_samples[i] = static_cast<short>(samples[i]);
        sound.m_dblSamples[i] = samples[i];
    }
    return work.setAnalysisSpan(sound, 0, sound.m_numSamples);
}

} // namespace signals
