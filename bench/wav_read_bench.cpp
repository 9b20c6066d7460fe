// Opening a sound file: a stereo recording just as long as what is kept
// (480000 sample frames, about 10.9 s) against one of over three hours whose
// data chunk is 2 GiB. Only the kept part of either is read, so both should
// take about the same time and the same memory. The long file is made sparse
// with truncate, so it costs no disk space. Then a part of a FLAC and of an
// MP3 file, from their start and from near their end: what a seek costs.
#include "wav_para.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include "signals.h"
#include "sound_files.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

void put(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i) & 0xff));
}

// A stereo 44100 Hz WAV file whose header states dataBytes and which holds
// the first `frames` frames of a ramp, then (when the size says more) a hole.
std::string writeStereo(const std::string& name, std::uint32_t dataBytes, int frames)
{
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("koevra-bench-" + std::to_string(::getpid()) + "-" + name))
            .string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write("RIFF", 4);
        put(out, 36 + dataBytes, 4);
        out.write("WAVEfmt ", 8);
        put(out, 16, 4);
        put(out, 1, 2);
        put(out, 2, 2);
        put(out, 44100, 4);
        put(out, 44100 * 4, 4);
        put(out, 4, 2);
        put(out, 16, 2);
        out.write("data", 4);
        put(out, dataBytes, 4);
        for (int i = 0; i < 2 * frames; ++i)
            put(out, static_cast<std::uint32_t>(i), 2);
    }
    if (::truncate(path.c_str(), 44 + static_cast<off_t>(dataBytes)) != 0)
        return {};
    return path;
}

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void readFile(benchmark::State& state, std::uint32_t dataBytes)
{
    const std::string path = writeStereo(std::to_string(dataBytes) + ".wav", dataBytes, kMaxSamples);
    if (path.empty()) {
        state.SkipWithError("cannot make the test file");
        return;
    }
    for (auto _ : state) {
        CWavPara sound;
        if (sound.ReadWave(path.c_str()) != WAVE_OK || sound.m_numSamples != kMaxSamples) {
            state.SkipWithError("not read");
            break;
        }
        benchmark::DoNotOptimize(sound.m_samples[kMaxSamples - 1]);
    }
    // The process's peak so far: the long file runs second, so a read that
    // took its whole data chunk would show here as over 2 GiB.
    state.counters["peak_rss_MiB"] = static_cast<double>(peakResidentKiB()) / 1024.0;
    std::remove(path.c_str());
}

void BM_ReadKeptLength(benchmark::State& state) { readFile(state, 4u * kMaxSamples); }
void BM_ReadThreeHours(benchmark::State& state) { readFile(state, 0x7fffffffu - 47); }

BENCHMARK(BM_ReadKeptLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThreeHours)->Unit(benchmark::kMillisecond);

// A part of a compressed file: the first, and one from near the end, which
// the decoder must seek to. The file is four minutes of a gliding voice;
// argument 0 reads the first part, 1 the last.
void readPart(benchmark::State& state, int format, const char* name)
{
    constexpr int kRate = 44100;
    constexpr int kFrames = 4 * 60 * kRate;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("koevra-bench-" + std::to_string(::getpid()) + name))
            .string();
    const koevra_test::Glide tone{120, 30, 0.5, 4000, 3000, false, 0};
    std::vector<double> voice;
    for (const short s : koevra_test::GlidingVoice(kFrames, kRate, tone))
        voice.push_back(s / 32768.0);
    if (!koevra_test::WriteSoundFile(path, format, kRate, 1, voice)) {
        state.SkipWithError("cannot make the test file");
        return;
    }
    const long long first = state.range(0) == 0 ? 0 : kFrames - kMaxSamples;
    for (auto _ : state) {
        CWavPara sound;
        if (sound.ReadWave(path.c_str(), first) != WAVE_OK || sound.m_numSamples != kMaxSamples) {
            state.SkipWithError("not read");
            break;
        }
        benchmark::DoNotOptimize(sound.m_samples[kMaxSamples - 1]);
    }
    std::remove(path.c_str());
}

void BM_FlacPart(benchmark::State& state) { readPart(state, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, ".flac"); }
void BM_Mp3Part(benchmark::State& state)
{
    readPart(state, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, ".mp3");
}

BENCHMARK(BM_FlacPart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mp3Part)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
