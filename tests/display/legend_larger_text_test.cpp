// The pitch legend with the desktop's text half as large again: its lines
// are spaced by the font's height, so none overlaps another, and all of them
// stay inside the plot.
#include <algorithm>
#include <vector>

#include "image_check.h"
#include "panel_fixture.h"

namespace display_test {
namespace {

using namespace koevra_test;

// A 404 x 204 panel, a plot of 400 x 200 at (2, 2); 20 frames of shift 10
// and 100 bins make a voiceprint 200 columns wide, from column 102, so the
// legend, right of it, is alone in its columns.
constexpr int kW = 404;
constexpr int kH = 204;
constexpr int kLegendLeft = 306;
// Right of the plot and in its last columns the pitch scale has its ticks.
constexpr int kLegendRight = kW - 10;

enum class Ink { None, Pitch, OnPitch, Harmonics, Total };

// The curve a letter's pixel names, by its hue over the black voiceprint;
// the faint edges of the letters name none.
Ink InkOf(Rgb c)
{
    const int top = std::max({c.r, c.g, c.b});
    if (top < 40 || (c.r == c.g && c.g == c.b))
        return Ink::None;
    if (c.r == top && c.r > c.g)
        return Ink::Pitch;
    if (c.b == top && c.b > c.g)
        return Ink::Total;
    return c.r * 10 >= c.g * 3 ? Ink::Harmonics : Ink::OnPitch;
}

// A run of rows that hold a curve's letters.
struct Rows
{
    Ink ink;
    int first;
    int last;
};

// Top to bottom, the runs of rows of each curve's letters.
std::vector<Rows> LegendRows(const wxImage& image)
{
    std::vector<Rows> runs;
    for (const Ink ink : {Ink::Pitch, Ink::OnPitch, Ink::Harmonics, Ink::Total}) {
        int first = -1;
        for (int y = 0; y <= image.GetHeight(); ++y) {
            bool inked = false;
            for (int x = kLegendLeft; y < image.GetHeight() && x < kLegendRight && !inked; ++x)
                inked = InkOf(PixelAt(image, x, y)) == ink;
            if (inked && first < 0)
                first = y;
            if (!inked && first >= 0) {
                runs.push_back({ink, first, y - 1});
                first = -1;
            }
        }
    }
    std::sort(runs.begin(), runs.end(), [](const Rows& a, const Rows& b) { return a.first < b.first; });
    return runs;
}

class LargerLegendTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        Resize(kW, kH);
    }
};

TEST_F(LargerLegendTest, LinesStandApartInOrderInsideThePlot)
{
    ASSERT_GT(panel->GetCharHeight(), 17) << "the desktop's text is not larger";
    const std::vector<double> black(20 * 100, -150.0);
    const std::vector<double> pitch(50, 0.0);
    const std::vector<double> power(50, 0.0);
    panel->SetFreqAxis(16000, 0, 8000);
    panel->SetVoiceprintData(black.data(), 20, 100, 16000, 10, 0, 8000, -100, 0);
    panel->SetPitchData(pitch.data(), 50, 800, 0, power.data(), power.data(), power.data());
    const wxImage image = Canvas();

    // The upper bound and "- Pitch", the two lines of each power curve, the
    // total power, and the lower bound at the bottom, each on rows of its own.
    const std::vector<Ink> order = {Ink::Pitch,     Ink::Pitch,     Ink::OnPitch, Ink::OnPitch,
                                    Ink::Harmonics, Ink::Harmonics, Ink::Total,   Ink::Pitch};
    const std::vector<Rows> rows = LegendRows(image);
    ASSERT_EQ(rows.size(), order.size()) << "lines run into each other";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].ink, order[i]) << "line " << i;
        if (i > 0) {
            EXPECT_GT(rows[i].first, rows[i - 1].last) << "line " << i << " overlaps the one above";
        }
    }
    EXPECT_GE(rows.front().first, 2);
    EXPECT_LT(rows.back().last, kH - 2) << "the lower bound crosses the plot's bottom edge";

    // Right of the plot nothing but the scale's ticks.
    for (int y = 0; y < kH; ++y) {
        for (int x = kW - 2; x < kW; ++x) {
            const Rgb c = PixelAt(image, x, y);
            ASSERT_TRUE(c == kWhite || c == kCoral) << x << ", " << y;
        }
    }
}

} // namespace
} // namespace display_test
