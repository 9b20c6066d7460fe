// Time from the voiceprint command to the voiceprint on screen, for the
// longest sound the program keeps, with the real main window and its progress
// dialog. Needs a display (run it under xvfb-run); sound goes to SDL's disk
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

void PumpUntil(const std::function<bool()>& done)
{
    while (!done()) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

void BM_VoiceprintCommandToScreen(benchmark::State& state)
{
    const std::string path = WriteLongestSound();
    auto* frame = new MyFrame("Koevra");
    frame->Show(true);
    frame->InitAfterShow();
    frame->LoadWave(path);
    for (auto _ : state) {
        wxCommandEvent voiceprint;
        frame->OnVoiceprint(voiceprint);
        PumpUntil([frame] {
            return frame->m_dlgProgress == nullptr && frame->m_canvasPanel->m_contentKind == 2;
        });
        state.PauseTiming();
        wxCommandEvent stop;
        frame->OnStop(stop);
        frame->LoadWave(path); // back to the first-frame view
        state.ResumeTiming();
    }
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
    std::remove(path.c_str());
}
BENCHMARK(BM_VoiceprintCommandToScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
