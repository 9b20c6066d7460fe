// The waveform: a polyline while samples are few, min/max bars once there are
// four or more to a pixel, scaled so the extremes touch the plot's edges.
#include <algorithm>
#include <cmath>
#include <vector>

#include "image_check.h"
#include "panel_fixture.h"

namespace display_test {
namespace {

using namespace koevra_test;

// The panel of these tests: 404 x 84, a plot of 400 x 80 at (2, 2).
constexpr int kW = 404;
constexpr int kH = 84;
constexpr int kX0 = 2;
constexpr int kY0 = 2;
constexpr int kPw = kW - 4;
constexpr int kPh = kH - 4;

using WaveRenderTest = PanelTest;

wxImage FramedWhite()
{
    wxImage image = FilledImage(kW, kH, kWhite);
    OutlineRect(image, kX0, kY0, kPw, kPh, kBlack);
    return image;
}

// The row of a sample value: max on the top edge, min on the bottom edge.
int Row(double v, double max, double min)
{
    const double valuePerPixel = (max - min) / kPh;
    return static_cast<int>(kY0 + kPh - (v - min) / valuePerPixel);
}

// Samples in -80 ... 80, so that a value per pixel of 2 keeps every row exact.
std::vector<double> Wiggle(int n)
{
    std::vector<double> s(n);
    for (int i = 0; i < n; ++i)
        s[i] = (i * 37 + (i / 7) * 11) % 161 - 80;
    return s;
}

TEST_F(WaveRenderTest, ThreeSamplesPerPixelDrawOneLinePerSample)
{
    const int n = 3 * kPw;
    const std::vector<double> s = Wiggle(n);
    panel->SetWaveData(s.data(), n, 80, -80);

    const double samplesPerPixel = static_cast<double>(n) / kPw;
    const wxImage expected = DrawnOver(FramedWhite(), [&](wxDC& dc) {
        dc.SetPen(*wxBLACK_PEN);
        for (int i = 0; i + 1 < n; ++i)
            dc.DrawLine(static_cast<int>(kX0 + i / samplesPerPixel), Row(s[i], 80, -80),
                        static_cast<int>(kX0 + (i + 1) / samplesPerPixel), Row(s[i + 1], 80, -80));
    });
    EXPECT_TRUE(SameImage(Canvas(), expected));
}

// Bars of a group of `group` samples, with the samples after the last whole
// group left out, written out pixel by pixel.
wxImage BarsOf(const std::vector<double>& s, int group, double max, double min)
{
    wxImage image = FramedWhite();
    const int n = static_cast<int>(s.size());
    const double samplesPerPixel = static_cast<double>(n) / kPw;
    for (int end = group; end <= n - 2; end += group) {
        const auto first = s.begin() + (end - group);
        const double low = *std::min_element(first, first + group);
        const double high = *std::max_element(first, first + group);
        const int x = static_cast<int>(kX0 + (end - group / 2) / samplesPerPixel);
        const int top = Row(high, max, min);
        FillRect(image, x, top, 1, Row(low, max, min) - top + 1, kBlack);
    }
    return image;
}

TEST_F(WaveRenderTest, FourOrMoreSamplesPerPixelDrawAMinMaxBarPerGroup)
{
    for (const int group : {4, 5, 8}) {
        const int n = group * kPw + group - 1;
        std::vector<double> s = Wiggle(n);
        for (double& v : s)
            v = std::clamp(v, -78.0, 78.0);
        // The last, partial group holds the extremes: they must not show.
        s[n - 2] = 80;
        s[n - 3] = -80;
        panel->SetWaveData(s.data(), n, 80, -80);
        EXPECT_TRUE(SameImage(Canvas(), BarsOf(s, group, 80, -80))) << "group " << group;
    }
}

TEST_F(WaveRenderTest, TheExtremesTouchTheTopAndBottomEdges)
{
    struct Case
    {
        double max;
        double min;
        int height;
    };
    const Case cases[] = {{80, -80, 84}, {1000, -1000, 80}, {32767, -32768, 84}, {3, -1, 77}};
    for (const Case& c : cases) {
        Resize(kW, c.height);
        const int n = 4 * kPw;
        std::vector<double> s(n);
        for (int i = 0; i < n; ++i)
            s[i] = i % 2 ? c.max : c.min;
        panel->SetWaveData(s.data(), n, c.max, c.min);
        const wxImage image = Canvas();
        const int ph = c.height - 4;
        // Every group holds both extremes, so each bar spans the plot.
        const int x = static_cast<int>(kX0 + (8 - 2) / 4.0);
        for (int y = kY0; y <= kY0 + ph; ++y)
            ASSERT_EQ(PixelAt(image, x, y), kBlack) << c.max << ": row " << y;
        EXPECT_EQ(PixelAt(image, x, kY0 - 1), kWhite) << c.max;
        EXPECT_EQ(PixelAt(image, x, kY0 + ph + 1), kWhite) << c.max;
    }
}

TEST_F(WaveRenderTest, AConstantSignalIsAFlatLineAcrossTheMiddle)
{
    for (const int n : {kPw, 10 * kPw}) {
        const std::vector<double> s(n, 0.0);
        panel->SetWaveData(s.data(), n, 0, 0);
        const wxImage image = Canvas();
        const int middle = kY0 + kPh / 2;
        int blackInMiddle = 0;
        for (int x = kX0 + 1; x < kX0 + kPw - 1; ++x) {
            blackInMiddle += PixelAt(image, x, middle) == kBlack;
            for (int y = kY0 + 1; y < kY0 + kPh - 1; ++y) {
                if (y != middle) {
                    ASSERT_EQ(PixelAt(image, x, y), kWhite) << n << ": " << x << ", " << y;
                }
            }
        }
        EXPECT_GT(blackInMiddle, kPw / 2) << n;
    }
}

TEST_F(WaveRenderTest, WithoutSamplesOnlyTheFramedPlotIsDrawn)
{
    const std::vector<double> s = Wiggle(100);
    panel->SetWaveData(nullptr, 100, 80, -80);
    EXPECT_TRUE(SameImage(Canvas(), FramedWhite()));
    panel->SetWaveData(s.data(), 0, 80, -80);
    EXPECT_TRUE(SameImage(Canvas(), FramedWhite()));
    panel->SetWaveData(s.data(), 1, 80, -80);
    EXPECT_TRUE(SameImage(Canvas(), FramedWhite()));
}

TEST_F(WaveRenderTest, APlotWithoutWidthOrHeightLeavesTheBitmapWhite)
{
    const std::vector<double> s = Wiggle(500);
    panel->SetWaveData(s.data(), 500, 80, -80);
    for (const wxSize plot : {wxSize(0, 80), wxSize(-3, 80), wxSize(400, 0), wxSize(400, -2)}) {
        panel->DrawWave(*panel->m_camvasBitmap, wxRect(kX0, kY0, plot.x, plot.y));
        EXPECT_TRUE(SameImage(Canvas(), FilledImage(kW, kH, kWhite))) << plot.x << " x " << plot.y;
    }
}

} // namespace
} // namespace display_test
