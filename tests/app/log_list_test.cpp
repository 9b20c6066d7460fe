// The log list: every report is one time-stamped line, errors and warnings
// carry their prefix, trace output never reaches the user.
#include <memory>

#include <wx/listbox.h>
#include <wx/log.h>

#include "gui_test.h"
#include "my_frame.h"
#include "window/lbox_logger.h"

using koevra_test::FrameTest;
using koevra_test::Pump;

namespace {

using LogListTest = FrameTest;

// "HH:MM:SS: " with two-digit fields of a 24-hour clock.
bool HasTimeStamp(const wxString& line)
{
    if (line.length() < 10 || line[2] != ':' || line[5] != ':' || line.Mid(8, 2) != ": ")
        return false;
    const auto field = [&line](size_t at, long limit) {
        long value = -1;
        return wxIsdigit(line[at]) && wxIsdigit(line[at + 1]) && line.Mid(at, 2).ToLong(&value) &&
               value < limit;
    };
    return field(0, 24) && field(3, 60) && field(6, 60);
}

TEST_F(LogListTest, EachLevelGetsItsPrefixAfterTheTimeStamp)
{
    struct Case
    {
        void (*log)(const char*);
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {[](const char* t) { wxLogMessage("%s", t); }, "finish recording.", "finish recording."},
        {[](const char* t) { wxLogError("%s", t); }, "Can't create thread!",
         "Error: Can't create thread!"},
        {[](const char* t) { wxLogWarning("%s", t); }, "careful", "Warning: careful"},
        {[](const char* t) { wxLogMessage("%s", t); }, "", ""},
    };
    for (const Case& c : cases)
        c.log(c.text);

    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), WXSIZEOF(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(HasTimeStamp(lines[i])) << lines[i];
        EXPECT_EQ(lines[i].Mid(10), wxString::FromUTF8(cases[i].expected)) << i;
        EXPECT_EQ(lines[i].length(), 10 + strlen(cases[i].expected)) << i;
    }
}

TEST_F(LogListTest, RepeatedMessagesGiveOneLineEach)
{
    wxLogMessage("recording.");
    wxLogMessage("recording.");
    EXPECT_EQ(LogTexts(), (std::vector<wxString>{"recording.", "recording."}));
}

TEST_F(LogListTest, TraceRecordsGoToThePreviousTargetOnly)
{
    wxLog::AddTraceMask("koevra");
    wxLogTrace("koevra", "hidden detail");
    wxLog::RemoveTraceMask("koevra");
    wxLogDebug("debug detail");
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(LogListTest, NewestLineStaysInViewAfterManyLines)
{
    for (int i = 0; i < 200; ++i)
        wxLogMessage("line %d", i);
    Pump();
    wxListBox* list = frame->m_lboxLog;
    ASSERT_EQ(list->GetCount(), 200u);
    const int top = list->GetTopItem();
    EXPECT_GT(top, 0);
    EXPECT_LE(199, top + list->GetCountPerPage());
    EXPECT_EQ(LogTexts().back(), "line 199");
}

TEST_F(LogListTest, LoggerHandsTheLogBackWhenDestroyed)
{
    wxLog* const frameTarget = wxLog::GetActiveTarget();
    auto* list = new wxListBox(frame, wxID_ANY);
    {
        auto logger = std::make_unique<LboxLogger>(list);
        wxLog::SetActiveTarget(logger.get());
        wxLogMessage("into the second list");
        EXPECT_EQ(list->GetCount(), 1u);
    }
    EXPECT_EQ(wxLog::GetActiveTarget(), frameTarget);
    wxLogMessage("back in the frame's list");
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(LogTexts(), (std::vector<wxString>{"back in the frame's list"}));
    list->Destroy();
}

// Two windows' lists in turn: whichever goes first, the log ends with the
// target that was active before both, never with a list target already gone.
TEST_F(LogListTest, ListTargetsGoingInEitherOrderHandBackOnlyLiveTargets)
{
    wxLog* const frameTarget = wxLog::GetActiveTarget();
    for (const bool firstGoesFirst : {true, false}) {
        auto* firstList = new wxListBox(frame, wxID_ANY);
        auto* secondList = new wxListBox(frame, wxID_ANY);
        auto first = std::make_unique<LboxLogger>(firstList);
        wxLog::SetActiveTarget(first.get());
        auto second = std::make_unique<LboxLogger>(secondList);
        wxLog::SetActiveTarget(second.get());
        if (firstGoesFirst) {
            first.reset();
            wxLogMessage("second list still in charge");
            EXPECT_EQ(secondList->GetCount(), 1u);
            second.reset();
        } else {
            second.reset();
            EXPECT_EQ(wxLog::GetActiveTarget(), first.get());
            first.reset();
        }
        EXPECT_EQ(wxLog::GetActiveTarget(), frameTarget) << firstGoesFirst;
        firstList->Destroy();
        secondList->Destroy();
    }
    wxLogMessage("back in the frame's list");
    EXPECT_EQ(LogTexts(), (std::vector<wxString>{"back in the frame's list"}));
}

// Two windows one after the other, the first not yet gone when the second
// appears, as a benchmark that repeats itself does: after both the log is back
// with the target from before them, and the toolkit's clean-up finds it alive.
TEST(LogListShutdown, OverlappingWindowsLeaveTheTargetFromBeforeThem)
{
    wxLog* const before = wxLog::GetActiveTarget();
    auto* first = new MyFrame("Koevra");
    first->Show(true);
    first->InitAfterShow();
    auto* second = new MyFrame("Koevra");
    second->Show(true);
    second->InitAfterShow();
    first->Destroy();
    Pump();
    second->Destroy();
    Pump();
    EXPECT_EQ(wxLog::GetActiveTarget(), before);
    wxLogMessage("after both windows closed");
}

TEST(LogListShutdown, NoLineReachesTheListAfterTheFrameIsGone)
{
    wxLog* const before = wxLog::GetActiveTarget();
    auto* frame = new MyFrame("Koevra");
    frame->Show(true);
    frame->InitAfterShow();
    EXPECT_NE(wxLog::GetActiveTarget(), before);
    frame->Destroy();
    Pump();
    EXPECT_EQ(wxLog::GetActiveTarget(), before);
    wxLogMessage("after the window closed"); // must not touch the destroyed list
}

} // namespace
