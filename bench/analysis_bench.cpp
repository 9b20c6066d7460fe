#include "angles.h"
#include "signals.h"
#include "spectral.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kSensitivity = 0.001;

// About 10.9 s of speech-like sound: voiced stretches with a gliding pitch and
// falling harmonics, pauses, and noise throughout.
std::vector<short> speechLikeSamples(int count)
{
    const koevra_test::Glide speech{120, 40, 0.6, 5000, 4000, true, 40};
    return koevra_test::GlidingVoice(count, kRate, speech, 12345);
}

// The longest sound the program keeps, set up for a voiceprint run; made once
// for all benchmarks.
struct LongestSound
{
    CWavPara sound;
    CWorkMemory work;

    LongestSound()
    {
        const std::vector<short> samples = speechLikeSamples(kMaxSamples);
        sound.m_numSamples = kMaxSamples;
        sound.m_sampleRate = kRate;
        sound.AllocSampleBuffers();
        std::copy(samples.begin(), samples.end(), sound.m_samples.get());
        std::copy(samples.begin(), samples.end(), sound.m_dblSamples.get());
        work.setAnalysisSpan(sound, 0, kMaxSamples);
    }
};

CWorkMemory& longestSound()
{
    static LongestSound longest;
    return longest.work;
}

void BM_FftComplex4096(benchmark::State& state)
{
    constexpr int n = 4096;
    std::mt19937 random(1);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    std::vector<double> input(n);
    for (double& v : input)
        v = value(random);
    std::vector<double> re(n), im(n);
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), re.begin());
        std::fill(im.begin(), im.end(), 0.0);
        fftComplex(re.data(), im.data(), n, 0);
        benchmark::DoNotOptimize(re.data());
        benchmark::DoNotOptimize(im.data());
    }
}
BENCHMARK(BM_FftComplex4096);

void BM_VoiceprintFrame(benchmark::State& state)
{
    CWorkMemory& w = longestSound();
    int i = 0;
    for (auto _ : state) {
        computeVoiceprintFrame(w, i, kSensitivity);
        benchmark::DoNotOptimize(w.m_restPower.get());
        i = (i + 1) % w.m_frameCount;
    }
}
BENCHMARK(BM_VoiceprintFrame);

void BM_FinishVoiceprint(benchmark::State& state)
{
    CWorkMemory& w = longestSound();
    for (int i = 0; i < w.m_frameCount; ++i)
        computeVoiceprintFrame(w, i, kSensitivity);
    const std::size_t count = static_cast<std::size_t>(w.m_frameCount) * (w.m_frameLen / 2);
    const std::vector<double> stdPower(w.m_stdPower.get(), w.m_stdPower.get() + count);
    const std::vector<double> restPower(w.m_restPower.get(), w.m_restPower.get() + count);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(stdPower.begin(), stdPower.end(), w.m_stdPower.get());
        std::copy(restPower.begin(), restPower.end(), w.m_restPower.get());
        state.ResumeTiming();
        finishVoiceprint(w);
        benchmark::DoNotOptimize(w.m_restDb.get());
    }
}
BENCHMARK(BM_FinishVoiceprint)->Unit(benchmark::kMillisecond);

void BM_WholeRun(benchmark::State& state)
{
    CWorkMemory& w = longestSound();
    for (auto _ : state) {
        for (int i = 0; i < w.m_frameCount; ++i)
            computeVoiceprintFrame(w, i, kSensitivity);
        finishVoiceprint(w);
        benchmark::DoNotOptimize(w.m_restDb.get());
    }
    state.counters["frames"] = w.m_frameCount;
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
