// The voiceprint image: grey levels between the power bounds, bilinear
// interpolation over frames and bins, a centred image of the width the
// frames' share gives, and the frequency labels clipped at Nyquist.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "image_check.h"
#include "panel_fixture.h"
#include "small_voiceprint_panel.h"

namespace display_test {
namespace {

using namespace koevra_test;

// Every test here begins on the small 204 x 104 panel and draws through Show, so the constants for
// the image's left edge, width and rows hold unless a test resizes the panel or passes other
// counts.
class VoiceprintRenderTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        Resize(kW, kH);
    }

    void Show(const std::vector<double>& matrix, int frames, int bins, int shift, int lowHz,
              int highHz, double lowDb, double highDb)
    {
        // The axis goes first because it paints the plot area and the ticks, and the voiceprint is
        // then laid over them. Both calls get the same rate and bounds, so that ticks and image
        // agree. The matrix must hold frames * bins values, all bins of one frame together.
        panel->SetFreqAxis(kRate, lowHz, highHz);
        panel->SetVoiceprintData(matrix.data(), frames, bins, kRate, shift, lowHz, highHz, lowDb,
                                 highDb);
    }
};

// The bottom row shows row 0 of the image.
int RowOf(int j)
{
    // Row 0 lands on bitmap row 102 and row 99 on row 3, so the image leaves the plot's top row,
    // 2, uncovered.
    return 2 + kPh - j;
}

// A matrix whose every frame holds the same values, one per bin.
std::vector<double> SameInEveryFrame(const std::vector<double>& bins, int frames)
{
    // The value of bin k in frame f ends up at index f * bins.size() + k. With equal frames,
    // mixing between frames has nothing to change, and a test sees the bins alone.
    std::vector<double> matrix;
    for (int f = 0; f < frames; ++f)
        matrix.insert(matrix.end(), bins.begin(), bins.end());
    return matrix;
}

