/*
 * Gives each benchmark a real main window with a synthetic WAV beside it, tying both to one
 * object's lifetime, and times repeated loads.
 */
#include "bench_window.h"

#include <fstream>
#include <vector>

#include <wx/app.h>

#include "my_frame.h"
#include "signals.h"
#include "wav_para.h"
#include "wave_image.h"

namespace koevra_bench {

void writeLongestSound(const std::string& path)
{
    const koevra_test::Glide tone{120, 30, 0.5, 4000, 3000, false, 0};
    const std::vector<short> samples = koevra_test::GlidingVoice(kMaxSamples, kRate, tone);
    const std::vector<unsigned char> image = buildWaveImage(samples.data(), kMaxSamples, kRate, 16);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

BenchWindow::BenchWindow() : frame(new MyFrame("Koevra"))
{
    writeLongestSound(path);
    frame->Show(true);
    frame->InitAfterShow();
}

BenchWindow::~BenchWindow()
{
    frame->Destroy();
    // Destroy() only schedules a top-level window for deletion; this call carries it out before
    // the sound file goes.
    wxTheApp->ProcessPendingEvents();
    std::remove(path.c_str());
}

void readToPicture(benchmark::State& state, const std::string& path)
{
    // Made outside the loop, so neither start-up nor writing its own sound is timed.
    const BenchWindow window;
    for (auto _ : state) {
        if (!window.frame->LoadWave(path)) {
            state.SkipWithError("not read");
            break;
        }
    }
}

} // namespace koevra_bench
