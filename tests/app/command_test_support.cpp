/*
 * Supplies what tests of the window's commands share: generated sounds, WAV files, answers to the
 * file dialog, capture of played sound and comparison of canvas images. Sound is captured by
 * pointing SDL at its disk driver through the environment and starting a fresh backend, after
 * which the raw file is read back. The expected samples are then looked for between stretches of
 * silence, which is why the generated sounds contain no zero. CommandTest joins the pieces: it
 * writes a file, loads it through the read command, plays it and removes its files at the end.
 */
#include "command_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <wx/frame.h>
#include <wx/sound.h>

#include "canvas_panel.h"
#include "change_range_listener.h"
#include "ids.h"
#include "wav_test_file.h"
#include "my_frame.h"
#include "panel_feeds.h"
#include "sound_backend.h"

namespace app_test {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The reference panel's owner: it offers no commands.
class NoCommands : public IProcChangeRangeListener
{
public:
    void ProcSetRange() override {}
    void ProcResetRange() override {}
    void ProcPlay() override {}
    void ProcStop() override {}
    void ProcRedraw() override {}
    void ProcVoiceprint() override {}
    void ProcFreqUpperUp() override {}
    void ProcFreqUpperDown() override {}
    void ProcFreqLowerUp() override {}
    void ProcFreqLowerDown() override {}
    void ProcFreqRangeReset() override {}
    void ProcPowerUpperUp() override {}
    void ProcPowerUpperDown() override {}
    void ProcPowerLowerUp() override {}
    void ProcPowerLowerDown() override {}
    void ProcPowerRangeReset() override {}
    void ProcSensitivityUp() override {}
    void ProcSensitivityDown() override {}
    void ProcSensitivityReset() override {}
    void ProcShowStandard() override {}
    void ProcShowRestored() override {}
    void ProcPitch() override {}
};

// Static, so it outlives every panel that is given its address.
NoCommands g_noCommands;

// Zero is what SkipSilence passes over, so a value that rounds to it, such as 0.3 or -0.4, becomes
// 1. The value must lie within the range of 16 bits.
std::int16_t NeverSilent(double value)
{
    const auto s = static_cast<std::int16_t>(std::lround(value));
    return s == 0 ? std::int16_t{1} : s;
}

// Between tests nothing should reach a file of an earlier test, nor flood
// the disk with silence: a stray sound goes nowhere, at its own pace.
void QuietOutput()
{
    // These settings count only for a backend started afterwards, so the caller has to install
    // one.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    unsetenv("SDL_DISKAUDIODELAY");
}

} // namespace

// Gives 1, 38, 75 and so on, wrapping within 1 ... 30000: sample 811 is 1 + 30007 % 30000 = 8. No
// sample is zero and neighbours differ, so a lost or repeated sample breaks the match. A negative
// count gives an empty sound.
Samples RampSamples(int count)
{
    Samples samples(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(1 + (i * 37) % 30000);
    return samples;
}

Samples VoicedSamples(int count, int rate)
{
    constexpr double f0 = 120.0;
    const double top = std::min(5000.0, rate / 2.0);
    std::vector<double> amplitude;
    // Harmonics stop below half the sample rate, since higher ones would fold back as other tones.
    // At 44100 the limit is 5000 Hz and leaves 41 harmonics, at 8000 it is 4000 Hz and leaves 33.
    for (int h = 1; h * f0 < top; ++h) {
        const double f = h * f0;
        // Two bumps, around 600 and 1700 Hz, shape the spectrum, and the 0.05 added below keeps
        // the harmonics between them from vanishing. The fifth harmonic, at 600 Hz, gets about
        // 1.05 / 5 = 0.21.
        const double formants = std::exp(-std::pow((f - 600.0) / 200.0, 2))
                                + 0.6 * std::exp(-std::pow((f - 1700.0) / 300.0, 2));
        amplitude.push_back((formants + 0.05) / h);
    }
    std::vector<double> wave(static_cast<std::size_t>(count));
    double peak = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0.0;
        for (std::size_t h = 0; h < amplitude.size(); ++h)
            v += amplitude[h] * std::sin(2.0 * kPi * f0 * static_cast<double>(h + 1) * t);
        // Half a sine over the whole sound lets it rise and fade; the added 0.5 keeps the factor
        // above zero at both ends.
        const double swell = std::sin(kPi * (i + 0.5) / count);
        wave[static_cast<std::size_t>(i)] = v * swell;
        peak = std::max(peak, std::abs(v * swell));
    }
    Samples samples(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i)
        samples[i] = NeverSilent(12000.0 * wave[i] / peak);
    return samples;
}

