// The record command from start to end: SDL's disk driver stands for the
// microphone (it delivers a known input file) and for the loudspeaker (it
// writes what is played to a file). The working file goes next to the test
// program, as it goes next to the program itself, and is removed afterwards.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datetime.h>
#include <wx/sound.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "canvas_panel.h"
#include "command_test.h"
#include "ended_recording.h"
#include "ids.h"
#include "mm_board_file.h"
#include "my_frame.h"
#include "panel_feeds.h"
#include "sound_backend.h"
#include "wav_para.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

constexpr int kRate = 44100;
constexpr int kInputSeconds = 4;

std::filesystem::path ProcessFile(const std::string& name)
{
    return std::filesystem::temp_directory_path() /
           ("koevra-" + std::to_string(::getpid()) + "-" + name);
}

// Four seconds of stereo input: a voice on the first channel, another one on
// the second, so that taking the wrong channel shows.
const std::vector<short>& Input()
{
    static const std::vector<short> input = [] {
        const int frames = kInputSeconds * kRate;
        const std::vector<short> first = HarmonicTone(frames, kRate, 140, {1, 0.7, 0.5, 0.3});
        const std::vector<short> second = HarmonicTone(frames, kRate, 310, {0.9, 0.2});
        std::vector<short> stereo;
        for (int i = 0; i < frames; ++i) {
            stereo.push_back(static_cast<short>(first[i] + 11));
            stereo.push_back(second[i]);
        }
        return stereo;
    }();
    return input;
}

std::vector<short> FirstChannel(const std::vector<short>& stereo, std::size_t frames)
{
    std::vector<short> mono(frames);
    for (std::size_t i = 0; i < frames; ++i)
        mono[i] = stereo[2 * i];
    return mono;
}

// Captures from the input file; what is played goes into the fixture's
// output file, through the program's own sound output.
class DiskDevices : public ::testing::Environment
{
public:
    void SetUp() override
    {
        WriteBytes(InputPath(), WavBytes().samples(Input()).bytes());
        UseDiskAudio(Pace::RealTime);
        CaptureFrom(InputPath());
    }
    void TearDown() override { std::filesystem::remove(InputPath()); }
    static std::filesystem::path InputPath() { return ProcessFile("input.raw"); }
};

[[maybe_unused]] ::testing::Environment* const kDiskDevices =
    ::testing::AddGlobalTestEnvironment(new DiskDevices);

// The pace of a device is taken when it opens. Unpaced, a capture takes no
// time at all; a sound output is always paced, or an idle one would write
// silence as fast as the disk takes it.
void CaptureUnpaced(bool unpaced)
{
    UseDiskAudio(unpaced ? Pace::Instant : Pace::RealTime);
}

// The saved file's name for a local time, as the user reads it.
wxString StampName(const wxDateTime& t)
{
    return wxString::Format("%04d%02d%02d-%02d%02d%02d.wav", t.GetYear(),
                            static_cast<int>(t.GetMonth()) + 1, t.GetDay(), t.GetHour(),
                            t.GetMinute(), t.GetSecond());
}

class RecordingTest : public CommandTest
{
protected:
    RecordingTest() : CommandTest(Pace::RealTime) {}

    void TearDown() override
    {
        // The working file and the saved copies lie next to the test program.
        // A test may have closed the window, or read another file since.
        const wxString shown = frame ? frame->m_wavePath : wxString();
        for (const wxString& path : {shown, m_recorded, m_saved})
            if (!path.empty())
                std::filesystem::remove(path.ToStdString());
        CommandTest::TearDown();
    }

    std::vector<wxButton*> Buttons() const
    {
        return {frame->m_btnRec,  frame->m_btnAbout, frame->m_btnQuit,       frame->m_btnPlay,
                frame->m_btnStop, frame->m_btnRead,  frame->m_btnRedraw, frame->m_btnVoiceprint,
                frame->m_btnSave};
    }

    // All ten controls take input, and both panels the mouse, or none. The
    // controls' own state counts: while the voiceprint run that follows a
    // recording shows its progress, its dialog blocks the whole window.
    void ExpectInputTaken(bool taken) const
    {
        for (wxButton* button : Buttons())
            EXPECT_EQ(button->IsThisEnabled(), taken) << button->GetLabel();
        EXPECT_EQ(frame->m_choice->IsThisEnabled(), taken);
        EXPECT_EQ(frame->m_canvasPanelUp->m_mouseEnabled, taken);
        EXPECT_EQ(frame->m_canvasPanel->m_mouseEnabled, taken);
    }

