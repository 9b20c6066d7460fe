// The scales of the voiceprint panel: the frequency ticks at the left edge
// over a dark plot area, and the pitch ticks at the right edge.
#include <vector>

#include "image_check.h"
#include "panel_fixture.h"

namespace display_test {
namespace {

using namespace koevra_test;

using AxisTest = PanelTest;

// The row of frequency f on a scale from lo to hi over a panel h high.
int TickRow(int f, int lo, int hi, int h)
{
    return h - (f - lo) * (h - 4) / (hi - lo) - 2;
}

// Every tick of a scale, as the rows of its short and its long ticks.
struct Ticks
{
    std::vector<int> minor;
    std::vector<int> major;
};

Ticks TicksOf(int lo, int hi, int step, int h)
{
    Ticks ticks;
    for (int f = 0; f < hi; f += step)
        if (f >= lo)
            ticks.minor.push_back(TickRow(f, lo, hi, h));
    for (int f = 0; f < hi; f += 5000)
        if (f >= lo)
            ticks.major.push_back(TickRow(f, lo, hi, h));
    return ticks;
}

// The panel after the frequency axis alone: white bitmap, black plot area,
// white left and bottom axis lines and white ticks.
wxImage AxisPicture(int w, int h, const Ticks& ticks)
{
    wxImage image = FilledImage(w, h, kWhite);
    FillRect(image, 2, 2, w - 4, h - 4, kBlack);
    FillRect(image, 2, 2, 1, h - 3, kWhite);
    FillRect(image, 2, h - 2, w - 3, 1, kWhite);
    for (const int y : ticks.minor)
        FillRect(image, 2, y, 5, 1, kWhite);
    for (const int y : ticks.major)
        FillRect(image, 2, y, 7, 1, kWhite);
    return image;
}

// The picture `scale` times larger, every pixel a block of scale x scale.
wxImage Enlarged(const wxImage& image, int scale)
{
    return image.Scale(scale * image.GetWidth(), scale * image.GetHeight(),
                       wxIMAGE_QUALITY_NEAREST);
}

// The scales at which a picture is taken out of the panel.
constexpr int kPictureScales[] = {1, 2, 4};

TEST_F(AxisTest, FrequencyTicksSitOnTheirRows)
{
    Resize(204, 104);
    // 0 ... 8000 Hz: a tick every 1000 Hz up to 7000, long ones at 0 and 5000.
    const Ticks upTo8000 = TicksOf(0, 8000, 1000, 104);
    EXPECT_EQ(upTo8000.minor, (std::vector<int>{102, 90, 77, 65, 52, 40, 27, 15}));
    EXPECT_EQ(upTo8000.major, (std::vector<int>{102, 40}));
    // 0 ... 1000 Hz: a tick every 100 Hz up to 900.
    const Ticks upTo1000 = TicksOf(0, 1000, 100, 104);
    EXPECT_EQ(upTo1000.minor, (std::vector<int>{102, 92, 82, 72, 62, 52, 42, 32, 22, 12}));
    EXPECT_EQ(upTo1000.major, (std::vector<int>{102}));

    struct Case
    {
        int rate;
        int lowHz;
        int highHz;
        Ticks ticks;
    };
    const Case cases[] = {
        {16000, 0, 8000, upTo8000},
        {16000, 0, 1000, upTo1000},
        {16000, 0, 10000, upTo8000}, // the scale ends at Nyquist
        {44100, 0, 1001, TicksOf(0, 1001, 1000, 104)},
        {44100, 2500, 7000, TicksOf(2500, 7000, 1000, 104)},
        {44100, 0, 22050, TicksOf(0, 22050, 1000, 104)},
    };
    for (const Case& c : cases) {
        panel->SetFreqAxis(c.rate, c.lowHz, c.highHz);
        EXPECT_TRUE(SameImage(Canvas(), AxisPicture(204, 104, c.ticks)))
            << c.lowHz << " ... " << c.highHz << " Hz at " << c.rate;
    }
}

// A larger picture is the panel's own with every pixel a block: the ends of
// the axis lines and of the ticks and the corners of the plot area stand
// whole, square as at scale 1.
TEST_F(AxisTest, ThePictureAtEachScaleHasWholeLineEndsAndCorners)
{
    Resize(204, 104);
    struct Case
    {
        int lowHz;
        int highHz;
        int step;
    };
    for (const Case& c : {Case{0, 8000, 1000}, Case{0, 1000, 100}, Case{2500, 7000, 1000}}) {
        panel->SetFreqAxis(16000, c.lowHz, c.highHz);
        const wxImage logical = AxisPicture(204, 104, TicksOf(c.lowHz, c.highHz, c.step, 104));
        for (const int scale : kPictureScales)
            EXPECT_TRUE(SameImage(panel->RenderVoiceprint(scale).ConvertToImage(),
                                  Enlarged(logical, scale)))
                << c.lowHz << " ... " << c.highHz << " Hz at scale " << scale;
    }
}

TEST_F(AxisTest, BoundsWithoutARangeGetAxisLinesButNoTicks)
{
    Resize(204, 104);
    // The lower bound above Nyquist: after clipping nothing is left to scale.
    panel->SetFreqAxis(16000, 9000, 10000);
    EXPECT_TRUE(SameImage(Canvas(), AxisPicture(204, 104, Ticks{})));
    panel->SetFreqAxis(0, 0, 8000);
    EXPECT_TRUE(SameImage(Canvas(), AxisPicture(204, 104, Ticks{})));
}

// A panel tall enough for every pitch tick to stand clear of the pitch labels.
constexpr int kW = 404;
constexpr int kH = 304;

class PitchAxisTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        Resize(kW, kH);
    }