audio_test::Bytes WavFile(std::uint32_t rate, std::uint16_t channels, const Samples& samples)
{
    // The header states the rate's 32 bits as they are, whatever their sign.
    return wavtest::wavFile(samples, channels, static_cast<int>(rate)).bytes();
}

ExpectOpenFile::ExpectOpenFile(const wxString& path, Seen* seen)
    : wxExpectModal<wxFileDialog>(path), m_seen(seen)
{
}

// Stands in for the user while the dialog is modal; the id returned is what the code that opened
// the dialog gets as its answer.
int ExpectOpenFile::OnInvoked(wxFileDialog* dialog) const
{
    if (m_seen) {
        m_seen->message = dialog->GetMessage();
        m_seen->wildcard = dialog->GetWildcard();
        m_seen->style = dialog->GetWindowStyle();
        m_seen->parent = dialog->GetParent();
    }
    dialog->SetPath(m_path);
    // The dialog may take the path only after some events, and the command would read the old one
    // if this returned too early. If it never does, cancelling keeps the command from opening some
    // other file.
    if (!koevra_test::PumpUntil([&] { return dialog->GetPath() == m_path; })) {
        ADD_FAILURE() << "the file dialog never took the path " << m_path.utf8_str();
        return wxID_CANCEL;
    }
    return m_id;
}

