// The panels on a display of scale 2 (the program runs with GDK_SCALE=2): the
// bitmap has twice the pixels of the panel's logical size, everything stands
// at twice its logical place, lines are twice as wide, and the voiceprint has
// a value of its own for every device pixel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "image_check.h"
#include "panel_fixture.h"
#include "plot/canvas_dc.h"
#include "small_voiceprint_panel.h"

namespace display_test {
namespace {

using namespace koevra_test;

constexpr int kScale = 2;

class ScaledPanelTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        ASSERT_EQ(panel->GetContentScaleFactor(), kScale) << "the display is not at scale 2";
        Resize(kW, kH);
    }
};

// The logical picture as a display of scale 2 shows it: every pixel a block
// of 2 x 2.
wxImage Doubled(const wxImage& image)
{
    return image.Scale(kScale * image.GetWidth(), kScale * image.GetHeight(),
                       wxIMAGE_QUALITY_NEAREST);
}

// How many of the 2 x 2 blocks in a rectangle of logical pixels hold more
// than one colour.
int MixedBlocks(const wxImage& image, const wxRect& logical)
{
    int mixed = 0;
    for (int y = logical.GetTop(); y <= logical.GetBottom(); ++y)
        for (int x = logical.GetLeft(); x <= logical.GetRight(); ++x) {
            const Rgb first = PixelAt(image, kScale * x, kScale * y);
            mixed += PixelAt(image, kScale * x + 1, kScale * y) != first ||
                     PixelAt(image, kScale * x, kScale * y + 1) != first ||
                     PixelAt(image, kScale * x + 1, kScale * y + 1) != first;
        }
    return mixed;
}

TEST_F(ScaledPanelTest, TheBitmapHasTheDisplaysPixelsAndThePanelsLogicalSize)
{
    panel->ClearCanvas();
    const wxBitmap* bitmap = panel->GetCanvasBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetScaleFactor(), kScale);
    EXPECT_EQ(bitmap->GetLogicalSize(), wxSize(kW, kH));
    EXPECT_EQ(Canvas().GetSize(), wxSize(kScale * kW, kScale * kH));
    EXPECT_EQ(panel->m_canvasWidth, kW);
    EXPECT_FALSE(panel->IsBitmapStale());

    Resize(kW + 10, kH);
    EXPECT_TRUE(panel->IsBitmapStale());
    EXPECT_TRUE(panel->AdjustBitmapSize());
    EXPECT_FALSE(panel->IsBitmapStale());
    EXPECT_EQ(panel->GetCanvasBitmap()->GetScaleFactor(), kScale);
    EXPECT_EQ(Canvas().GetSize(), wxSize(kScale * (kW + 10), kScale * kH));
}

// The row of frequency f on a scale from lo to hi over a panel h high.
int TickRow(int f, int lo, int hi, int h)
{
    return h - (f - lo) * (h - 4) / (hi - lo) - 2;
}

// The logical picture of the frequency axis: white bitmap, black plot area,
// white axis lines, short ticks every `step` hertz and long ones every 5000.
wxImage AxisPicture(int lo, int hi, int step)
{
    wxImage image = FilledImage(kW, kH, kWhite);
    FillRect(image, 2, 2, kW - 4, kH - 4, kBlack);
    FillRect(image, 2, 2, 1, kH - 3, kWhite);
    FillRect(image, 2, kH - 2, kW - 3, 1, kWhite);
    for (int f = 0; f < hi; f += step)
        if (f >= lo)
            FillRect(image, 2, TickRow(f, lo, hi, kH), f % 5000 == 0 ? 7 : 5, 1, kWhite);
    return image;
}

TEST_F(ScaledPanelTest, PlotAreaAxisAndTicksStandAtTwiceTheirLogicalPlaces)
{
    struct Case
    {
        int lowHz;
        int highHz;
        int step;
    };
    for (const Case& c : {Case{0, 8000, 1000}, Case{0, 1000, 100}, Case{2500, 7000, 1000}}) {
        panel->SetFreqAxis(kRate, c.lowHz, c.highHz);
        EXPECT_TRUE(SameImage(Canvas(), Doubled(AxisPicture(c.lowHz, c.highHz, c.step))))
            << c.lowHz << " ... " << c.highHz << " Hz";
    }
}

