// The main window as the user first sees it: its controls, their order and
// ids, the layout and how it follows a resize.
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/statusbr.h>

#include "canvas_panel.h"
#include "gui_test.h"
#include "ids.h"
#include "my_frame.h"

using koevra_test::CanvasImage;
using koevra_test::FrameTest;
using koevra_test::Pump;

namespace {

// Checks the main window before any command has run: its controls, their geometry, the status bar,
// the blank panels and the idle timers. Positions are compared between neighbouring controls of
// the fixture's live frame, so the tests do not depend on where a group lies. Where a test resizes
// the window, it lets the events be handled before it measures. Each row of the button table gives
// an id, a UTF-8 label and a minimum height in pixels.
struct ControlCase
{
    int id;
    const char* label;
    int minHeight;
};

// The ampersand marks the key that picks the button and is part of the label compared. The choice
// is no button, so it has a test of its own.
const ControlCase kButtons[] = {
    {ID_REC, "&録音", 60},       {ID_VOICEPRINT, "&声紋", 60}, {ID_SAVE, "&保存", 60},
    {ID_READ, "&読込", 30},      {ID_PLAY, "&再生", 30},       {ID_STOP, "&停止", 30},
    {ID_REDRAW, "&再描画", 30},  {wxID_ABOUT, "&バージョン", 30}, {wxID_EXIT, "&終了", 30},
};

using LayoutTest = FrameTest;

TEST_F(LayoutTest, ButtonsCarryTheirIdsLabelsAndMinimumSizes)
{
    for (const ControlCase& c : kButtons) {
        auto* button = wxDynamicCast(frame->FindWindow(c.id), wxButton);
        // The cast gives null both for a missing id and for a window of another class, so this
        // stops the test before the pointer is used.
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->GetLabel(), wxString::FromUTF8(c.label)) << c.id;
        EXPECT_EQ(button->GetMinSize(), wxSize(120, c.minHeight)) << c.id;
        EXPECT_EQ(button->GetName(), "button");
        EXPECT_TRUE(button->IsEnabled()) << c.id;
        // The minimum is matched exactly above, but the real height may be larger.
        EXPECT_GE(button->GetSize().y, c.minHeight) << c.id;
    }
}

TEST_F(LayoutTest, ChoiceOffersTheFourLengthsWithThreeSecondsSelected)
{
    wxChoice* choice = frame->m_choice;
    EXPECT_EQ(choice->GetId(), ID_CHOICE_REC_LEN);
    EXPECT_EQ(choice->GetName(), "choice");
    // The padding spaces belong to the texts and are compared with them.
    const std::vector<wxString> expected = {"   2 [sec]  ", "   3 [sec]  ", "   5 [sec]  ",
                                            "  10 [sec]  "};
    // Stops on a different count, so the loop never asks for an item that does not exist.
    ASSERT_EQ(choice->GetCount(), expected.size());
    for (unsigned i = 0; i < expected.size(); ++i)
        EXPECT_EQ(choice->GetString(i), expected[i]) << i;
    EXPECT_EQ(choice->GetSelection(), 1);
    EXPECT_TRUE(choice->IsEnabled());
}

TEST_F(LayoutTest, OperationColumnStacksTheControlsInOrderWithTheirSpacers)
{
    wxWindow* const order[] = {frame->m_btnRec,  frame->m_choice,  frame->m_btnVoiceprint,
                               frame->m_btnSave, frame->m_btnRead, frame->m_btnPlay,
                               frame->m_btnStop, frame->m_btnRedraw, frame->m_btnAbout,
                               frame->m_btnQuit};
    // Ten controls leave nine gaps, entry i lying between controls i and i + 1. The wide gap of 5
    // comes after the save button.
    const int spacerAfter[] = {1, 1, 1, 5, 1, 1, 1, 1, 1};
    for (size_t i = 0; i + 1 < WXSIZEOF(order); ++i) {
        const wxRect upper = order[i]->GetRect();
        const wxRect lower = order[i + 1]->GetRect();
        // For example, a control at y 10 with height 60 and a spacer of 1 puts the next one at y
        // 71.
        EXPECT_EQ(lower.y, upper.y + upper.height + spacerAfter[i]) << i;
        EXPECT_EQ(lower.x, upper.x) << i;
        EXPECT_EQ(lower.width, upper.width) << i;
    }
    // Every button keeps its minimum height: the extra height stays below the last one.
    EXPECT_EQ(frame->m_btnRec->GetSize().y, 60);
    EXPECT_EQ(frame->m_btnQuit->GetSize().y, 30);
}

TEST_F(LayoutTest, GraphGroupHoldsWaveformVoiceprintAndLogFromTopToBottom)
{
    const wxRect wave = frame->m_canvasPanelUp->GetRect();
    const wxRect print = frame->m_canvasPanel->GetRect();
    const wxRect log = frame->m_lboxLog->GetRect();
    EXPECT_EQ(wave.height, 80);
    EXPECT_GE(wave.width, 680);
    // The three parts touch: each starts on the row just below the one above it, with no spacer.
    EXPECT_EQ(print.y, wave.y + wave.height);
    EXPECT_EQ(log.y, print.y + print.height);
    EXPECT_EQ(log.height, 50);
    EXPECT_EQ(frame->m_lboxLog->GetName(), "listBox");
    EXPECT_EQ(frame->m_lboxLog->GetCount(), 0u);
    // GetRight is the last column inside the button, so the graphs have to begin beyond it.
    EXPECT_GT(wave.x, frame->m_btnRec->GetRect().GetRight());
}