TEST_F(VoiceprintRenderTest, LevelsRunFromBlackAtTheLowerToWhiteAtTheUpperBound)
{
    struct Case
    {
        int bin;
        double db;
        int level;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A level is (db - low) * 255 / (high - low), cut to a whole number and held to 0 ... 255: -50
    // dB gives 127.5, so 127, and -59 dB gives 104.55, so 104. NaN and minus infinity must come
    // out black. The bins next to them are black too, so a NaN spreading through a zero weight
    // does not alter the expected picture.
    const Case cases[] = {
        {10, 0, 255},    {20, 10, 255},         {30, -100, 0},   {40, std::nan(""), 0},
        {50, -50, 127},  {60, -59, 104},        {70, -1e300, 0}, {90, -inf, 0},
        {95, -0.5, 253},
    };
    // Every other bin is far below the lower bound, so black.
    std::vector<double> bins(kBins, -150.0);
    for (const Case& c : cases)
        bins[c.bin] = c.db;
    Show(SameInEveryFrame(bins, kFrames), kFrames, kBins, kShift, 0, 8000, -100, 0);

    const wxImage image = Canvas();
    // From 0 to 8000 Hz a row is 80 Hz high, exactly one bin, so row j shows bin j without mixing
    // in its neighbour.
    for (int j = 0; j < kBins; ++j) {
        int level = 0;
        for (const Case& c : cases)
            if (c.bin == j)
                level = c.level;
        for (int x = kLeft; x < kLeft + kDrawWidth; ++x)
            ASSERT_EQ(PixelAt(image, x, RowOf(j)), Grey(level)) << "bin " << j << ", column " << x;
    }
}

TEST_F(VoiceprintRenderTest, EqualPowerBoundsLeaveOnlyWhiteAboveAndBlackElsewhere)
{
    // With both bounds at -50 there is no grey in between: -49 is white, while -50 itself and
    // -50.001 are black. A rounding error in mixing could therefore flip bin 40, which is why only
    // columns on whole frames are read.
    std::vector<double> bins(kBins, -51.0);
    bins[20] = -49;
    bins[40] = -50;
    bins[60] = -50.001;
    Show(SameInEveryFrame(bins, kFrames), kFrames, kBins, kShift, 0, 8000, -50, -50);
    const wxImage image = Canvas();
    // Columns 0 and 5 fall exactly on a frame, so each shows the values unmixed.
    for (const int column : {0, 5})
        for (int j = 1; j < kBins; ++j)
            EXPECT_EQ(PixelAt(image, kLeft + column, RowOf(j)), Grey(j == 20 ? 255 : 0))
                << "bin " << j << ", column " << column;
}

// The image's width: the frames' share of F * shift + 2 * bins, of the plot width.
int PlainDrawWidth(int frames, int shift, int bins, int pw)
{
    // Widened before multiplying: 5000 * 512 * 1000 is 2,560,000,000, more than a 32-bit int
    // holds. For the small panel, 200 samples of 200 + 2 * 100 give half of the 200 plot columns,
    // 100.
    const std::int64_t samples = std::int64_t{frames} * shift;
    return static_cast<int>(samples * pw / (samples + 2 * std::int64_t{bins}));
}

TEST_F(VoiceprintRenderTest, TheImageIsCentredBetweenBlackMargins)
{
    struct Case
    {
        int frames;
        int shift;
        int bins;
        int width;
    };
    const Case cases[] = {
        {20, 10, 100, 204},   {200, 512, 2048, 204}, {10, 512, 2048, 204},
        {5000, 512, 100, 1004}, // F * shift * pw beyond 32 bits
        {1, 1, 1000, 204},      // not a single column
    };
    for (const Case& c : cases) {
        Resize(c.width, kH);
        const int pw = c.width - 4;
        const std::vector<double> white(static_cast<size_t>(c.frames) * c.bins, 0.0);
        Show(white, c.frames, c.bins, c.shift, 0, 8000, -100, 0);
        const int drawWidth = PlainDrawWidth(c.frames, c.shift, c.bins, pw);
        // An odd remainder goes to the right margin. Ten frames of shift 512 with 2048 bins give
        // 111 columns, so 44 black columns stand on the left and 45 on the right.
        const int left = 2 + (pw - drawWidth) / 2;
        const wxImage image = Canvas();
        // A middle row, clear of the labels; the ticks end at column 8.
        const int y = kH / 2 + 3;
        // The loop ends at the plot's last column, since the two columns beyond it are the
        // bitmap's white border.
        for (int x = 9; x < c.width - 2; ++x) {
            const bool inside = x >= left && x < left + drawWidth;
            ASSERT_EQ(PixelAt(image, x, y), inside ? kWhite : kBlack)
                << c.frames << " frames: column " << x << " of " << left << " + " << drawWidth;
        }
    }
}

TEST_F(VoiceprintRenderTest, PixelsInterpolateBilinearlyBetweenFramesAndBins)
{
    // A matrix bilinear in frame and bin: interpolating it reproduces it.
    const auto value = [](double f, double k) { return 0.02 * f * k - f + 0.5 * k - 90; };
    std::vector<double> matrix;
    for (int f = 0; f < kFrames; ++f)
        for (int k = 0; k < kBins; ++k)
            matrix.push_back(value(f, k));
    const int lowHz = 1000;
    const int highHz = 6000;
    Show(matrix, kFrames, kBins, kShift, lowHz, highHz, -100, 0);

    const wxImage image = Canvas();
    const double hzPerBin = kRate / 2.0 / kBins;
    struct Pixel
    {
        int column;
        int row;
    };
    // Column 94 samples frame 18.8. Columns past 95 would lie beyond the last frame, 19, where the
    // value is held and no longer follows the formula.
    for (const Pixel p : {Pixel{0, 0}, Pixel{7, 13}, Pixel{33, 51}, Pixel{50, 99}, Pixel{94, 77},
                          Pixel{61, 2}}) {
        const double frame = p.column * static_cast<double>(kFrames) / kDrawWidth;
        // Pixel 33, 51 samples frame 6.6 and 3550 Hz, which is bin 44.375. Its value is about
        // -68.56 dB and its level 80.
        const double bin = (lowHz + p.row * static_cast<double>(highHz - lowHz) / kPh) / hzPerBin;
        const double level = (value(frame, bin) + 100) * 255 / 100;
        const int expected = level < 0 ? 0 : level > 255 ? 255 : static_cast<int>(level);
        // The level is cut, not rounded, so a tiny floating-point difference can move it to the
        // next whole number; hence the tolerance of 1.
        EXPECT_NEAR(PixelAt(image, kLeft + p.column, RowOf(p.row)).g, expected, 1)
            << p.column << ", " << p.row;
    }
}

TEST_F(VoiceprintRenderTest, AnUpperBoundAboveNyquistShowsAndReadsNyquist)
{
    // The values run from -96 to 0, inside the power bounds, so a shift in the frequency mapping
    // is not hidden by clamping.
    std::vector<double> matrix;
    for (int f = 0; f < kFrames; ++f)
        for (int k = 0; k < kBins; ++k)
            matrix.push_back(-(f * 3 + k) % 97);
    Show(matrix, kFrames, kBins, kShift, 0, 8000, -100, 0);
    const wxImage atNyquist = Canvas();
    Show(matrix, kFrames, kBins, kShift, 0, 10000, -100, 0);
    // Nyquist is 8000 Hz at this rate. The whole bitmap is compared, so the ticks and labels must
    // stop there as well as the image.
    EXPECT_TRUE(SameImage(Canvas(), atNyquist));
}

TEST_F(VoiceprintRenderTest, TheLabelsAreWrittenInWhiteAtTheirPlaces)
{
    const std::vector<double> black(kFrames * kBins, -150.0);
    panel->SetFreqAxis(kRate, 0, 10000);
    wxImage expected = Canvas();
    // The image also covers its part of the white axis line on row 102, so the expected picture
    // needs this black rectangle although the plot is black already.
    FillRect(expected, kLeft, 3, kDrawWidth, kPh, kBlack);
    panel->SetVoiceprintData(black.data(), kFrames, kBins, kRate, kShift, 0, 10000, -100, 0);

    const auto labelled = [&](const wxString& upper, const wxString& lower) {
        return DrawnOver(expected, [&](wxDC& dc) {
            UseLabelFont(dc, kWhite);
            dc.DrawText(upper, 2 + 5, 2);
            dc.DrawText(lower, 2 + 5, kPh - 2 - 10);
        });
    };
    const wxImage image = Canvas();
    EXPECT_TRUE(SameImage(image, labelled("8000Hz", "0Hz")));
    // Shows that the comparison can tell one label from another, so the match above means
    // something.
    EXPECT_FALSE(SameImage(image, labelled("10000Hz", "0Hz")));
    // The match would also hold if neither drawing produced visible text, so white pixels are
    // counted separately. Column 7 is just right of the short ticks, and the long ones lie on
    // lower rows.
    int white = 0;
    for (int y = 2; y < 16; ++y)
        for (int x = 7; x < 50; ++x)
            white += PixelAt(image, x, y) == kWhite;
    EXPECT_GT(white, 20) << "the upper label shows in white";
}

TEST_F(VoiceprintRenderTest, ALowerBoundNotBelowTheUpperLeavesABlackPlotArea)
{
    const std::vector<double> white(kFrames * kBins, 0.0);
    // No axis lines, ticks or labels are expected either: both calls must refuse the range,
    // whether the bounds are equal or reversed.
    wxImage expected = FilledImage(kW, kH, kWhite);
    FillRect(expected, 2, 2, kW - 4, kH - 4, kBlack);
    for (const int low : {5000, 6000}) {
        Show(white, kFrames, kBins, kShift, low, 5000, -100, 0);
        EXPECT_TRUE(SameImage(Canvas(), expected)) << low;
    }
}

TEST_F(VoiceprintRenderTest, DegenerateGeometryPaintsNoColumn)
{
    struct Case
    {
        const char* what;
        int rate;
        int frames;
        int bins;
        int shift;
        int lowHz;
        int highHz;
    };
    // No frames or no shift makes the image 0 columns wide by the width formula. No bins would
    // make it the full 200, so that case has to be caught separately. With 9000 ... 10000 Hz, the
    // upper bound held to Nyquist falls below the lower one.
    const Case cases[] = {
        {"no sampling rate", 0, kFrames, kBins, kShift, 0, 8000},
        {"no bins", kRate, kFrames, 0, kShift, 0, 8000},
        {"no frames", kRate, 0, kBins, kShift, 0, 8000},
        {"no shift", kRate, kFrames, kBins, 0, 0, 8000},
        {"both bounds above Nyquist", kRate, kFrames, kBins, kShift, 9000, 10000},
    };
    // The matrix keeps its full size in every case, and its values sit at the upper bound, so any
    // column painted by mistake would show white on black.
    const std::vector<double> white(kFrames * kBins, 0.0);
    for (const Case& c : cases) {
        panel->SetFreqAxis(c.rate, c.lowHz, c.highHz);
        panel->SetVoiceprintData(white.data(), c.frames, c.bins, c.rate, c.shift, c.lowHz,
                                 c.highHz, -100, 0);
        const wxImage image = Canvas();
        // The rows near the top and bottom are left out because labels may stand there, and the
        // columns before 9 because of the ticks.
        for (int y = 20; y < kH - 20; ++y)
            for (int x = 9; x < kW - 3; ++x)
                ASSERT_EQ(PixelAt(image, x, y), kBlack) << c.what << ": " << x << ", " << y;
    }
}

} // namespace
} // namespace display_test