DiskAudioOutput::DiskAudioOutput(Pace pace)
{
    // Numbers the files, so each output in the process writes to one of its own.
    static int count = 0;
    m_path = audio_test::TempPath("played_" + std::to_string(++count) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
    if (pace == Pace::Instant)
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    else
        unsetenv("SDL_DISKAUDIODELAY");
    // A fresh backend starts SDL's audio anew, so it reads this environment.
    InstallSoundBackend();
}

// The new backend is started on the quiet settings before the file is removed, so a later sound
// cannot bring it back.
DiskAudioOutput::~DiskAudioOutput()
{
    QuietOutput();
    InstallSoundBackend();
    std::remove(m_path.c_str());
}

Samples DiskAudioOutput::Played()
{
    EXPECT_TRUE(audio_test::WaitFor([] { return !wxSound::IsPlaying(); }))
        << "the sound never finished";
    // Closing the output writes out what it holds; a new backend is ready
    // for the next sound, which opens the output again.
    wxSound::UnloadBackend();
    InstallSoundBackend();
    const audio_test::Bytes bytes = audio_test::ReadBytes(m_path);
    // The file holds raw 16-bit samples, low byte first, so sample i starts at byte 2 * i; an odd
    // last byte would be dropped.
    Samples samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(audio_test::Le16(bytes, 2 * i));
    return samples;
}

void PlayedStream::SkipSilence()
{
    while (m_at < m_samples.size() && m_samples[m_at] == 0)
        ++m_at;
}

// Moves on past the samples that match and stops at the first that does not, so the next call goes
// on from there. A result below the expected size means a different sample or the end of the
// output.
std::size_t PlayedStream::MatchPrefix(const Samples& expected)
{
    std::size_t n = 0;
    while (n < expected.size() && m_at < m_samples.size() && m_samples[m_at] == expected[n]) {
        ++n;
        ++m_at;
    }
    return n;
}

bool PlayedStream::OnlySilenceLeft()
{
    SkipSilence();
    return m_at == m_samples.size();
}

::testing::AssertionResult PlayedExactly(const Samples& played, const Samples& expected)
{
    // Silence is allowed before and after the expected samples but not among them, where a zero
    // ends the match.
    PlayedStream stream(played);
    stream.SkipSilence();
    const std::size_t matched = stream.MatchPrefix(expected);
    if (matched != expected.size())
        return ::testing::AssertionFailure()
               << "only " << matched << " of " << expected.size() << " samples were played in order ("
               << played.size() << " samples in the output)";
    if (!stream.OnlySilenceLeft())
        return ::testing::AssertionFailure() << "more sound follows the expected samples";
    return ::testing::AssertionSuccess();
}

ProgressRecorder::ProgressRecorder()
{
    wxEvtHandler::AddFilter(this);
}

ProgressRecorder::~ProgressRecorder()
{
    // The list of filters keeps this pointer, so it must be taken out before the object is gone.
    wxEvtHandler::RemoveFilter(this);
}

int ProgressRecorder::FilterEvent(wxEvent& event)
{
    // The type is tested before the cast because filters see events of every kind, and only a
    // command event has this number.
    if (event.GetEventType() == wxEVT_MENU && event.GetId() == EVT_CALC_PROGRESS) {
        const int value = static_cast<wxCommandEvent&>(event).GetInt();
        values.push_back(value);
        if (beforeHandler)
            beforeHandler(value);
    }
    // Lets the event go on to its normal handlers, so beforeHandler runs ahead of them and a test
    // can act at a chosen progress value.
    return Event_Skip;
}

ReferencePanel::ReferencePanel(const wxSize& clientSize)
    : m_frame(new wxFrame(nullptr, wxID_ANY, "reference")),
      m_panel(new myCanvasPanel(m_frame, &g_noCommands))
{
    // The size arrives through events, so the frame is shown first and the loop runs until the
    // panel has it; an image taken earlier could have another size.
    m_frame->Show(true);
    m_frame->SetClientSize(clientSize);
    EXPECT_TRUE(koevra_test::PumpUntil([&] { return m_panel->GetClientSize() == clientSize; }))
        << "the reference panel did not take the size " << clientSize.x << " x " << clientSize.y;
}

ReferencePanel::~ReferencePanel()
{
    // wxWidgets deletes a top-level window only once events are handled again, so they are given a
    // moment here. The panel goes with its parent frame.
    m_frame->Destroy();
    koevra_test::Pump(std::chrono::milliseconds(10));
}

wxImage ReferencePanel::Image() const
{
    return koevra_test::CanvasImage(*m_panel);
}

::testing::AssertionResult SameImage(const wxImage& actual, const wxImage& expected)
{
    if (!actual.IsOk() || !expected.IsOk())
        return ::testing::AssertionFailure() << "an image is missing";
    // Sizes come first because the loop below uses the coordinates of one image to read both.
    if (actual.GetSize() != expected.GetSize())
        return ::testing::AssertionFailure()
               << "size " << actual.GetWidth() << " x " << actual.GetHeight() << ", expected "
               << expected.GetWidth() << " x " << expected.GetHeight();
    int differing = 0;
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    for (int y = 0; y < actual.GetHeight(); ++y)
        for (int x = 0; x < actual.GetWidth(); ++x) {
            const bool same = actual.GetRed(x, y) == expected.GetRed(x, y)
                              && actual.GetGreen(x, y) == expected.GetGreen(x, y)
                              && actual.GetBlue(x, y) == expected.GetBlue(x, y);
            // Every differing pixel is counted but only the first five are named: with 7, the
            // message lists five places and the total 7.
            if (!same && ++differing <= 5)
                result << "(" << x << ", " << y << ") ";
        }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return result << "and " << differing << " pixels in all differ";
}

CommandTest::CommandTest(DiskAudioOutput::Pace pace) : audio(pace)
{
}

void CommandTest::TearDown()
{
    // A test that closed the window leaves nothing to destroy.
    if (frame)
        FrameTest::TearDown();
    // Comes after the window has been torn down, so no file is removed while the window may still
    // use it.
    for (const std::string& path : m_files)
        std::remove(path.c_str());
}

std::string CommandTest::WriteFile(const std::string& name, const audio_test::Bytes& bytes)
{
    const std::string path = audio_test::TempPath(name);
    audio_test::WriteBytes(path, bytes);
    m_files.push_back(path);
    return path;
}

std::string CommandTest::WriteMono(const std::string& name, std::uint32_t rate, const Samples& samples)
{
    return WriteFile(name, audio_test::MonoWavImage(rate, samples));
}

void CommandTest::Read(const std::string& path)
{
    // The read command blocks in a modal dialog, so the answer has to be in place before the
    // click.
    wxTEST_DIALOG(Click(ID_READ), ExpectOpenFile(path));
}

void CommandTest::LoadMono(std::uint32_t rate, const Samples& samples)
{
    const std::string path =
        WriteMono("sound_" + std::to_string(m_files.size()) + ".wav", rate, samples);
    Read(path);
    ASSERT_TRUE(frame->Feeds().SoundReady() && frame->m_wavePath == path) << "the sound did not load";
}

Samples CommandTest::PlayAndCapture()
{
    // Played waits only while a sound is playing, so playback must have begun by the time the
    // click returns.
    Click(ID_PLAY);
    return audio.Played();
}

} // namespace app_test