TEST_F(LayoutTest, FittedClientAreaIsTheMinimumSize)
{
    const wxSize client = frame->GetClientSize();
    EXPECT_GE(client.x, 800);
    EXPECT_GE(client.y, 480);

    // Asks for less than the minimum in both directions; the window must stay at or above it.
    frame->SetClientSize(300, 200);
    Pump();
    EXPECT_GE(frame->GetClientSize().x, 800);
    EXPECT_GE(frame->GetClientSize().y, 480);
}

TEST_F(LayoutTest, ResizingGrowsOnlyTheRightGroupAndTheVoiceprintPanel)
{
    const wxRect waveBefore = frame->m_canvasPanelUp->GetRect();
    const wxRect printBefore = frame->m_canvasPanel->GetRect();
    const wxRect quitBefore = frame->m_btnQuit->GetRect();
    const wxSize client = frame->GetClientSize();

    frame->SetClientSize(client.x + 200, client.y + 150);
    // The new layout may arrive only after some events, so this waits for the voiceprint panel to
    // reach its full growth before the other sizes are compared.
    ASSERT_TRUE(koevra_test::PumpUntil(
        [&] { return frame->m_canvasPanel->GetSize().y == printBefore.height + 150; }));

    // This is the lowest button, so any growth or shift in the column above would move it.
    EXPECT_EQ(frame->m_btnQuit->GetRect(), quitBefore);
    EXPECT_EQ(frame->m_canvasPanelUp->GetSize(), wxSize(waveBefore.width + 200, 80));
    // Takes all of the 150 extra rows, since the waveform stays at 80 and the log at 50.
    EXPECT_EQ(frame->m_canvasPanel->GetSize(),
              wxSize(printBefore.width + 200, printBefore.height + 150));
    EXPECT_EQ(frame->m_lboxLog->GetSize().y, 50);
}

TEST_F(LayoutTest, StatusBarShowsTheProgramNameAndAnEmptySecondField)
{
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 2);
    EXPECT_EQ(status->GetName(), "status_line");
    EXPECT_EQ(status->GetStatusText(0), "Koevra");
    // Reading a file later puts its name here.
    EXPECT_EQ(status->GetStatusText(1), "");
}

TEST_F(LayoutTest, BothPanelsStartAsAFramedWhiteCanvas)
{
    for (myCanvasPanel* panel : {frame->m_canvasPanelUp, frame->m_canvasPanel}) {
        const wxImage image = CanvasImage(*panel);
        const wxSize size = panel->GetClientSize();
        ASSERT_EQ(image.GetSize(), size);
        // The outline lies two pixels inside each edge. In a panel 680 by 80 its lines are at x 2
        // and 677 and at y 2 and 77.
        const int right = size.x - 3, bottom = size.y - 3;
        for (int x = 0; x < size.x; ++x) {
            for (int y = 0; y < size.y; ++y) {
                // Each line is limited along its length too, so the two-pixel margin must be white
                // even in line with the outline: pixel (2, 0) is white, (2, 2) is black.
                const bool outline = ((x == 2 || x == right) && y >= 2 && y <= bottom) ||
                                     ((y == 2 || y == bottom) && x >= 2 && x <= right);
                const unsigned char expected = outline ? 0 : 255;
                // Asserted rather than expected, so a wrong picture stops at its first bad pixel
                // instead of reporting thousands.
                ASSERT_EQ(image.GetRed(x, y), expected) << x << "," << y;
                ASSERT_EQ(image.GetGreen(x, y), expected) << x << "," << y;
                ASSERT_EQ(image.GetBlue(x, y), expected) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(frame->m_canvasPanelUp->m_mouseEnabled);
    EXPECT_TRUE(frame->m_canvasPanel->m_mouseEnabled);
    EXPECT_EQ(frame->m_canvasPanel->m_isVoiceprintPanel, 1);
    EXPECT_EQ(frame->m_canvasPanelUp->m_isVoiceprintPanel, 0);
}

TEST_F(LayoutTest, StartsWithNothingLoadedAndNoTimerRunning)
{
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning());
    EXPECT_FALSE(frame->m_refreshTimer4Rec->IsRunning());
    // The ids tell the play timer's events from the recording timer's.
    EXPECT_EQ(frame->m_refreshTimer->GetId(), ID_TIMER_PLAY);
    EXPECT_EQ(frame->m_refreshTimer4Rec->GetId(), ID_TIMER_REC);
    EXPECT_EQ(frame->m_dlgProgress, nullptr);
    EXPECT_EQ(frame->m_recordFile, nullptr);
    EXPECT_TRUE(frame->m_saveName.empty());
}

} // namespace
