// The record command on a system that cannot record: SDL's disk driver
// without its input file stands for a machine without a usable microphone.
// The play command on one that cannot play: SDL pointed at a driver that
// does not exist.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/timer.h>

#include "canvas_panel.h"
#include "command_test.h"
#include "ids.h"
#include "my_frame.h"
#include "sound_backend.h"

namespace app_test {
namespace {

using namespace koevra_test;

class NoCaptureDevice : public ::testing::Environment
{
public:
    void SetUp() override
    {
        UseDiskAudio(Pace::RealTime);
        const auto missing = std::filesystem::temp_directory_path() /
                             ("koevra-" + std::to_string(::getpid()) + "-no-such-input.raw");
        CaptureFrom(missing.string());
    }
};

[[maybe_unused]] ::testing::Environment* const kNoCaptureDevice =
    ::testing::AddGlobalTestEnvironment(new NoCaptureDevice);

// Answers a message box with OK, keeping what it said.
class AnswerMessageBox : public wxExpectModal<wxMessageDialog>
{
public:
    AnswerMessageBox(wxString& caption, wxString& message)
        : wxExpectModal<wxMessageDialog>(wxID_OK), m_caption(caption), m_message(message)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        m_caption = dialog->GetCaption();
        m_message = dialog->GetMessage();
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }

private:
    wxString& m_caption;
    wxString& m_message;
};

class NoDeviceTest : public CommandTest
{
protected:
    NoDeviceTest() : CommandTest(Pace::RealTime) {}

    // Presses record and answers the message box that says why nothing
    // can be recorded.
    void PressRecord()
    {
        ClearLog();
        wxString caption, message;
        wxTEST_DIALOG(Click(ID_REC), AnswerMessageBox(caption, message));
        EXPECT_EQ(caption, "Major error !");
        EXPECT_EQ(message, "No sound input device could be opened: recording is not possible. "
                       "The program goes on running.");
    }

    void ExpectIdle() const
    {
        for (wxWindow* control :
             std::vector<wxWindow*>{frame->m_btnRec, frame->m_choice, frame->m_btnAbout,
                                    frame->m_btnQuit, frame->m_btnPlay, frame->m_btnStop,
                                    frame->m_btnRead, frame->m_btnRedraw, frame->m_btnVoiceprint,
                                    frame->m_btnSave})
            EXPECT_TRUE(control->IsEnabled()) << control->GetLabel();
        EXPECT_TRUE(frame->m_canvasPanelUp->m_mouseEnabled);
        EXPECT_TRUE(frame->m_canvasPanel->m_mouseEnabled);
        EXPECT_EQ(frame->m_recordFile, nullptr);
        EXPECT_FALSE(frame->m_refreshTimer4Rec->IsRunning());
    }

    std::filesystem::path WorkingFile() const
    {
        return std::filesystem::path(frame->GetExeDir().ToStdString()) / "temp.wav";
    }
};

// Points SDL at a driver that does not exist while it lives; the output
// starts SDL's audio anew on each side of it.
class NoOutputDriver
{
public:
    NoOutputDriver()
    {
        const char* const driver = std::getenv("SDL_AUDIODRIVER");
        m_before = driver ? driver : "";
        setenv("SDL_AUDIODRIVER", "nonexistent", 1);
        InstallSoundBackend();
    }
    ~NoOutputDriver()
    {
        setenv("SDL_AUDIODRIVER", m_before.c_str(), 1);
        InstallSoundBackend();
    }
    NoOutputDriver(const NoOutputDriver&) = delete;
    NoOutputDriver& operator=(const NoOutputDriver&) = delete;

private:
    std::string m_before;
};

TEST_F(NoDeviceTest, APlayWithoutAnOutputDeviceIsToldOnceAndItsLineRunsItsCourse)
{
    ASSERT_NO_FATAL_FAILURE(LoadMono(8000, RampSamples(12000))); // a second and a half
    const NoOutputDriver none;
    for (int play = 1; play <= 2; ++play) {
        ClearLog();
        Click(ID_PLAY);
        EXPECT_EQ(LogTexts(), std::vector<wxString>{"no sound output device, nothing is played."});
        EXPECT_TRUE(frame->m_refreshTimer->IsRunning()) << "play " << play;
        EXPECT_TRUE(PumpUntil([&] { return frame->m_canvasPanelUp->m_lineX != 0; })) << "play " << play;
        EXPECT_TRUE(PumpUntil([&] { return !frame->m_refreshTimer->IsRunning(); })) << "play " << play;
        EXPECT_EQ(frame->m_canvasPanelUp->m_lineX, 0);
        EXPECT_EQ(LogTexts().size(), 1u) << "play " << play;
    }
}

TEST_F(NoDeviceTest, TheUserIsToldAndTheWindowStaysIdle)
{
    ASSERT_FALSE(std::filesystem::exists(WorkingFile()));
    PressRecord();
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"record stream make failed."});
    ExpectIdle();
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "");
    EXPECT_FALSE(std::filesystem::exists(WorkingFile()));

    // Nothing was recorded, so there is nothing to save.
    ClearLog();
    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"no data to save."});
}

TEST_F(NoDeviceTest, AnEarlierRecordingStillSavesUnderItsOwnTime)
{
    const std::vector<unsigned char> recorded = {'R', 'I', 'F', 'F', 9, 8, 7};
    WriteBytes(m_dir / "temp.wav", recorded);
    frame->m_wavePath = (m_dir / "temp.wav").string();
    frame->m_savePath = (m_dir / "20240102-030405.wav").string();
    frame->m_saveName = "20240102-030405.wav";

    PressRecord();
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"record stream make failed."});
    ExpectIdle();
    EXPECT_EQ(frame->m_saveName, "20240102-030405.wav");

    ClearLog();
    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
    EXPECT_EQ(ReadBytes(m_dir / "20240102-030405.wav"), recorded);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "20240102-030405.wav");
}

} // namespace
} // namespace app_test