TEST_F(ScaledPanelTest, TheWaveformsFrameAndBarsAreTwoDevicePixelsWide)
{
    // Ten samples a column: one bar per column, from the lowest sample of its
    // group to the highest, the waveform's frame around the plot.
    std::vector<double> wave(10 * (kW - 4));
    for (size_t i = 0; i < wave.size(); ++i)
        wave[i] = static_cast<double>((i * 13) % 61) - 30;
    panel->SetWaveData(wave.data(), static_cast<int>(wave.size()), 40, -40);
    const wxImage image = Canvas();
    EXPECT_EQ(MixedBlocks(image, wxRect(0, 0, kW, kH)), 0)
        << "a picture of lines alone is made of whole logical pixels";
    const wxImage logical = image.Scale(kW, kH, wxIMAGE_QUALITY_NEAREST);
    EXPECT_TRUE(SameImage(image, Doubled(logical)));
    wxImage frame = FilledImage(kW, kH, kWhite);
    OutlineRect(frame, 2, 2, kW - 4, kH - 4, kBlack);
    const wxRect edges[] = {wxRect(0, 0, kW, 3), wxRect(0, 0, 3, kH), wxRect(0, kH - 3, kW, 3),
                            wxRect(kW - 3, 0, 3, kH)};
    for (const wxRect& edge : edges)
        EXPECT_TRUE(SameRegion(logical, frame, edge)) << edge.x << ", " << edge.y;
    int black = 0;
    for (int x = 3; x < kW - 3; ++x)
        black += PixelAt(logical, x, kH / 2) == kBlack;
    EXPECT_GT(black, kW / 2) << "the bars cross the middle row";
}

// The level of a voiceprint pixel as its definition gives it: the matrix
// interpolated bilinearly at a fractional frame and bin, each held to the
// last one, scaled between the power bounds.
int ExpectedLevel(const std::vector<double>& matrix, double frame, double bin, double lowDb,
                  double highDb)
{
    const auto at = [&](int f, int k) {
        return matrix[static_cast<size_t>(std::min(f, kFrames - 1)) * kBins +
                      std::min(k, kBins - 1)];
    };
    const int f = static_cast<int>(frame);
    const int k = static_cast<int>(bin);
    const double a = frame - f;
    const double b = bin - k;
    const double v = (1 - a) * ((1 - b) * at(f, k) + b * at(f, k + 1)) +
                     a * ((1 - b) * at(f + 1, k) + b * at(f + 1, k + 1));
    const double level = (v - lowDb) * 255 / (highDb - lowDb);
    return std::clamp(static_cast<int>(level), 0, 255);
}

TEST_F(ScaledPanelTest, TheVoiceprintHasAValueForEveryDevicePixel)
{
    // Neighbouring frames and bins far apart, so the values between them
    // differ from both.
    std::vector<double> matrix;
    for (int f = 0; f < kFrames; ++f)
        for (int k = 0; k < kBins; ++k)
            matrix.push_back(-100.0 + 100.0 * ((f * 7 + k * 13) % 17) / 16);
    const int lowHz = 1000;
    const int highHz = 3000;
    panel->SetFreqAxis(kRate, lowHz, highHz);
    panel->SetVoiceprintData(matrix.data(), kFrames, kBins, kRate, kShift, lowHz, highHz, -100, 0);
    const wxImage image = Canvas();

    // Device column i of the image samples frame i * F / (2 * width); device
    // row j above its bottom samples the frequency j * band / (2 * ph) above
    // the lower bound. The image covers logical rows 3 ... 2 + ph.
    const int columns = kScale * kDrawWidth;
    const int rows = kScale * kPh;
    const int bottom = kScale * (kH - 1) - 1;
    const double hzPerBin = kRate / 2.0 / kBins;
    int wrong = 0;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            const double frame = i * static_cast<double>(kFrames) / columns;
            const double bin = (lowHz + j * static_cast<double>(highHz - lowHz) / rows) / hzPerBin;
            const int expected = ExpectedLevel(matrix, frame, bin, -100, 0);
            const int actual = PixelAt(image, kScale * kLeft + i, bottom - j).g;
            if (std::abs(actual - expected) > 1 && ++wrong <= 10)
                ADD_FAILURE() << "device pixel " << i << ", " << j << ": " << actual
                              << " instead of " << expected;
        }
    EXPECT_EQ(wrong, 0);
    // A doubled logical picture would have every block of one colour.
    const int blocks = kDrawWidth * (kPh - 20);
    EXPECT_GT(MixedBlocks(image, wxRect(kLeft, 20, kDrawWidth, kPh - 20)), blocks / 2);
}