    wxString Status() const { return frame->GetStatusBar()->GetStatusText(1); }

    // Presses record and checks the window while it records.
    void StartRecording(bool unpaced)
    {
        CaptureUnpaced(unpaced);
        ClearLog();
        m_pressedFrom = wxDateTime::Now();
        Click(ID_REC);
        m_pressedTo = wxDateTime::Now();
        CaptureUnpaced(false);
        m_saved = frame->m_savePath;
        ASSERT_NE(frame->m_recordFile, nullptr);
        EXPECT_EQ(LogTexts(), std::vector<wxString>{"start recording."});
        EXPECT_TRUE(frame->m_refreshTimer4Rec->IsRunning());
        ExpectInputTaken(false);
    }

    // Waits for the recording and the voiceprint run that follows it.
    void FinishRecording()
    {
        ASSERT_TRUE(koevra_test::PumpUntil([&] { return frame->m_recordFile == nullptr; },
                                           std::chrono::seconds(60)));
        EXPECT_FALSE(frame->m_refreshTimer4Rec->IsRunning());
        EXPECT_EQ(Status(), "recorded, but not save.");
        ExpectInputTaken(true);
        ASSERT_TRUE(koevra_test::PumpUntil(
            [&] { return WasLogged("finish voiceprint calculation.") && !frame->m_dlgProgress; },
            std::chrono::seconds(120)));
        m_recorded = frame->m_wavePath;
        for (wxButton* button : Buttons())
            EXPECT_TRUE(button->IsEnabled()) << button->GetLabel();
        EXPECT_TRUE(frame->m_choice->IsEnabled());
    }

    // The log from the press of record on: "recording." on every tick while
    // capturing, and the run's own lines after the recording's.
    void ExpectRecordingLogged(int ticksAtLeast) const
    {
        std::vector<wxString> texts = LogTexts();
        const auto ticks = std::count(texts.begin(), texts.end(), "recording.");
        EXPECT_GE(ticks, ticksAtLeast);
        std::vector<wxString> expected{"start recording."};
        expected.insert(expected.end(), ticks, "recording.");
        expected.insert(expected.end(), {"finish recording.", "start voiceprint calculation.",
                                         "finish voiceprint calculation."});
        EXPECT_EQ(texts, expected);
    }

    wxString m_saved;
    wxString m_recorded;
    wxDateTime m_pressedFrom;
    wxDateTime m_pressedTo;
};

TEST_F(RecordingTest, ThreeSecondsAreRecordedLoadedShownAndPlayed)
{
    ASSERT_EQ(frame->m_choice->GetSelection(), 1);
    ASSERT_NO_FATAL_FAILURE(StartRecording(true));
    ASSERT_NO_FATAL_FAILURE(FinishRecording());
    ExpectRecordingLogged(0);

    // The file holds exactly the input's first three seconds, in the format
    // of a recording.
    const std::size_t frames = 3 * kRate;
    const std::vector<unsigned char> file = ReadBytes(frame->m_wavePath.ToStdString());
    const std::vector<short> recorded(Input().begin(), Input().begin() + 2 * frames);
    EXPECT_EQ(file, WavFile(recorded, 2, kRate).bytes());
    EXPECT_EQ(std::filesystem::path(frame->m_wavePath.ToStdString()).filename(), "temp.wav");
    EXPECT_EQ(std::filesystem::path(frame->m_wavePath.ToStdString()).parent_path(),
              std::filesystem::path(frame->GetExeDir().ToStdString()).parent_path());

    CWavPara reread;
    ASSERT_EQ(reread.ReadWave(frame->m_wavePath.fn_str()), WAVE_OK);
    EXPECT_EQ(reread.m_numSamples, static_cast<int>(frames));
    EXPECT_EQ(reread.m_channels, 2);
    EXPECT_EQ(reread.m_sampleRate, kRate);
    EXPECT_TRUE(std::equal(reread.m_samples.get(), reread.m_samples.get() + frames,
                           FirstChannel(Input(), frames).begin()));

    // Loaded and analysed like a file read, first channel only.
    EXPECT_TRUE(frame->Feeds().SoundReady());
    EXPECT_EQ(frame->m_wavePara->m_numSamples, static_cast<int>(frames));
    EXPECT_EQ(frame->m_canvasPanel->m_contentKind, 2);
    EXPECT_EQ(frame->m_canvasPanel->m_vpData, frame->m_workPara->m_restDb.get());

    // The end of the run plays the span: its first channel reaches the output.
    EXPECT_TRUE(frame->m_refreshTimer->IsRunning());
    const int played = frame->m_canvasPanelUp->m_playLength;
    ASSERT_TRUE(koevra_test::PumpUntil([] { return !wxSound::IsPlaying(); },
                                       std::chrono::seconds(30)));
    Click(ID_STOP);
    wxSound::UnloadBackend(); // closes the output, so all it wrote is in the file
    const std::vector<short> out = SamplesOf(ReadBytes(audio.Path()));
    InstallSoundBackend();
    const std::vector<short> expected = FirstChannel(Input(), static_cast<std::size_t>(played));
    const auto at = std::search(out.begin(), out.end(), expected.begin(), expected.end());
    ASSERT_NE(at, out.end());
    EXPECT_TRUE(std::all_of(out.begin(), at, [](short s) { return s == 0; }));
    EXPECT_TRUE(std::all_of(at + played, out.end(), [](short s) { return s == 0; }));
}

