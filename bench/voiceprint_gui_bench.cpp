// Time from the voiceprint command to the voiceprint on screen, and from
// reading a file to its first picture, for the longest sound the program
// keeps, with the real main window and its progress dialog. Needs a display (run it under xvfb-run); sound goes to SDL's disk
// driver, so no sound card is needed.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include "canvas_panel.h"
#include "my_frame.h"
#include "signals.h"
#include "sound_backend.h"
#include "wav_para.h"
#include "wave_image.h"

namespace {

constexpr int kRate = 44100;

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// A voiced tone with a gliding pitch over the longest sound, as a WAV file.
std::string WriteLongestSound()
{
    const koevra_test::Glide tone{120, 30, 0.5, 4000, 3000, false, 0};
    const std::vector<short> samples = koevra_test::GlidingVoice(kMaxSamples, kRate, tone);
    const std::vector<unsigned char> image = buildWaveImage(samples.data(), kMaxSamples, kRate, 16);
    const std::string path = "/tmp/koevra_bench_longest.wav";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return path;
}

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

// The main window shown, with the longest sound in a file; both go at the end.
struct BenchWindow
{
    const std::string path = WriteLongestSound();
    MyFrame* const frame = new MyFrame("Koevra");

    BenchWindow()
    {
        frame->Show(true);
        frame->InitAfterShow();
    }
    ~BenchWindow()
    {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        std::remove(path.c_str());
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;
};

void BM_VoiceprintCommandToScreen(benchmark::State& state)
{
    const BenchWindow window;
    MyFrame* const frame = window.frame;
    const std::string& path = window.path;
    frame->LoadWave(path);
    for (auto _ : state) {
        wxCommandEvent voiceprint;
        frame->OnVoiceprint(voiceprint);
        PumpUntil([frame] {
            return frame->m_dlgProgress == nullptr && frame->m_canvasPanel->m_contentKind == myCanvasPanel::kContentVoiceprint;
        });
        state.PauseTiming();
        wxCommandEvent stop;
        frame->OnStop(stop);
        frame->LoadWave(path); // back to the first-frame view
        state.ResumeTiming();
    }
}
BENCHMARK(BM_VoiceprintCommandToScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Reading the file, setting up the span, analysing the first frame and
// drawing both panels: what the read command does after its file dialog.
void BM_ReadToPicture(benchmark::State& state)
{
    const BenchWindow window;
    for (auto _ : state)
        window.frame->LoadWave(window.path);
}
BENCHMARK(BM_ReadToPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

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
    InstallSoundBackend();
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        benchmark::RunSpecifiedBenchmarks();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