TEST_F(ScaledPanelTest, TheVoiceprintStandsBetweenBlackMarginsAtTwiceItsPlace)
{
    const std::vector<double> white(kFrames * kBins, 0.0);
    panel->SetFreqAxis(kRate, 0, 8000);
    panel->SetVoiceprintData(white.data(), kFrames, kBins, kRate, kShift, 0, 8000, -100, 0);
    const wxImage image = Canvas();
    // A middle row, clear of the labels; the ticks end at logical column 8.
    const int y = kScale * (kH / 2 + 3);
    for (int x = kScale * 9; x < kScale * (kW - 2); ++x) {
        const bool inside = x >= kScale * kLeft && x < kScale * (kLeft + kDrawWidth);
        ASSERT_EQ(PixelAt(image, x, y), inside ? kWhite : kBlack) << "device column " << x;
    }
    // From the row below the plot's top edge to its bottom edge.
    const int x = kScale * (kLeft + 10);
    for (int row = kScale * 2; row < kScale * (kH - 1); ++row)
        ASSERT_EQ(PixelAt(image, x, row), row >= kScale * 3 ? kWhite : kBlack)
            << "device row " << row;
}

TEST_F(ScaledPanelTest, TheLabelsAreWrittenAtTheDisplaysResolution)
{
    const std::vector<double> black(kFrames * kBins, -150.0);
    panel->SetFreqAxis(kRate, 0, 8000);
    panel->SetVoiceprintData(black.data(), kFrames, kBins, kRate, kShift, 0, 8000, -100, 0);
    const wxImage image = Canvas();
    // The same text, drawn on a scaled bitmap of the plot's colour.
    wxBitmap text;
    text.CreateWithDIPSize(wxSize(kW, kH), kScale);
    {
        CanvasDC dc(text);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        UseLabelFont(dc, kWhite);
        dc.DrawText("8000Hz", 2 + 5, 2);
    }
    const wxRect label(kScale * 10, kScale * 3, kScale * 35, kScale * 10);
    EXPECT_TRUE(SameRegion(image, text.ConvertToImage(), label));
    EXPECT_GT(MixedBlocks(image, wxRect(10, 3, 35, 10)), 10)
        << "the letters have edges finer than a logical pixel";
}

