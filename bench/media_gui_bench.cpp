// Media files through the real window: a ten-minute M4A read to its first
// picture, and PageDown at the end of an hour-long one, each with the
// process's peak memory. The files are made once, by the ffmpeg tool, when
// the first of these benchmarks starts.
#include <chrono>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <wx/app.h>
#include <wx/event.h>

#include "bench_window.h"
#include "file_parts.h"
#include "media_files.h"
#include "my_frame.h"
#include "wav_para.h"

namespace {

using koevra_bench::BenchWindow;
using koevra_bench::kRate;

// AAC in M4A, mono, of the longest sound looped: ten minutes encoded, an
// hour of the same packets copied six times over.
struct MediaFiles
{
    const std::string tenMinutes = "/tmp/koevra_bench_ten_minutes.m4a";
    const std::string hour = "/tmp/koevra_bench_hour.m4a";
    bool made = false;

    MediaFiles()
    {
        const std::string voice = "/tmp/koevra_bench_voice.wav";
        koevra_bench::writeLongestSound(voice);
        made = koevra_test::RunFfmpeg({"-stream_loop", "-1", "-i", voice, "-t", "600", "-c:a", "aac", "-b:a", "96k"},
                                      tenMinutes) &&
               koevra_test::RunFfmpeg({"-stream_loop", "5", "-i", tenMinutes, "-c", "copy"}, hour);
        std::remove(voice.c_str());
    }
    ~MediaFiles()
    {
        std::remove(tenMinutes.c_str());
        std::remove(hour.c_str());
    }
    MediaFiles(const MediaFiles&) = delete;
    MediaFiles& operator=(const MediaFiles&) = delete;
};

const MediaFiles& mediaFiles()
{
    static const MediaFiles files;
    return files;
}

// The peak resident memory of the process so far; making the files runs
// ffmpeg in processes of its own, which it does not count.
void notePeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ReadTenMinuteM4aToPicture(benchmark::State& state)
{
    const MediaFiles& files = mediaFiles();
    if (!files.made) {
        state.SkipWithError("ffmpeg made no M4A");
        return;
    }
    koevra_bench::readToPicture(state, files.tenMinutes);
    notePeakMemory(state);
}
BENCHMARK(BM_ReadTenMinuteM4aToPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// What PageDown runs at the end of the hour: a part read, analysed and
// drawn; argument 1 the part before the last (a whole part), 0 the last
// (what is left of the hour after it). PageUp before each goes back to the
// part before, untimed.
void BM_PageDownAtTheEndOfAnHourM4a(benchmark::State& state)
{
    const MediaFiles& files = mediaFiles();
    if (!files.made) {
        state.SkipWithError("ffmpeg made no M4A");
        return;
    }
    const BenchWindow window;
    MyFrame& frame = *window.frame;
    if (!frame.LoadWave(files.hour)) {
        state.SkipWithError("not read");
        return;
    }
    const long long parts = PartCount(frame.m_wavePara->m_framesInFile, kRate);
    const long long target = PartStart(parts - 1 - state.range(0), kRate);
    // The walk there, part by part, would take minutes: the part shown is
    // marked as the one PageDown goes to, which is all PageUp goes by.
    frame.m_wavePara->m_firstFrame = target;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        wxCommandEvent key;
        frame.OnPreviousPart(key);
        // Each move is made once the events queued before it are handled.
        wxTheApp->ProcessPendingEvents();
        const Clock::time_point pressed = Clock::now();
        frame.OnNextPart(key);
        wxTheApp->ProcessPendingEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - pressed).count());
        if (frame.m_wavePara->m_firstFrame != target) {
            state.SkipWithError("the part was not shown");
            break;
        }
    }
    state.counters["frames"] = static_cast<double>(frame.m_wavePara->m_numSamples);
    notePeakMemory(state);
}
BENCHMARK(BM_PageDownAtTheEndOfAnHourM4a)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

} // namespace
