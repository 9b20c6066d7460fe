// Time from the voiceprint command to the voiceprint on screen, and from
// reading a file to its first picture, for the longest sound the program
// keeps and for long files (a ten-minute FLAC, an hour of WAV, PageDown
// through it), with the real main window and its progress dialog. Needs a
// display (tests/support/run_test --display); sound goes to SDL's disk
// driver, so no sound card is needed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <X11/Xlib.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "bench_window.h"
#include "canvas_panel.h"
#include "memory_reuse.h"
#include "my_frame.h"
#include "signals.h"
#include "sound_files.h"
#include "toolkit_setup.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "wave_image.h"
#include "work_memory.h"

namespace {

using koevra_bench::BenchWindow;
using koevra_bench::kRate;
using koevra_bench::readToPicture;

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// Runs the event loop until done() holds. It waits for events as the
// program's own loop does instead of spinning, which on a busy or single core
// would take the time from the worker thread being measured.
void PumpUntil(const std::function<bool()>& done)
{
    wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
    while (!done()) {
        wxTheApp->ProcessPendingEvents();
        if (!done())
            loop->DispatchTimeout(5);
    }
}

// Returns once the display server has carried out everything asked of it so
// far. Its drawing runs apart from the program, so what start-up and the
// read asked of it may still be under way when the program's own events are
// done; a user's first click never meets that.
void WaitForTheDisplay()
{
    const wxDisplayInfo display = wxGetDisplayInfo();
    if (display.type == wxDisplayX11)
        XSync(static_cast<Display*>(display.dpy), False);
}

// From the voiceprint command to the voiceprint on screen, click after click
// on a window opened for the purpose. The time of a click ends when the
// voiceprint panel is first painted with the voiceprint: the run's end then
// starts the sound, which is not part of the picture.
void voiceprintCommandToScreen(benchmark::State& state)
{
    const BenchWindow window;
    MyFrame* const frame = window.frame;
    const std::string& path = window.path;
    myCanvasPanel* const panel = frame->m_canvasPanel;
    using Clock = std::chrono::steady_clock;
    Clock::time_point shown{};
    const auto notePicture = [&](wxPaintEvent& event) {
        if (shown == Clock::time_point{} && panel->m_contentKind == myCanvasPanel::kContentVoiceprint)
            shown = Clock::now();
        event.Skip();
    };
    panel->Bind(wxEVT_PAINT, notePicture);
    frame->LoadWave(path);
    // What start-up leaves to the moments before a user's first click is
    // done before the clock starts.
    PumpUntil([] { return !wxTheApp->Pending(); });
    wxTheApp->ProcessIdle();
    WaitForTheDisplay();
    for (auto _ : state) {
        shown = {};
        const Clock::time_point clicked = Clock::now();
        wxCommandEvent voiceprint;
        frame->OnVoiceprint(voiceprint);
        PumpUntil([frame, &shown] { return frame->m_dlgProgress == nullptr && shown != Clock::time_point{}; });
        state.SetIterationTime(std::chrono::duration<double>(shown - clicked).count());
        frame->StopPlayback();
        frame->LoadWave(path); // back to the first-frame view
    }
    panel->Unbind(wxEVT_PAINT, notePicture);
}

void BM_VoiceprintCommandToScreen(benchmark::State& state)
{
    voiceprintCommandToScreen(state);
}
BENCHMARK(BM_VoiceprintCommandToScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The first click after start-up on its own: run alone in a fresh process
// (--benchmark_filter=BM_FirstVoiceprintCommandToScreen), so that nothing
// before it has made a progress dialog, a plan or a workspace.
void BM_FirstVoiceprintCommandToScreen(benchmark::State& state)
{
    voiceprintCommandToScreen(state);
}
BENCHMARK(BM_FirstVoiceprintCommandToScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Drawing a computed voiceprint of the longest sound into its panel, as the
// end of a run and the switch between the two variants do.
void BM_VoiceprintPicture(benchmark::State& state)
{
    const BenchWindow window;
    MyFrame* const frame = window.frame;
    frame->LoadWave(window.path);
    CWorkMemory& work = *frame->m_workPara;
    runVoiceprint(work, frame->m_wavePara->m_sensitivity, voiceprintThreads(), {});
    const CWavPara& sound = *frame->m_wavePara;
    for (auto _ : state) {
        frame->m_canvasPanel->SetVoiceprintData(work.m_restDb.get(), work.m_frameCount,
                                                work.m_frameLen / 2, sound.m_sampleRate, work.m_shift,
                                                sound.m_freqLow, sound.m_freqHigh, sound.m_powerLow,
                                                sound.m_powerHigh);
    }
}
BENCHMARK(BM_VoiceprintPicture)->Unit(benchmark::kMillisecond)->Iterations(400);

// Reading the file, setting up the span, analysing the first frame and
// drawing both panels: what the read command does after its file dialog.
void BM_ReadToPicture(benchmark::State& state)
{
    const BenchWindow window;
    for (auto _ : state)
        window.frame->LoadWave(window.path);
}
BENCHMARK(BM_ReadToPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Long files: ten minutes of FLAC and an hour of WAV (sparse after its first
// parts), read to their first picture; and PageDown through the hour, each
// part read, analysed and drawn.
struct LongFiles
{
    const std::string flac = "/tmp/koevra_bench_ten_minutes.flac";
    const std::string wav = "/tmp/koevra_bench_hour.wav";

    LongFiles()
    {
        const koevra_test::Glide tone{120, 30, 0.5, 4000, 3000, false, 0};
        const std::vector<short> voice = koevra_test::GlidingVoice(kMaxSamples, kRate, tone);
        std::vector<std::int32_t> tenMinutes;
        for (int i = 0; i < 600 * kRate; ++i)
            tenMinutes.push_back(static_cast<std::int32_t>(voice[static_cast<std::size_t>(i % kMaxSamples)]) * 65536);
        koevra_test::WriteSoundFile(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kRate, 1, tenMinutes);

        constexpr long long kHour = 3600LL * kRate;
        std::vector<short> firstParts;
        for (int i = 0; i < 12 * kMaxSamples; ++i)
            firstParts.push_back(voice[static_cast<std::size_t>(i % kMaxSamples)]);
        std::vector<unsigned char> image = buildWaveImage(firstParts.data(), static_cast<int>(firstParts.size()), kRate, 16);
        const std::uint32_t dataBytes = static_cast<std::uint32_t>(2 * kHour);
        for (int i = 0; i < 4; ++i)
            image[40 + i] = static_cast<unsigned char>(dataBytes >> (8 * i));
        std::ofstream(wav, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        if (::truncate(wav.c_str(), 44 + static_cast<off_t>(dataBytes)) != 0)
            std::fprintf(stderr, "cannot make the hour-long file\n");
    }
    ~LongFiles()
    {
        std::remove(flac.c_str());
        std::remove(wav.c_str());
    }
    LongFiles(const LongFiles&) = delete;
    LongFiles& operator=(const LongFiles&) = delete;
};

void BM_ReadTenMinuteFlacToPicture(benchmark::State& state)
{
    const LongFiles files;
    readToPicture(state, files.flac);
}
BENCHMARK(BM_ReadTenMinuteFlacToPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_ReadHourWavToPicture(benchmark::State& state)
{
    const LongFiles files;
    readToPicture(state, files.wav);
}
BENCHMARK(BM_ReadHourWavToPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// What PageDown runs: the next part of the hour, read, analysed and drawn.
void BM_PageDownToPicture(benchmark::State& state)
{
    const LongFiles files;
    const BenchWindow window;
    window.frame->LoadWave(files.wav);
    for (auto _ : state) {
        wxCommandEvent next;
        window.frame->OnNextPart(next);
        wxTheApp->ProcessPendingEvents(); // the move is made once queued events are handled
    }
    if (window.frame->m_wavePara->m_firstFrame == 0)
        state.SkipWithError("no part moved to");
}
BENCHMARK(BM_PageDownToPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the toolkit (is there a display?)\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // As the program's own start-up does.
    KeepFreedMemoryForReuse();
    SetUpToolkit();
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        benchmark::RunSpecifiedBenchmarks();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