// The picture taken out of the panel is drawn by the panel's own drawing: at
// the display's scale it is the bitmap the panel shows, at scale 1 the
// picture a display of scale 1 shows, with the overlay in both.
TEST_F(ScaledPanelTest, ThePictureAtEachScaleIsThePanelAtThatScale)
{
    std::vector<double> matrix;
    for (int f = 0; f < kFrames; ++f)
        for (int k = 0; k < kBins; ++k)
            matrix.push_back(-100.0 + 100.0 * ((f * 7 + k * 13) % 17) / 16);
    std::vector<double> pitch(kFrames);
    for (int f = 0; f < kFrames; ++f)
        pitch[f] = 150.0 + 10 * f;
    const std::vector<double> power(kFrames, 0.5);
    panel->SetFreqAxis(kRate, 0, 8000);
    panel->SetVoiceprintData(matrix.data(), kFrames, kBins, kRate, kShift, 0, 8000, -100, 0);
    panel->SetPitchData(pitch.data(), kFrames, 800, 0, power.data(), power.data(), power.data());
    const wxImage shown = Canvas();

    const wxBitmap atDisplayScale = panel->RenderVoiceprint(kScale);
    EXPECT_EQ(atDisplayScale.GetScaleFactor(), kScale);
    EXPECT_TRUE(SameImage(atDisplayScale.ConvertToImage(), shown));

    const wxImage atOne = panel->RenderVoiceprint(1).ConvertToImage();
    ASSERT_EQ(atOne.GetSize(), wxSize(kW, kH));
    EXPECT_FALSE(SameImage(Doubled(atOne), shown)) << "the panel shows more than a doubled picture";
    // The axis strip, left of the labels, is made of whole logical pixels
    // at either scale.
    EXPECT_TRUE(SameRegion(Doubled(atOne), shown, wxRect(0, 0, kScale * 7, kScale * kH)));
    // Drawing them changed nothing the panel shows.
    EXPECT_TRUE(SameImage(Canvas(), shown));
}

class ScaledMarksTest : public ScaledPanelTest
{
protected:
    void SetUp() override
    {
        ScaledPanelTest::SetUp();
        m_wave.resize(10 * (kW - 4));
        for (size_t i = 0; i < m_wave.size(); ++i)
            m_wave[i] = static_cast<double>((i * 13) % 61) - 30;
        panel->SetWaveData(m_wave.data(), static_cast<int>(m_wave.size()), 40, -40);
    }

    std::vector<double> m_wave;
};

// The image with logical columns x ... x + width - 1 changed as `paint` says.
template <typename Paint>
wxImage WithColumns(wxImage image, int x, int width, Paint paint)
{
    for (int c = kScale * x; c < kScale * (x + width); ++c)
        for (int y = 0; y < image.GetHeight(); ++y) {
            const Rgb painted = paint(PixelAt(image, c, y));
            image.SetRGB(c, y, painted.r, painted.g, painted.b);
        }
    return image;
}

wxImage Marked(const wxImage& image, int x, int width)
{
    return WithColumns(image, x, width, [](Rgb c) { return c == kWhite ? Grey(192) : c; });
}

wxImage Lined(const wxImage& image, int x)
{
    return WithColumns(image, x, 1, [](Rgb) { return kBlack; });
}

TEST_F(ScaledMarksTest, AMarkCoversItsColumnsDevicePixelsAndLeavesNoTrace)
{
    const wxImage plain = Canvas();
    panel->MarkSelection(50, 30);
    EXPECT_TRUE(SameImage(Canvas(), Marked(plain, 50, 30)));
    EXPECT_EQ(panel->m_markX, 50);
    EXPECT_EQ(panel->m_markWidth, 30);
    panel->MarkSelection(100, 7);
    EXPECT_TRUE(SameImage(Canvas(), Marked(plain, 100, 7)));
    panel->ClearSelectionMark();
    EXPECT_TRUE(SameImage(Canvas(), plain));
    EXPECT_EQ(panel->GetCanvasBitmap()->GetScaleFactor(), kScale);
}

TEST_F(ScaledMarksTest, ThePlayLineIsALogicalColumnWideAndLeavesNoTrace)
{
    const wxImage plain = Canvas();
    panel->MarkSelection(40, 60);
    const wxImage marked = Canvas();
    for (const int x : {30, 45, 99, 100, kW - 1}) {
        panel->DrawPlayLine(x);
        EXPECT_TRUE(SameImage(Canvas(), Lined(marked, x))) << x;
        EXPECT_EQ(panel->m_lineX, x);
    }
    panel->ClearPlayLine();
    EXPECT_TRUE(SameImage(Canvas(), marked));
    panel->ClearSelectionMark();
    EXPECT_TRUE(SameImage(Canvas(), plain));
    EXPECT_EQ(panel->GetCanvasBitmap()->GetScaleFactor(), kScale);
    EXPECT_EQ(panel->GetCanvasBitmap()->GetLogicalSize(), wxSize(kW, kH));
}

} // namespace
} // namespace display_test