TEST_F(RecordingTest, NoShortcutOrDropActsWhileRecording)
{
    const wxString dropped = WriteWav("dropped.wav", std::vector<short>(12000, 100), 8000);
    // A long file of three parts is shown, so the part keys would have parts
    // to move to.
    LoadMono(8000, RampSamples(1100000));
    ClearLog();
    koevra_test::RefuseDialogs dialogs;
    const wxWeakRef<wxFrame> window(frame);
    ASSERT_NO_FATAL_FAILURE(StartRecording(false));

    PressKey('O', wxMOD_CONTROL);
    PressKey(WXK_SPACE, wxMOD_SHIFT);
    PressKey(WXK_ESCAPE);
    PressKey('Q', wxMOD_CONTROL);
    for (const int key : {WXK_PAGEDOWN, WXK_PAGEUP, WXK_HOME, WXK_END})
        PressKey(key);
    PressKey('G', wxMOD_CONTROL);
    EXPECT_FALSE(DropFiles({dropped}));

    ASSERT_TRUE(window) << "the window closed while recording";
    EXPECT_EQ(dialogs.refused, 0);
    EXPECT_NE(frame->m_recordFile, nullptr) << "the recording did not run to its end";
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning()) << "a sound played";
    ASSERT_NO_FATAL_FAILURE(FinishRecording());
    ExpectRecordingLogged(0);
}

TEST_F(RecordingTest, SavingCopiesUnderThePressTimeOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartRecording(true));
    ASSERT_NO_FATAL_FAILURE(FinishRecording());
    Click(ID_STOP);

    const wxString name = frame->m_saveName;
    std::vector<wxString> pressTimes;
    wxDateTime t = m_pressedFrom;
    t.SetMillisecond(0);
    for (; t <= m_pressedTo; t += wxTimeSpan::Second())
        pressTimes.push_back(StampName(t));
    EXPECT_NE(std::find(pressTimes.begin(), pressTimes.end(), name), pressTimes.end()) << name;
    EXPECT_EQ(std::filesystem::path(m_saved.ToStdString()).filename(), name.ToStdString());
    EXPECT_EQ(std::filesystem::path(m_saved.ToStdString()).parent_path(),
              std::filesystem::path(frame->m_wavePath.ToStdString()).parent_path());

    ClearLog();
    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
    EXPECT_EQ(ReadBytes(m_saved.ToStdString()), ReadBytes(frame->m_wavePath.ToStdString()));
    EXPECT_EQ(Status(), name);

    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"no data to save."});
    EXPECT_EQ(Status(), name);
}

// The recording and its run take the controls away; their ends give the
// keyboard back. The button is focused first, as the click on it leaves it.
TEST_F(RecordingTest, TheKeysWorkAfterARecordingAndItsRun)
{
    frame->m_btnRec->SetFocus();
    ASSERT_NO_FATAL_FAILURE(StartRecording(true));
    ASSERT_NO_FATAL_FAILURE(FinishRecording());
    ExpectKeysWork();
}

TEST_F(RecordingTest, TheKeysWorkAfterASave)
{
    ASSERT_NO_FATAL_FAILURE(StartRecording(true));
    ASSERT_NO_FATAL_FAILURE(FinishRecording());
    Click(ID_STOP);
    const wxString name = frame->m_saveName;
    frame->m_btnSave->SetFocus();
    Click(ID_SAVE);
    ASSERT_EQ(Status(), name);
    ExpectKeysWork();
}

