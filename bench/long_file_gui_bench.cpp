// Moving through hour-long files in the real window: PageDown onto the next
// part and Ctrl+G to a typed time, each to its picture, at the start, the
// middle and the end of a WAV, a FLAC, an Ogg Vorbis and an MP3 file. The
// keys' commands arrive as the accelerator table delivers them; the move
// each asks for is carried out with the events queued after it. The files
// (mono, 44.1 kHz) are written once, by libsndfile, when the first of these
// benchmarks starts, which takes a minute or two.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/textdlg.h>

#include "bench_window.h"
#include "file_parts.h"
#include "ids.h"
#include "my_frame.h"
#include "signals.h"
#include "wav_para.h"

namespace {

using koevra_bench::BenchWindow;
using koevra_bench::kRate;
using Clock = std::chrono::steady_clock;

constexpr long long kHour = 3600LL * kRate;

struct Format
{
    const char* name;
    int format; // libsndfile's
};

constexpr Format kFormats[] = {
    {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
};

std::string hourPath(const Format& f)
{
    return std::string("/tmp/koevra_bench_hour.") + f.name;
}

// An hour of the longest sound over and over, written a part at a time.
bool writeHour(const Format& f)
{
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = f.format;
    SNDFILE* const file = sf_open(hourPath(f).c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const koevra_test::Glide tone{120, 30, 0.5, 4000, 3000, false, 0};
    const std::vector<short> voice = koevra_test::GlidingVoice(kMaxSamples, kRate, tone);
    bool written = true;
    for (long long frames = 0; frames < kHour && written; frames += kMaxSamples) {
        const sf_count_t count = std::min<long long>(kMaxSamples, kHour - frames);
        written = sf_write_short(file, voice.data(), count) == count;
    }
    return sf_close(file) == 0 && written;
}

struct HourFiles
{
    bool made = true;

    HourFiles()
    {
        for (const Format& f : kFormats)
            made = made && writeHour(f);
    }
    ~HourFiles()
    {
        for (const Format& f : kFormats)
            std::remove(hourPath(f).c_str());
    }
    HourFiles(const HourFiles&) = delete;
    HourFiles& operator=(const HourFiles&) = delete;
};

const HourFiles& hourFiles()
{
    static const HourFiles files;
    return files;
}

// Answers the dialog of Ctrl+G with a time, at once.
class TypeTime : public wxModalDialogHook
{
public:
    explicit TypeTime(const wxString& time) : m_time(time) { Register(); }
    ~TypeTime() override { Unregister(); }
    TypeTime(const TypeTime&) = delete;
    TypeTime& operator=(const TypeTime&) = delete;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* const entry = dynamic_cast<wxTextEntryDialog*>(dialog);
        if (!entry)
            return wxID_NONE;
        entry->SetValue(m_time);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    wxString m_time;
};

// A key's command as the accelerator table delivers it, and the move it
// asks for, shown.
void press(MyFrame& frame, int id)
{
    wxCommandEvent key(wxEVT_MENU, id);
    key.SetEventObject(&frame);
    frame.ProcessWindowEvent(key);
    wxTheApp->ProcessPendingEvents();
}

void goTo(MyFrame& frame, const wxString& time)
{
    const TypeTime typed(time);
    press(frame, ID_PART_GO_TO);
}

// Where in the hour: 0 its start, 1 its middle, 2 its end.
enum Place
{
    kStart,
    kMiddle,
    kEnd
};

// Reads the hour of the benchmark's format into the window; false, with
// the benchmark told why, when the files or the read failed.
bool readHour(benchmark::State& state, MyFrame& frame)
{
    if (!hourFiles().made) {
        state.SkipWithError("the hour-long files were not written");
        return false;
    }
    const Format& f = kFormats[state.range(0)];
    state.SetLabel(f.name);
    if (!frame.LoadWave(hourPath(f))) {
        state.SkipWithError("not read");
        return false;
    }
    return true;
}

// PageDown onto a part at the place, from the part before it (PageUp takes
// the window back there, untimed, before each): the second part, the part
// in the middle of the hour, or the last part (what is left of the hour).
void BM_PageDownInAnHour(benchmark::State& state)
{
    const BenchWindow window;
    MyFrame& frame = *window.frame;
    if (!readHour(state, frame))
        return;
    const long long parts = PartCount(frame.m_wavePara->m_framesInFile, kRate);
    const long long part = state.range(1) == kStart ? 1 : state.range(1) == kMiddle ? parts / 2 : parts - 1;
    const long long target = PartStart(part, kRate);
    // Half a second into the part, which Ctrl+G shows from a second
    // before; PageUp from there goes back to where the part starts.
    goTo(frame, wxString::Format("%.3f", static_cast<double>(target) / kRate + 1.5));
    if (frame.m_wavePara->m_firstFrame != target)
        press(frame, ID_PART_PREVIOUS);
    for (auto _ : state) {
        press(frame, ID_PART_PREVIOUS);
        const Clock::time_point pressed = Clock::now();
        press(frame, ID_PART_NEXT);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - pressed).count());
        if (frame.m_wavePara->m_firstFrame != target) {
            state.SkipWithError("the part was not shown");
            break;
        }
    }
    state.counters["part"] = static_cast<double>(part + 1);
    state.counters["frames"] = static_cast<double>(frame.m_wavePara->m_numSamples);
}

// Ctrl+G to a time at the place, from the other end of the hour (End or
// Home before each, untimed): 0:30, 30:00 or 59:30. The time includes
// making the dialog, which the hook answers at once.
void BM_GoToTimeInAnHour(benchmark::State& state)
{
    const BenchWindow window;
    MyFrame& frame = *window.frame;
    if (!readHour(state, frame))
        return;
    const Place place = static_cast<Place>(state.range(1));
    const wxString time = place == kStart ? "0:30" : place == kMiddle ? "30:00" : "59:30";
    const long long seconds = place == kStart ? 29 : place == kMiddle ? 1799 : 3569;
    for (auto _ : state) {
        press(frame, place == kStart ? ID_PART_LAST : ID_PART_FIRST);
        const Clock::time_point pressed = Clock::now();
        goTo(frame, time);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - pressed).count());
        if (frame.m_wavePara->m_firstFrame != seconds * kRate) {
            state.SkipWithError("the time was not shown");
            break;
        }
    }
}

void placesOfEveryFormat(benchmark::internal::Benchmark* b)
{
    for (int format = 0; format < static_cast<int>(std::size(kFormats)); ++format)
        for (const int place : {kStart, kMiddle, kEnd})
            b->Args({format, place});
}

BENCHMARK(BM_PageDownInAnHour)
    ->Apply(placesOfEveryFormat)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK(BM_GoToTimeInAnHour)
    ->Apply(placesOfEveryFormat)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

} // namespace
