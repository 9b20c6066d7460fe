// The selection mark and the play-position line of the waveform panel: both
// come and go without a trace, and both survive a resize and redraw sensibly.
#include <algorithm>
#include <vector>

#include "image_check.h"
#include "panel_fixture.h"

namespace display_test {
namespace {

using namespace koevra_test;

// The plot leaves a margin of two pixels at each side, so these 404 columns hold 400 of waveform,
// from column 2 to column 401.
constexpr int kW = 404;
constexpr int kH = 84;

class MarksTest : public PanelTest
{
protected:
    // A waveform of black min/max bars on white: 10 samples per pixel.
    void SetUp() override
    {
        PanelTest::SetUp();
        m_wave.resize(10 * (kW - 4));
        // The values run from -30 to 30 inside a scale of 40 to -40, which leaves white above and
        // below the bars for a mark to grey.
        for (size_t i = 0; i < m_wave.size(); ++i)
            m_wave[i] = static_cast<double>((i * 13) % 61) - 30;
        panel->SetWaveData(m_wave.data(), static_cast<int>(m_wave.size()), 40, -40);
    }

    std::vector<double> m_wave;
};

// The image with columns x ... x + width - 1 marked: white turned grey 192.
wxImage Marked(wxImage image, int x, int width)
{
    // Nothing clips the columns here: x + width must not exceed the image's width. A width of 0
    // gives the image back unchanged.
    for (int c = x; c < x + width; ++c)
        for (int y = 0; y < image.GetHeight(); ++y)
            if (PixelAt(image, c, y) == kWhite)
                image.SetRGB(c, y, 192, 192, 192);
    // wxImage copies its shared pixels on the first write, so the caller's picture keeps its
    // white.
    return image;
}

TEST_F(MarksTest, AMarkGreysTheWhiteOfItsColumnsAndItsRemovalRestoresThem)
{
    const wxImage plain = Canvas();
    panel->MarkSelection(100, 50);
    const wxImage marked = Canvas();
    EXPECT_TRUE(SameImage(marked, Marked(plain, 100, 50)));
    int black = 0;
    for (int x = 100; x < 150; ++x)
        for (int y = 0; y < kH; ++y)
            black += PixelAt(marked, x, y) == kBlack;
    EXPECT_GT(black, 50) << "the waveform stays black under the mark";
    EXPECT_EQ(panel->m_markX, 100);
    EXPECT_EQ(panel->m_markWidth, 50);
    // The canvas width is kept with the mark, since a redraw at another size scales the mark by
    // it.
    EXPECT_EQ(panel->m_markCanvasWidth, kW);

    panel->ClearSelectionMark();
    EXPECT_TRUE(SameImage(Canvas(), plain));
    EXPECT_EQ(panel->m_archImage, nullptr);
    EXPECT_EQ(panel->m_markX, 0);
    EXPECT_EQ(panel->m_markWidth, 0);
    EXPECT_EQ(panel->m_markCanvasWidth, 0);
}

TEST_F(MarksTest, ANewMarkReplacesTheOldOne)
{
    const wxImage plain = Canvas();
    panel->MarkSelection(100, 50);
    // Columns 120 to 129 lie inside the old mark, so 100 to 119 and 130 to 149 turn white again
    // only if the old mark is undone.
    panel->MarkSelection(120, 10);
    EXPECT_TRUE(SameImage(Canvas(), Marked(plain, 120, 10)));
    // Marked from the first column, and a mark without columns, which removes the old one.
    panel->MarkSelection(0, 3);
    EXPECT_TRUE(SameImage(Canvas(), Marked(plain, 0, 3)));
    panel->MarkSelection(200, 0);
    EXPECT_TRUE(SameImage(Canvas(), plain));
    panel->ClearSelectionMark();
    EXPECT_TRUE(SameImage(Canvas(), plain));
}

TEST_F(MarksTest, AMarkBeyondThePanelIsNotDrawnAndLeavesTheOldOne)
{
    const wxImage plain = Canvas();
    panel->MarkSelection(100, 50);
    // Each point is a start column and a width: 394 + 11 ends at 405, one past the panel, and the
    // others have a negative start or a negative width.
    for (const wxPoint bad : {wxPoint(kW - 10, 11), wxPoint(-1, 20), wxPoint(10, -5)}) {
        panel->MarkSelection(bad.x, bad.y);
        EXPECT_TRUE(SameImage(Canvas(), Marked(plain, 100, 50))) << bad.x << ", " << bad.y;
    }
    // 394 + 10 ends exactly at 404, which still fits.
    panel->MarkSelection(kW - 10, 10);
    EXPECT_TRUE(SameImage(Canvas(), Marked(plain, kW - 10, 10)));
}

TEST_F(MarksTest, DroppingAMarkForgetsItWithoutTouchingTheBitmap)
{
    panel->MarkSelection(100, 50);
    const wxImage marked = Canvas();
    panel->DropSelectionMark();
    EXPECT_EQ(panel->m_archImage, nullptr);
    EXPECT_EQ(panel->m_markX, 0);
    // The saved columns are gone, so this has nothing to put back and the grey stays.
    panel->ClearSelectionMark();
    EXPECT_TRUE(SameImage(Canvas(), marked));
}

TEST_F(MarksTest, ThePlayLineLeavesNoTraceWhereItWas)
{
    const wxImage plain = Canvas();
    const auto withLine = [&](int x) {
        wxImage image = plain;
        FillRect(image, x, 0, 1, kH, kBlack);
        return image;
    };
    panel->DrawPlayLine(50);
    EXPECT_TRUE(SameImage(Canvas(), withLine(50)));
    panel->DrawPlayLine(60);
    EXPECT_TRUE(SameImage(Canvas(), withLine(60)));
    panel->DrawPlayLine(kW); // beyond the panel: nothing changes
    EXPECT_TRUE(SameImage(Canvas(), withLine(60)));
    panel->ClearPlayLine();
    EXPECT_TRUE(SameImage(Canvas(), plain));
    EXPECT_EQ(panel->m_lineX, 0);
    EXPECT_EQ(panel->m_lineWidth, 0);
    EXPECT_EQ(panel->m_lineArchImage, nullptr);
}

TEST_F(MarksTest, ThePlayPositionOfASampleIsItsColumnInThePlot)
{
    const int n = static_cast<int>(m_wave.size());
    const wxImage plain = Canvas();
    for (const int sample : {0, 1, 1234, n / 2, n - 1}) {
        panel->SetPlayPosition(sample);
        // Sample 1234 of 4000 falls at 400 * 1234 / 4000 = 123.4, cut to 123, and the margin makes
        // it column 125. The last sample, 3999, gives 399 and column 401, still inside the plot.
        const int x = static_cast<int>(static_cast<double>(kW - 4) * sample / n) + 2;
        EXPECT_EQ(panel->m_lineX, x) << sample;
        wxImage expected = plain;
        FillRect(expected, x, 0, 1, kH, kBlack);
        EXPECT_TRUE(SameImage(Canvas(), expected)) << sample;
    }
    panel->ClearPlayLine();
    EXPECT_TRUE(SameImage(Canvas(), plain));
}

TEST_F(MarksTest, ALineOverAMarkComesAndGoesWithTheMarkIntact)
{
    const wxImage plain = Canvas();
    panel->MarkSelection(100, 50);
    const wxImage marked = Canvas();
    // One line inside the mark and one outside it: what comes back at column 120 must be the
    // marked picture, not the plain one.
    panel->DrawPlayLine(120);
    panel->DrawPlayLine(160);
    panel->ClearPlayLine();
    EXPECT_TRUE(SameImage(Canvas(), marked));
    panel->ClearSelectionMark();
    EXPECT_TRUE(SameImage(Canvas(), plain));
}

TEST_F(MarksTest, AResizeLeavesAStaleBitmapUntilTheRedrawRescalesTheMark)
{
    panel->MarkSelection(100, 50);
    const wxImage before = Canvas();
    panel->RedrawWavePanel();
    EXPECT_TRUE(SameImage(Canvas(), before)) << "nothing to redraw while the size fits";

    Resize(604, kH);
    EXPECT_TRUE(panel->IsBitmapStale());
    EXPECT_TRUE(SameImage(Canvas(), before));

    panel->RedrawWavePanel();
    EXPECT_FALSE(panel->IsBitmapStale());
    const wxImage redrawn = Canvas();
    ASSERT_EQ(redrawn.GetSize(), wxSize(604, kH));
    // Start and width are scaled separately and cut to whole columns: 60400 / 404 gives 149 and
    // 30200 / 404 gives 74.
    EXPECT_EQ(panel->m_markX, 604 * 100 / 404);
    EXPECT_EQ(panel->m_markWidth, 604 * 50 / 404);
    EXPECT_EQ(panel->m_markCanvasWidth, 604);

    // Drawing the waveform again straight into the bitmap gives it without the mark at the new
    // size, to compare with.
    panel->DrawWave(*panel->m_camvasBitmap, wxRect(2, 2, 600, kH - 4));
    const wxImage fresh = Canvas();
    EXPECT_TRUE(SameImage(redrawn, Marked(fresh, 149, 74)));
}

TEST_F(MarksTest, AStopAfterAResizeLeavesNoOldLineInTheNewPicture)
{
    const wxImage plain = Canvas();
    panel->DrawPlayLine(200);
    Resize(kW, kH + 40);
    // While the bitmap is stale the line still moves within it.
    panel->DrawPlayLine(210);
    wxImage moved = plain;
    FillRect(moved, 210, 0, 1, kH, kBlack);
    EXPECT_TRUE(SameImage(Canvas(), moved));
    // The stop command redraws first, then removes the line.
    panel->RedrawWavePanel();
    const wxImage redrawn = Canvas();
    // The column saved for the line belongs to the old picture of 84 rows; pasting it into the new
    // one, 124 rows high, would leave a trace.
    panel->ClearPlayLine();
    EXPECT_TRUE(SameImage(Canvas(), redrawn));
    // The timer's next line goes into the new picture at the new height.
    panel->DrawPlayLine(220);
    wxImage expected = redrawn;
    FillRect(expected, 220, 0, 1, kH + 40, kBlack);
    EXPECT_TRUE(SameImage(Canvas(), expected));
    panel->ClearPlayLine();
    EXPECT_TRUE(SameImage(Canvas(), redrawn));
}

} // namespace
} // namespace display_test