    // A black voiceprint with a track without pitch: only the labels, the
    // legend and the pitch scale appear.
    void ShowScale(int rate, double topHz, double bottomHz)
    {
        panel->SetFreqAxis(rate, 0, 8000);
        panel->SetVoiceprintData(m_black.data(), 20, 100, rate, 10, 0, 8000, -100, 0);
        panel->SetPitchData(m_noPitch.data(), 20, topHz, bottomHz, nullptr, nullptr, nullptr);
    }

private:
    std::vector<double> m_black = std::vector<double>(20 * 100, -150.0);
    std::vector<double> m_noPitch = std::vector<double>(20, 0.0);
};

// The columns at the right edge that the pitch ticks reach into.
constexpr int kScaleStrip = 10;
// The rows of the plot clear of the labels and the legend.
constexpr int kClearTop = 32;
constexpr int kClearBottom = kH - 20;

// The pixel (x, y) of the strip at the right edge: the coral tick of its row
// where there is one, else the black plot, the white margin right of it and
// the white bottom axis row.
Rgb PitchScalePixel(const Ticks& ticks, int x, int y)
{
    int length = 0;
    for (const int t : ticks.minor)
        if (t == y)
            length = 5;
    for (const int t : ticks.major)
        if (t == y)
            length = 7;
    Rgb expected = x >= kW - 2 || y == kH - 2 ? kWhite : kBlack;
    if (x <= kW - 2 && x > kW - 2 - length)
        expected = kCoral;
    if (x == kW - 1)
        expected = kWhite;
    return expected;
}

struct PitchScaleCase
{
    int rate;
    double topHz;
    double bottomHz;
    Ticks ticks;
};

TEST_F(PitchAxisTest, PitchTicksStandAtTheRightEdgeInCoral)
{
    using Case = PitchScaleCase;
    const Case cases[] = {
        // As the pitch extraction shows it: every 100 Hz up to 700, a long tick at 0.
        {16000, 800, 0, TicksOf(0, 800, 100, kH)},
        // Unlike the frequency axis, a range of 1000 Hz already ticks every 1000 Hz.
        {16000, 1000, 0, TicksOf(0, 1000, 1000, kH)},
        {1200, 800, 0, TicksOf(0, 600, 100, kH)},
        {16000, 800, 100, TicksOf(100, 800, 100, kH)},
    };
    ASSERT_EQ(cases[0].ticks.minor.size(), 8u);
    ASSERT_EQ(cases[1].ticks.minor, (std::vector<int>{kH - 2}));

    for (const Case& c : cases) {
        ShowScale(c.rate, c.topHz, c.bottomHz);
        const wxImage image = Canvas();
        // The rows clear of the labels and the legend, and the bottom axis row.
        std::vector<int> rows;
        for (int y = kClearTop; y < kClearBottom; ++y)
            rows.push_back(y);
        rows.push_back(kH - 2);
        for (const int y : rows) {
            for (int x = kW - kScaleStrip; x < kW; ++x) {
                ASSERT_EQ(PixelAt(image, x, y), PitchScalePixel(c.ticks, x, y))
                    << c.bottomHz << " ... " << c.topHz << " Hz: " << x << ", " << y;
            }
        }
    }
}

// In a larger picture every pixel of the strip is a whole block: the ends
// of the pitch ticks are square, as at scale 1.
TEST_F(PitchAxisTest, PitchTicksStandWholeInALargerPicture)
{
    using Case = PitchScaleCase;
    const Case cases[] = {
        {16000, 800, 0, TicksOf(0, 800, 100, kH)},
        {16000, 1000, 0, TicksOf(0, 1000, 1000, kH)},
    };
    for (const Case& c : cases) {
        ShowScale(c.rate, c.topHz, c.bottomHz);
        wxImage logical = FilledImage(kW, kH, kWhite);
        for (int y = 0; y < kH; ++y)
            for (int x = kW - kScaleStrip; x < kW; ++x) {
                const Rgb pixel = PitchScalePixel(c.ticks, x, y);
                logical.SetRGB(x, y, pixel.r, pixel.g, pixel.b);
            }
        for (const int s : kPictureScales) {
            const wxImage picture = panel->RenderVoiceprint(s).ConvertToImage();
            const wxImage expected = Enlarged(logical, s);
            const int left = s * (kW - kScaleStrip);
            EXPECT_TRUE(SameRegion(picture, expected,
                                   wxRect(left, s * kClearTop, s * kScaleStrip,
                                          s * (kClearBottom - kClearTop))))
                << c.bottomHz << " ... " << c.topHz << " Hz at scale " << s;
            EXPECT_TRUE(SameRegion(picture, expected,
                                   wxRect(left, s * (kH - 2), s * kScaleStrip, s)))
                << c.bottomHz << " ... " << c.topHz << " Hz at scale " << s << ", bottom row";
        }
    }
}

} // namespace
} // namespace display_test
