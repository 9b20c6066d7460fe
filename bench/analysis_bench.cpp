#include "loaded_sound.h"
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
// The runs' sensitivity: 0.001 as a double, as the analysis tests give it,
// not the float a loaded sound holds (kLoadedSensitivity).
constexpr double kSensitivity = 0.001;

// About 10.9 s of speech-like sound: voiced stretches with a gliding pitch and
// falling harmonics, pauses, and noise throughout.
std::vector<short> speechLikeSamples(int count)
{
    const koevra_test::Glide speech{120, 40, 0.6, 5000, 4000, true, 40};
    return koevra_test::GlidingVoice(count, kRate, speech, 12345);
}

// The longest sound the program keeps, set up as a loaded sound is for a
// voiceprint run; made once for all benchmarks.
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
        setUpLoadedSound(sound, work);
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

// The level conversion of the longest sound's matrices, on state.range(0)
// threads.
void BM_FinishVoiceprint(benchmark::State& state)
{
    CWorkMemory& w = longestSound();
    computeVoiceprintFrames(w, kSensitivity, 1, {});
    for (auto _ : state) {
        finishVoiceprint(w, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(w.m_restDb.get());
    }
}
BENCHMARK(BM_FinishVoiceprint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The whole run of the longest sound, frames and levels, on state.range(0)
// threads: what the worker and the end of the run compute.
void BM_WholeRun(benchmark::State& state)
{
    CWorkMemory& w = longestSound();
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        runVoiceprint(w, kSensitivity, threads, {});
        benchmark::DoNotOptimize(w.m_restDb.get());
    }
    state.counters["frames"] = w.m_frameCount;
}
BENCHMARK(BM_WholeRun)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace
