// The mouse on the panels: selecting the play range on the waveform by a drag,
// selecting the whole span by a click, and the right press opening the menus.
#include <string>
#include <vector>

#include "event_capture.h"
#include "image_check.h"
#include "panel_fixture.h"

namespace display_test {
namespace {

using namespace koevra_test;

using Texts = std::vector<wxString>;
using Calls = std::vector<std::string>;
using Ids = std::vector<int>;

class MouseTest : public PanelTest
{
protected:
    // A waveform panel of 404 x 84 showing 4000 samples: 10 samples a pixel.
    void SetUp() override
    {
        PanelTest::SetUp();
        panel->m_mouseEnabled = true;
        ShowWave(4000);
    }

    void ShowWave(int count)
    {
        m_wave.assign(count, 0.0);
        for (int i = 0; i < count; ++i)
            m_wave[i] = (i * 7) % 41 - 20;
        panel->SetWaveData(m_wave.data(), count, 20, -20);
    }

    void Send(wxEventType type, int x, int y, bool leftHeld = false)
    {
        wxMouseEvent event(type);
        event.SetEventObject(panel);
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = leftHeld;
        // The handlers run before this returns, so a test can check the panel straight after a
        // Send, without pumping events.
        panel->ProcessWindowEvent(event);
    }

    // The one motion halfway turns the press into a drag when it lies three or more pixels from
    // it. For a shorter way the release alone decides, and two columns already count as a
    // selection.
    void Drag(int fromX, int toX, int y = 40)
    {
        Send(wxEVT_LEFT_DOWN, fromX, y);
        Send(wxEVT_MOTION, (fromX + toX) / 2, y, true);
        Send(wxEVT_LEFT_UP, toX, y);
    }

