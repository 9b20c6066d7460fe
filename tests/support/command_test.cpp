/*
 * Drives the main window through its commands and gives tests the sound, pictures and log lines
 * that result. CommandTest owns a DiskAudioOutput for its whole life and puts a private folder
 * around the SetUp and TearDown of FrameTest. A sound is written into that folder, enters through
 * the read command, whose dialog ExpectOpenFile answers, or straight through LoadWave, and comes
 * back as samples from Played. The audio settings are environment variables, so each change of
 * them is followed by InstallSoundBackend.
 */
#include "command_test.h"

#include <algorithm>
#include <chrono>
#include <random>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/sound.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "canvas_panel.h"
#include "change_range_listener.h"
#include "ids.h"
#include "my_frame.h"
#include "panel_feeds.h"
#include "sound_backend.h"
#include "temp_files.h"

namespace koevra_test {

namespace {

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
    void ProcSavePicture() override {}
    void ProcCopyPicture() override {}
    void ProcSavePitch() override {}
};

// Static lifetime lets this one listener outlast every reference panel that is given its address.
NoCommands g_noCommands;

// Between tests nothing should reach a file of an earlier test, nor flood
// the disk with silence: a stray sound goes nowhere, at its own pace.
void QuietOutput()
{
    UseDiskAudio(Pace::RealTime);
    PlayInto("/dev/null");
}

// A folder of this test's own, so its files meet no other test's.
std::filesystem::path MakePrivateFolder()
{
    const auto base = std::filesystem::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("koevra-frame-" + std::to_string(random()));
        // False means the name already exists, so another number is tried and no folder is ever
        // shared. After 100 such collisions the empty path is returned, which SetUp asserts
        // against.
        if (std::filesystem::create_directory(candidate))
            return candidate;
    }
    return {};
}

} // namespace

ExpectOpenFile::ExpectOpenFile(const wxString& path, Seen* seen)
    : wxExpectModal<wxFileDialog>(path), m_seen(seen)
{
}

int ExpectOpenFile::OnInvoked(wxFileDialog* dialog) const
{
    // Recorded before the path is set, so the caller has these values even when the dialog is
    // cancelled below.
    if (m_seen) {
        m_seen->message = dialog->GetMessage();
        m_seen->wildcard = dialog->GetWildcard();
        m_seen->style = dialog->GetWindowStyle();
        m_seen->parent = dialog->GetParent();
    }
    dialog->SetPath(m_path);
    if (!PumpUntil([&] { return dialog->GetPath() == m_path; })) {
        ADD_FAILURE() << "the file dialog never took the path " << m_path.utf8_str();
        // Cancelling still closes the dialog, so the test goes on with a recorded failure instead
        // of hanging in it.
        return wxID_CANCEL;
    }
    return m_id;
}

DiskAudioOutput::DiskAudioOutput(Pace pace)
{
    // Numbers the files across the whole run: played_1.raw, then played_2.raw, so an output does
    // not share its file name with an earlier one.
    static int count = 0;
    m_path = TempPath("played_" + std::to_string(++count) + ".raw");
    UseDiskAudio(pace);
    PlayInto(m_path);
    // A fresh backend starts SDL's audio anew, so it reads this environment.
    InstallSoundBackend();
}

DiskAudioOutput::~DiskAudioOutput()
{
    // The settings change before the backend does, so whatever opens the audio next writes to
    // /dev/null and not to the file removed below.
    QuietOutput();
    InstallSoundBackend();
    std::remove(m_path.c_str());
}

Samples DiskAudioOutput::Played()
{
    // A timeout is recorded but does not end the capture: the samples written until then are still
    // returned.
    EXPECT_TRUE(WaitFor([] { return !wxSound::IsPlaying(); }))
        << "the sound never finished";
    // Closing the output writes out what it holds; a new backend is ready
    // for the next sound, which opens the output again.
    wxSound::UnloadBackend();
    InstallSoundBackend();
    return SamplesOf(ReadBytes(m_path));
}

ProgressRecorder::ProgressRecorder()
{
    // The toolkit keeps only the pointer and shows the filter each event of the application, so
    // the destructor has to take it out again.
    wxEvtHandler::AddFilter(this);
}

ProgressRecorder::~ProgressRecorder()
{
    wxEvtHandler::RemoveFilter(this);
}

int ProgressRecorder::FilterEvent(wxEvent& event)
{
    // The type test comes first for a reason: ids are shared between event types, and only a menu
    // event may be cast to wxCommandEvent.
    if (event.GetEventType() == wxEVT_MENU && event.GetId() == EVT_CALC_PROGRESS) {
        const int value = static_cast<wxCommandEvent&>(event).GetInt();
        values.push_back(value);
        if (beforeHandler)
            beforeHandler(value);
    }
    // Skipping lets the event go on to its normal handler, so recording changes nothing for the
    // frame.
    return Event_Skip;
}

ReferencePanel::ReferencePanel(const wxSize& clientSize)
    : m_frame(new wxFrame(nullptr, wxID_ANY, "reference")),
      m_panel(new myCanvasPanel(m_frame, &g_noCommands))
{
    m_frame->Show(true);
    m_frame->SetClientSize(clientSize);
    // The resize arrives through events, so a picture taken before the panel has its size could
    // differ from the expected one.
    EXPECT_TRUE(PumpUntil([&] { return m_panel->GetClientSize() == clientSize; }))
        << "the reference panel did not take the size " << clientSize.x << " x " << clientSize.y;
}