TEST_F(RecordingTest, EveryTickWhileCapturingIsLogged)
{
    frame->m_choice->SetSelection(0); // 2 seconds, captured at the real pace
    ASSERT_NO_FATAL_FAILURE(StartRecording(false));
    ASSERT_NO_FATAL_FAILURE(FinishRecording());
    Click(ID_STOP);
    // The first tick comes 1.05 s into a capture of 2 s.
    ExpectRecordingLogged(1);
    EXPECT_EQ(frame->m_wavePara->m_numSamples, 2 * kRate);
}

TEST_F(RecordingTest, AnOpenRecordingObjectRefusesAnother)
{
    frame->m_recordFile = std::make_unique<IdleRecording>();
    ClearLog();
    Click(ID_REC);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"record stream already exist something wrong."});
    EXPECT_EQ(frame->m_saveName, "");
    EXPECT_EQ(frame->m_wavePath, "");
    EXPECT_FALSE(frame->m_refreshTimer4Rec->IsRunning());
    ExpectInputTaken(true);
}

TEST_F(RecordingTest, AChoiceWithoutSelectionStartsNoRecording)
{
    frame->m_choice->SetSelection(wxNOT_FOUND);
    ClearLog();
    Click(ID_REC);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"recording time set failed, something wrong."});
    // The recording object stays open; nothing is recorded into it.
    EXPECT_NE(frame->m_recordFile, nullptr);
    EXPECT_FALSE(frame->m_refreshTimer4Rec->IsRunning());
    ExpectInputTaken(true);
    frame->m_recordFile.reset();
}

TEST_F(RecordingTest, AWorkingFileThatTakesNothingStartsNoRecordingAndLeavesNothingToSave)
{
    CaptureUnpaced(true);
    ClearLog();
    {
        // A full disk; the working file's folder, which other tests share, stays as it is.
        const FileSizeLimit full(0);
        Click(ID_REC);
    }
    CaptureUnpaced(false);

    EXPECT_EQ(LogTexts(),
              std::vector<wxString>{"recording could not start, the working file cannot be written."});
    EXPECT_EQ(frame->m_recordFile, nullptr);
    EXPECT_FALSE(frame->m_refreshTimer4Rec->IsRunning());
    ExpectInputTaken(true);

    ClearLog();
    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"no data to save."});
}

// A recording that ended early leaves a complete WAV file of what it got:
// it is loaded and shown, the log says what happened in place of "finish
// recording.", and it is not offered for saving.
struct EarlyEndCase
{
    RecordOutcome outcome;
    const char* logged;
};

void PrintTo(const EarlyEndCase& c, std::ostream* out)
{
    *out << '"' << c.logged << '"';
}

class EarlyEndTest : public RecordingTest, public ::testing::WithParamInterface<EarlyEndCase>
{
};

TEST_P(EarlyEndTest, IsReportedShownAndNotOfferedForSaving)
{
    const std::vector<short> part(Input().begin(), Input().begin() + 2 * kRate); // 1 s
    frame->m_wavePath = WriteWav("partial.wav", FirstChannel(part, kRate), kRate);
    frame->m_saveName = "20261215-130542.wav";
    frame->m_recordFile = std::make_unique<EndedRecording>(GetParam().outcome);
    frame->m_refreshTimer4Rec->Start(1050);
    ClearLog();

    wxTimerEvent tick(*frame->m_refreshTimer4Rec);
    frame->OnRecTimer(tick);

    EXPECT_EQ(frame->m_recordFile, nullptr);
    EXPECT_FALSE(frame->m_refreshTimer4Rec->IsRunning());
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(frame->m_wavePara->m_numSamples, kRate);
    ASSERT_TRUE(koevra_test::PumpUntil(
        [&] { return WasLogged("finish voiceprint calculation.") && !frame->m_dlgProgress; },
        std::chrono::seconds(120)));
    Click(ID_STOP);
    EXPECT_EQ(LogTexts(), (std::vector<wxString>{GetParam().logged, "start voiceprint calculation.",
                                                  "finish voiceprint calculation."}));
    ExpectInputTaken(true);

    ClearLog();
    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"no data to save."});
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, EarlyEndTest,
    ::testing::Values(EarlyEndCase{RecordOutcome::DeviceLost, "sound input lost, recording stopped early."},
                      EarlyEndCase{RecordOutcome::WriteFailed,
                                   "recording could not be written (disk full?), stopped early."}),
    [](const ::testing::TestParamInfo<EarlyEndCase>& info) {
        return info.param.outcome == RecordOutcome::DeviceLost ? "DeviceLost" : "WriteFailed";
    });

} // namespace
} // namespace app_test