    LogCapture log;

private:
    std::vector<double> m_wave;
};

TEST_F(MouseTest, AClickSelectsTheWholeSpanAndSaysSo)
{
    Drag(100, 200);
    // The drag leaves a selection of 1000 samples and a mark, so that the click has something to
    // undo.
    ASSERT_NE(panel->m_playLength, 4000);
    const wxImage marked = Canvas();
    log.messages.clear();
    listener.calls.clear();

    Send(wxEVT_LEFT_DOWN, 150, 40);
    Send(wxEVT_LEFT_UP, 151, 40);
    EXPECT_EQ(log.messages, (Texts{"start set play position.", "finish set play position.",
                                   "reset play position."}));
    EXPECT_EQ(listener.calls, (Calls{"ProcStop", "ProcStop"}));
    EXPECT_EQ(panel->m_playStart, 0);
    EXPECT_EQ(panel->m_playLength, 4000);
    EXPECT_EQ(panel->m_archImage, nullptr);
    EXPECT_EQ(panel->m_dragState, 0);
    EXPECT_FALSE(SameImage(Canvas(), marked)) << "the mark is gone";
}

TEST_F(MouseTest, AVerticalDragIsAClick)
{
    Drag(100, 200);
    log.messages.clear();
    Send(wxEVT_LEFT_DOWN, 150, 5);
    Send(wxEVT_MOTION, 150, 60, true);
    EXPECT_EQ(panel->m_dragState, 2);
    // The vertical way has set the state to 2, but the release goes by columns: from 150 to 150 is
    // a click, which selects all 4000 samples.
    Send(wxEVT_LEFT_UP, 150, 70);
    EXPECT_EQ(log.messages.back(), "reset play position.");
    EXPECT_EQ(panel->m_playLength, 4000);
}

TEST_F(MouseTest, ADragSelectsWholeSamplesPerPixelAndMarksTheColumns)
{
    Drag(102, 152);
    EXPECT_EQ(log.messages, (Texts{"start set play position.", "finish set play position.",
                                   "set play position."}));
    EXPECT_EQ(listener.calls, (Calls{"ProcStop", "ProcStop"}));
    // Column 102 less the margin of two is 100, at 10 samples each: 1000. The width of 50 columns
    // gives 500 samples. The mark keeps panel columns, so it starts at 102.
    EXPECT_EQ(panel->m_playStart, 10 * 100);
    EXPECT_EQ(panel->m_playLength, 10 * 50);
    EXPECT_EQ(panel->m_markX, 102);
    EXPECT_EQ(panel->m_markWidth, 50);
    EXPECT_EQ(panel->m_dragStartX, 102);
    EXPECT_EQ(panel->m_dragEndX, 152);
    EXPECT_EQ(panel->m_dragState, 0);
}

TEST_F(MouseTest, ADragFromRightToLeftSelectsTheSameAsFromLeftToRight)
{
    struct Case
    {
        int a;
        int b;
    };
    // The pairs take in a start in the left margin, an end in the right margin and a way of just
    // two columns.
    for (const Case c : {Case{102, 152}, Case{0, 300}, Case{50, 403}, Case{3, 5}}) {
        Drag(c.a, c.b);
        const int start = panel->m_playStart;
        const int length = panel->m_playLength;
        const wxImage image = Canvas();
        Drag(c.b, c.a);
        EXPECT_EQ(panel->m_playStart, start) << c.a << " - " << c.b;
        EXPECT_EQ(panel->m_playLength, length) << c.a << " - " << c.b;
        EXPECT_TRUE(SameImage(Canvas(), image)) << c.a << " - " << c.b;
    }
}

TEST_F(MouseTest, ASelectionNeverRunsPastTheSpan)
{
    struct Case
    {
        int width;
        int count;
        int from;
        int to;
        int start;
        int length;
    };
    // The ends are clamped to the plot before they become samples. From 102 to 803 on the wide
    // panel, 803 is cut to 802, so 700 columns of 51 give 35700 samples from 5100 on. 40960 / 800
    // is 51.2; cutting it to 51 leaves the last 160 samples out of reach of a drag, but start plus
    // length cannot pass the count.
    const Case cases[] = {
        // 40960 samples over 800 pixels: 51 whole samples a pixel.
        {804, 40960, 102, 803, 5100, 35700},
        {804, 40960, 0, 102, 0, 5100},      // from left of the plot: sample 0
        {804, 40960, -30, 803, 0, 40800},   // the whole plot
        {404, 4000, 0, 2, 0, 0},            // beside the plot on the left
        {404, 4000, 403, 420, 4000, 0},     // beside the plot on the right
    };
    for (const Case& c : cases) {
        // The waveform goes in after the resize so that the bitmap fits the panel again; on a
        // stale one the drag would only ask for a redraw.
        Resize(c.width, 84);
        ShowWave(c.count);
        Drag(c.from, c.to);
        EXPECT_EQ(panel->m_playStart, c.start) << c.from << " - " << c.to;
        EXPECT_EQ(panel->m_playLength, c.length) << c.from << " - " << c.to;
        EXPECT_LE(panel->m_playStart + panel->m_playLength, c.count);
    }
}

TEST_F(MouseTest, PressAndReleaseEachStopThePlayback)
{
    Send(wxEVT_LEFT_DOWN, 100, 40);
    EXPECT_EQ(listener.calls, (Calls{"ProcStop"}));
    EXPECT_EQ(panel->m_dragState, 1);
    Send(wxEVT_MOTION, 102, 42, true);
    EXPECT_EQ(panel->m_dragState, 1) << "two pixels are no movement yet";
    // The way is measured from the press at 100, not from the last motion: 103 is one column on
    // from 102 but three from the press.
    Send(wxEVT_MOTION, 103, 40, true);
    EXPECT_EQ(panel->m_dragState, 2);
    Send(wxEVT_LEFT_UP, 103, 40);
    EXPECT_EQ(listener.calls, (Calls{"ProcStop", "ProcStop"}));
    EXPECT_EQ(panel->m_dragState, 0);
}

TEST_F(MouseTest, AReleaseWithoutAPressIsIgnored)
{
    Send(wxEVT_LEFT_UP, 200, 40);
    // The button is held, as when it was pressed outside the panel, but without a press seen here
    // no drag begins.
    Send(wxEVT_MOTION, 250, 40, true);
    EXPECT_TRUE(log.messages.empty());
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(panel->m_playLength, 4000);
}

TEST_F(MouseTest, AStaleBitmapAsksForARedrawAndChangesNothing)
{
    Drag(100, 200);
    const int start = panel->m_playStart;
    const int length = panel->m_playLength;
    log.messages.clear();
    listener.calls.clear();
    // The bitmap keeps its width of 404 until a redraw, so its columns no longer match those of
    // the panel.
    Resize(500, 84);

    Send(wxEVT_LEFT_DOWN, 120, 40);
    EXPECT_EQ(log.messages, (Texts{"please redraw."}));
    EXPECT_EQ(panel->m_dragState, 0);
    Send(wxEVT_LEFT_UP, 300, 40);
    EXPECT_EQ(log.messages, (Texts{"please redraw."})) << "no press, so the release is ignored";
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(panel->m_playStart, start);
    EXPECT_EQ(panel->m_playLength, length);

    // A drag begun before the resize: every step asks, the selection stays.
    Resize(404, 84);
    // At its old size the bitmap fits again without a redraw, so this press is taken.
    Send(wxEVT_LEFT_DOWN, 120, 40);
    Resize(500, 84);
    // The accepted press has logged a message and stopped the playback; both would spoil the
    // comparison below.
    log.messages.clear();
    listener.calls.clear();
    Send(wxEVT_MOTION, 200, 40, true);
    Send(wxEVT_MOTION, 210, 40, true);
    Send(wxEVT_LEFT_UP, 300, 40);
    EXPECT_EQ(log.messages, (Texts{"please redraw.", "please redraw.", "please redraw."}));
    EXPECT_TRUE(listener.calls.empty());
    // The refused release does not end the drag, so the state is still that of the press.
    EXPECT_EQ(panel->m_dragState, 1);
    EXPECT_EQ(panel->m_playStart, start);
    EXPECT_EQ(panel->m_playLength, length);
}

TEST_F(MouseTest, ADisabledPanelIgnoresTheMouse)
{
    panel->m_mouseEnabled = false;
    const wxImage before = Canvas();
    Drag(100, 200);
    Send(wxEVT_LEFT_DOWN, 150, 40);
    Send(wxEVT_LEFT_UP, 150, 40);
    // PoppedUpMenu runs the action and gives the ids of the menu it opened, none if there was no
    // menu.
    EXPECT_TRUE(PoppedUpMenu(*panel, [&] { Send(wxEVT_RIGHT_DOWN, 150, 40); }).empty());
    EXPECT_TRUE(log.messages.empty());
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(panel->m_dragState, 0);
    EXPECT_EQ(panel->m_playLength, 4000);
    EXPECT_TRUE(SameImage(Canvas(), before));
}

TEST_F(MouseTest, AWaveformPanelWithoutAWaveformIgnoresTheMouse)
{
    const std::vector<double> spectrum(64, -50.0);
    // The spectrum takes the waveform's place while the mouse stays enabled: the kind of content
    // alone decides here.
    panel->SetSpectrumData(spectrum.data(), 64, 0, 60, -100, 0);
    Drag(100, 200);
    EXPECT_TRUE(PoppedUpMenu(*panel, [&] { Send(wxEVT_RIGHT_DOWN, 150, 40); }).empty());
    EXPECT_TRUE(log.messages.empty());
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(MouseTest, APanelTooNarrowForAPlotSelectsNothing)
{
    Resize(4, 84);
    // Without this redraw the stale bitmap would stop the drag before it got to the plot, where 4
    // - 4 columns leave nothing to divide the samples by.
    panel->RedrawWavePanel();
    Drag(0, 3);
    EXPECT_EQ(log.messages, (Texts{"start set play position.", "finish set play position."}));
    EXPECT_EQ(listener.calls, (Calls{"ProcStop", "ProcStop"}));
    EXPECT_EQ(panel->m_playStart, 0);
    EXPECT_EQ(panel->m_playLength, 4000);
}

TEST_F(MouseTest, ARightPressOnTheWaveformOpensItsMenu)
{
    const Ids items = PoppedUpMenu(*panel, [&] { Send(wxEVT_RIGHT_DOWN, 200, 40); });
    EXPECT_EQ(items, (Ids{0, 1, 19, 20, 3}));
    EXPECT_TRUE(log.messages.empty());
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(MouseTest, TheVoiceprintPanelOnlyOpensMenusOnARightPress)
{
    myCanvasPanel& print = *panel;
    print.m_isVoiceprintPanel = 1;
    Resize(404, 204);
    print.ClearCanvas();

    // Showing nothing, then a spectrum, then a voiceprint.
    const auto rightPress = [&](int x, int y) {
        return PoppedUpMenu(print, [&] { Send(wxEVT_RIGHT_DOWN, x, y); });
    };
    print.m_contentKind = 0;
    EXPECT_TRUE(rightPress(200, 100).empty());
    const std::vector<double> spectrum(64, -50.0);
    print.SetSpectrumData(spectrum.data(), 64, 0, 60, -100, 0);
    EXPECT_EQ(rightPress(200, 100), (Ids{0, 1, 3}));
    // The place decides the menu: the right edge of the spectrum has one of its own, as has the
    // left edge of the voiceprint below.
    EXPECT_EQ(rightPress(390, 100), (Ids{14, 15, 16}));
    const std::vector<double> matrix(20 * 100, -50.0);
    print.SetFreqAxis(16000, 0, 8000);
    print.SetVoiceprintData(matrix.data(), 20, 100, 16000, 10, 0, 8000, -100, 0);
    // The middle's commands, then, below a line, those of the picture.
    EXPECT_EQ(rightPress(200, 100), (Ids{0, 1, 21, 17, wxID_SEPARATOR, 30, 31}));
    EXPECT_EQ(rightPress(10, 10), (Ids{4, 5, 8}));

    // Left drags and clicks do nothing on this kind of panel even though m_mouseEnabled is still
    // true from SetUp.
    const wxImage before = Canvas();
    Drag(100, 200);
    Send(wxEVT_LEFT_DOWN, 150, 40);
    Send(wxEVT_LEFT_UP, 150, 40);
    EXPECT_TRUE(log.messages.empty());
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(print.m_dragState, 0);
    EXPECT_TRUE(SameImage(Canvas(), before));
}

} // namespace
} // namespace display_test