ReferencePanel::~ReferencePanel()
{
    // Destroy only schedules the deletion of the frame and, with it, the panel; the short pump
    // gives the event loop time to do it.
    m_frame->Destroy();
    Pump(std::chrono::milliseconds(10));
}

wxImage ReferencePanel::Image() const
{
    return CanvasImage(*m_panel);
}

CommandTest::CommandTest(DiskAudioOutput::Pace pace) : audio(pace)
{
}

void CommandTest::SetUp()
{
    m_workingDir = std::filesystem::current_path();
    m_dir = MakePrivateFolder();
    // On failure this returns before the window is made, and the test body does not run.
    ASSERT_FALSE(m_dir.empty());
    FrameTest::SetUp();
}

void CommandTest::TearDown()
{
    // A test that closed the window leaves nothing to destroy.
    if (frame)
        FrameTest::TearDown();
    // Leaves the private folder before it is deleted.
    std::filesystem::current_path(m_workingDir);
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::string CommandTest::WriteFile(const std::string& name, const Bytes& bytes)
{
    const auto path = m_dir / name;
    WriteBytes(path, bytes);
    return path.string();
}

std::string CommandTest::WriteMono(const std::string& name, std::uint32_t rate, const Samples& samples)
{
    return WriteFile(name, MonoWavImage(rate, samples));
}

wxString CommandTest::WriteWav(const std::string& name, const Samples& samples, int rate)
{
    return wxString(WriteFile(name, WavFile(samples, 1, rate).bytes()));
}

void CommandTest::Read(const std::string& path)
{
    wxTEST_DIALOG(Click(ID_READ), ExpectOpenFile(path));
}

void CommandTest::LoadMono(std::uint32_t rate, const Samples& samples)
{
    // A new name per load makes the check below sound: a path left in m_wavePath by an earlier
    // load cannot match.
    static int count = 0;
    const std::string path = WriteMono("sound_" + std::to_string(++count) + ".wav", rate, samples);
    Read(path);
    // A failure here leaves only this method; the calling test continues unless it checks for it.
    ASSERT_TRUE(frame->Feeds().SoundReady() && frame->m_wavePath == path) << "the sound did not load";
}

void CommandTest::Load(const Samples& samples, int rate)
{
    frame->LoadWave(WriteWav("sound.wav", samples, rate));
}

Samples CommandTest::PlayAndCapture()
{
    Click(ID_PLAY);
    return audio.Played();
}

bool CommandTest::RunVoiceprint()
{
    // Matches the whole log line, so a change to its wording would make the wait below time out.
    const auto finishes = [&] {
        const std::vector<wxString> texts = LogTexts();
        return std::count(texts.begin(), texts.end(), "finish voiceprint calculation.");
    };
    // Lines of earlier runs stay in the log: with one there already, the run is over only when a
    // second appears and the progress dialog is gone.
    const auto before = finishes();
    wxCommandEvent event;
    frame->OnVoiceprint(event);
    // Without a sound to analyse no run starts.
    bool finished = frame->m_dlgProgress != nullptr;
    if (finished) {
        finished = PumpUntil([&] { return frame->m_dlgProgress == nullptr && finishes() > before; },
                             std::chrono::seconds(120));
    }
    // Runs in every case, so a caller gets the frame back with playback stopped even after a
    // failed run.
    frame->StopPlayback();
    return finished;
}

void CommandTest::ExpectKeysWork()
{
    PressKey(WXK_SPACE, wxMOD_SHIFT);
    // The refresh timer serves as the sign that playback is on.
    EXPECT_TRUE(frame->m_refreshTimer->IsRunning()) << "Shift+Space did not play";
    PressKey(WXK_ESCAPE);
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning()) << "Escape did not stop";
    // The samples are not needed; the call waits for the output to rest and renews the backend
    // before the next file is read.
    audio.Played();

    // 30000 samples at 8000 Hz last 3.75 seconds.
    const std::string path = WriteMono("read-by-key.wav", 8000, RampSamples(30000));
    wxTEST_DIALOG(PressKey('O', wxMOD_CONTROL), ExpectOpenFile(path));
    EXPECT_EQ(frame->m_wavePath, path) << "Ctrl+O did not read";

    // The weak reference turns null when the window is deleted, which the plain frame pointer
    // would not show.
    const wxWeakRef<wxFrame> window(frame);
    PressKey('Q', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return !window; })) << "Ctrl+Q did not quit";
    if (!window)
        frame = nullptr; // nothing left for the fixture to destroy
}

void CommandTest::ClearLog()
{
    frame->m_lboxLog->Clear();
}

std::vector<wxString> CommandTest::LinesOf(int key)
{
    // Cleared first, so the result holds no line from before the key press.
    ClearLog();
    PressKey(key);
    return LogTexts();
}

bool CommandTest::WasLogged(const wxString& text) const
{
    const std::vector<wxString> texts = LogTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace koevra_test
