// Asking for the capture device on a system that cannot record: the user is
// told in a modal message box and gets no device and no recording object.
// Needs a display (run under xvfb-run -a with NO_AT_BRIDGE=1).

#include "disk_audio.h"
#include "mm_board_sound_file.h"
#include "recording/audio_stream_open.h"
#include "temp_files.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <sys/stat.h>

#include <cstdlib>

using namespace koevra_test;

namespace
{

struct SeenBox
{
    int shown = 0;
    wxString caption;
    wxString message;
    long style = 0;
};

// Answers the message box with OK, noting what it said.
class ExpectMessageBox : public wxExpectModal<wxMessageDialog>
{
public:
    explicit ExpectMessageBox(SeenBox& seen) : wxExpectModal<wxMessageDialog>(wxID_OK), m_seen(&seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        ++m_seen->shown;
        m_seen->caption = dialog->GetCaption();
        m_seen->message = dialog->GetMessage();
        m_seen->style = dialog->GetMessageDialogStyle();
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }

private:
    SeenBox* m_seen;
};

void ExpectMajorErrorBox(const SeenBox& seen)
{
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.caption, "Major error !");
    EXPECT_EQ(seen.message, "No sound input device could be opened: recording is not possible. "
                       "The program goes on running.");
    EXPECT_TRUE(seen.style & wxOK);
    EXPECT_TRUE(seen.style & wxICON_ERROR);
    EXPECT_FALSE(seen.style & (wxCANCEL | wxYES_NO));
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

class UnusableDeviceTest : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", GetParam(), 1);
        CaptureFrom(TempPath("no_such_input.raw"));
    }
};

TEST_P(UnusableDeviceTest, OpenAudioStreamTellsTheUserAndGivesNothing)
{
    SeenBox seen;
    std::unique_ptr<AudioDeviceStream> stream;
    wxTEST_DIALOG(stream = OpenAudioStream(), ExpectMessageBox(seen));
    EXPECT_EQ(stream, nullptr);
    ExpectMajorErrorBox(seen);
}

TEST_P(UnusableDeviceTest, OpenRecordFileGivesNoRecordingAndNoFile)
{
    const std::string path = TempPath("never_recorded.wav");
    SeenBox seen;
    std::unique_ptr<MMBoardFile> file;
    wxTEST_DIALOG(file = OpenRecordFile(path), ExpectMessageBox(seen));
    EXPECT_EQ(file, nullptr);
    ExpectMajorErrorBox(seen);
    EXPECT_FALSE(Exists(path));
}

TEST_P(UnusableDeviceTest, TheStockExpectationAnswersTheBox)
{
    std::unique_ptr<AudioDeviceStream> stream;
    wxTEST_DIALOG(stream = OpenAudioStream(), wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(stream, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Drivers, UnusableDeviceTest, testing::Values("nonexistent", "disk"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "disk" ? "MissingInput" : "UnknownDriver";
                         });

class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// A toolkit assert would open a dialog and hang the run: fail the test instead.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << func << ": " << cond << " " << msg;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as the build does to register them) needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv))
        return EXIT_FAILURE;
    int result = EXIT_FAILURE;
    if (wxTheApp->CallOnInit()) {
        wxSetAssertHandler(FailOnAssert);
        wxEventLoop loop;
        const wxEventLoopActivator active(&loop);
        result = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
