// Entry point of every GUI test binary: starts the toolkit once, runs the
// tests inside an active event loop, and turns toolkit asserts into failures.
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include "toolkit_setup.h"

namespace {

class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "toolkit assert in " << func.utf8_str() << ": " << cond.utf8_str() << " "
        << msg.utf8_str();
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "cannot start the toolkit (is there a display?)\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    // As the program does at start-up: pictures read and write PNG, and
    // sounds play through SDL, whose driver each test chooses in its
    // environment before the first sound starts it.
    SetUpToolkit();
    // Reports that outlive a test window go to the console, never into a message box.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int result = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        result = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
