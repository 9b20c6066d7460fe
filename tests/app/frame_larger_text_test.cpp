// The main window on a desktop whose text is half as large again: every
// control is as large as its text needs, and the log shows two lines.
#include <map>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>

#include "gui_test.h"
#include "my_frame.h"

namespace {

using koevra_test::FrameTest;

using LargerTextTest = FrameTest;

TEST_F(LargerTextTest, EveryControlIsAsLargeAsItsText)
{
    ASSERT_GT(frame->m_btnRec->GetCharHeight(), 17) << "the desktop's text is not larger";
    const std::vector<wxWindow*> controls = {
        frame->m_btnRec,  frame->m_choice,   frame->m_btnVoiceprint, frame->m_btnSave,
        frame->m_btnRead, frame->m_btnPlay,  frame->m_btnStop,       frame->m_btnRedraw,
        frame->m_btnAbout, frame->m_btnQuit};
    for (const wxWindow* control : controls) {
        const wxSize best = control->GetBestSize();
        const wxSize size = control->GetSize();
        EXPECT_GE(size.x, best.x) << control->GetLabel();
        EXPECT_GE(size.y, best.y) << control->GetLabel();
    }
}

// The rows of the list, found where the item under a point changes.
TEST_F(LargerTextTest, TheLogShowsTwoWholeLines)
{
    for (int i = 0; i < 4; ++i)
        frame->m_lboxLog->Append(wxString::Format("12:00:0%d: line %d", i, i));
    koevra_test::Pump();
    const int height = frame->m_lboxLog->GetClientSize().y;
    std::map<int, int> firstRow;
    for (int y = 0; y < height; ++y) {
        const int item = frame->m_lboxLog->HitTest(wxPoint(10, y));
        if (item != wxNOT_FOUND && firstRow.count(item) == 0)
            firstRow[item] = y;
    }
    ASSERT_GE(firstRow.size(), 2u);
    const int rowHeight = firstRow[1] - firstRow[0];
    EXPECT_GT(rowHeight, 23) << "the rows are no taller than at the default font";
    EXPECT_GE(height - firstRow[0], 2 * rowHeight) << "less than two lines are seen";
}

} // namespace
