// The spectrum line plot: bins across, decibels up, the whole line 2 pixels low.
#include <vector>

#include "plot/canvas_dc.h"

#include "image_check.h"
#include "panel_fixture.h"

namespace display_test {
namespace {

using namespace koevra_test;

// The panel of these tests: 204 x 104, a plot of 200 x 100 at (2, 2).
constexpr int kW = 204;
constexpr int kH = 104;
constexpr int kPw = kW - 4;
constexpr int kPh = kH - 4;

class SpectrumRenderTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        Resize(kW, kH);
    }
};

wxImage FramedWhite()
{
    wxImage image = FilledImage(kW, kH, kWhite);
    OutlineRect(image, 2, 2, kPw, kPh, kBlack);
    return image;
}

// Bins 10 ... 109 over 200 pixels and -100 ... 0 dB over 100 rows: every
// coordinate of the line is a whole number.
constexpr int kLowBin = 10;
constexpr int kHighBin = 110;

int Column(int bin)
{
    const double binsPerPixel = static_cast<double>(kHighBin - kLowBin) / kPw;
    return static_cast<int>(2 + (bin - kLowBin) / binsPerPixel);
}

int Row(double db)
{
    const double dbPerPixel = (0.0 - -100.0) / kPh;
    return static_cast<int>(2 + 2 + kPh - (db - -100.0) / dbPerPixel);
}

TEST_F(SpectrumRenderTest, AFlatSpectrumLiesOnItsRowTwoPixelsLow)
{
    struct Case
    {
        double db;
        int row; // -1: off the bitmap
    };
    // The upper bound lands 2 rows below the top edge, the lower bound 2 rows
    // below the bottom edge, which is off this bitmap.
    const Case cases[] = {{0, 4}, {-30, 34}, {-97, 101}, {-99, 103}, {-100, -1}, {5, -1}};
    for (const Case& c : cases) {
        // The spectrum draws over what is there, as after the frame's clearing.
        panel->ClearCanvas();
        const std::vector<double> spectrum(128, c.db);
        panel->SetSpectrumData(spectrum.data(), 128, kLowBin, kHighBin, -100, 0);
        wxImage expected = FramedWhite();
        if (c.row >= 0)
            FillRect(expected, Column(kLowBin), c.row,
                     Column(kHighBin - 1) - Column(kLowBin) + 1, 1, kBlack);
        EXPECT_TRUE(SameImage(Canvas(), expected)) << c.db << " dB";
    }
}

TEST_F(SpectrumRenderTest, ALineJoinsNeighbouringBinsFromLowToHighMinusOne)
{
    std::vector<double> spectrum(128);
    for (int i = 0; i < 128; ++i)
        spectrum[i] = -((i * 7) % 90);
    panel->SetSpectrumData(spectrum.data(), 128, kLowBin, kHighBin, -100, 0);
    const wxImage expected = DrawnOver(FramedWhite(), [&](wxDC& dc) {
        dc.SetPen(*wxBLACK_PEN);
        for (int i = kLowBin; i <= kHighBin - 2; ++i)
            dc.DrawLine(Column(i), Row(spectrum[i]), Column(i + 1), Row(spectrum[i + 1]));
    });
    EXPECT_TRUE(SameImage(Canvas(), expected));
}

TEST_F(SpectrumRenderTest, NoLineUnlessTheRangeSpansTwoBins)
{
    const std::vector<double> spectrum(128, -50.0);
    for (const int high : {kLowBin + 1, kLowBin, kLowBin - 6}) {
        panel->SetSpectrumData(spectrum.data(), 128, kLowBin, high, -100, 0);
        EXPECT_TRUE(SameImage(Canvas(), FramedWhite())) << "upper bin " << high;
    }
    panel->SetSpectrumData(nullptr, 128, kLowBin, kHighBin, -100, 0);
    EXPECT_TRUE(SameImage(Canvas(), FramedWhite()));
}

TEST_F(SpectrumRenderTest, TheBitmapOutsideThePlotIsKept)
{
    panel->ClearCanvas();
    {
        CanvasDC dc(*panel->m_camvasBitmap);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawPoint(0, 0);
        dc.DrawPoint(kW - 1, kH - 1);
    }
    const std::vector<double> spectrum(128, -50.0);
    panel->SetSpectrumData(spectrum.data(), 128, kLowBin, kHighBin, -100, 0);
    const wxImage image = Canvas();
    EXPECT_EQ(PixelAt(image, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(image, kW - 1, kH - 1), kBlack);
    EXPECT_EQ(PixelAt(image, 1, 1), kWhite);
}

} // namespace
} // namespace display_test
