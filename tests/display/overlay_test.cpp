// The pitch and power overlay: its colours, where the pitch track breaks,
// one segment per frame pair or one bar per group of frames, and the legend.
#include <algorithm>
#include <functional>
#include <vector>

#include "canvas_style.h"
#include "image_check.h"
#include "panel_fixture.h"

namespace display_test {
namespace {

using namespace koevra_test;

// A 404 x 204 panel, a plot of 400 x 200 at (2, 2). With 20 frames of shift
// 10 and 100 bins the voiceprint is 200 columns wide, from column 102.
constexpr int kW = 404;
constexpr int kH = 204;
constexpr int kPw = kW - 4;
constexpr int kPh = kH - 4;
constexpr int kDrawWidth = 200;
constexpr int kXoff = 100;
constexpr double kTop = 800;

// The overlay's curves; empty ones are left out.
struct Track
{
    std::vector<double> pitch;
    std::vector<double> onPitch;
    std::vector<double> total;
    std::vector<double> harmonics;
};

const double* DataOf(const std::vector<double>& v)
{
    return v.empty() ? nullptr : v.data();
}

class OverlayTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        Resize(kW, kH);
    }

    // A black voiceprint with the track laid over it; count frames of it.
    void Show(const Track& t, int count)
    {
        panel->SetFreqAxis(16000, 0, 8000);
        panel->SetVoiceprintData(m_black.data(), 20, 100, 16000, 10, 0, 8000, -100, 0);
        panel->SetPitchData(DataOf(t.pitch), count, kTop, 0, DataOf(t.onPitch), DataOf(t.total),
                            DataOf(t.harmonics));
    }

    // What the panel shows of the track without any of its curves: the
    // labels, the legend and the pitch scale.
    wxImage WithoutCurves(const Track& t)
    {
        Show(t, 0);
        return Canvas();
    }

private:
    std::vector<double> m_black = std::vector<double>(20 * 100, -150.0);
};

// Column of frame i of n, and the rows of a pitch and of a power value.
int X(int i, int n)
{
    const double pointsPerPixel = static_cast<double>(n) / kDrawWidth;
    return static_cast<int>(2 + i / pointsPerPixel) + kXoff;
}

int PitchY(double p)
{
    const double pitchPerPixel = (kTop - 0) / kPh;
    return static_cast<int>(2 + kPh - (p - 0) / pitchPerPixel);
}

int PowerY(double v)
{
    return static_cast<int>(2 + kPh - v * kPh);
}

wxPen PenOf(Rgb c, int width)
{
    return wxPen(wxColour(c.r, c.g, c.b), width, wxPENSTYLE_SOLID);
}

// The curves of a track of fewer than four frames a pixel, drawn as the
// overlay draws them: per frame pair the total power, and where the pitch
// joins, the power on the harmonics, the power at the pitch and the pitch.
wxImage WithSegments(const wxImage& base, const Track& t,
                     const std::function<bool(double, double)>& joins)
{
    const int n = static_cast<int>(t.pitch.size());
    return DrawnOver(base, [&](wxDC& dc) {
        for (int i = 0; i + 1 < n; ++i) {
            const auto line = [&](Rgb colour, int width, const std::vector<double>& v,
                                  int (*row)(double)) {
                dc.SetPen(PenOf(colour, width));
                dc.DrawLine(X(i, n), row(v[i]), X(i + 1, n), row(v[i + 1]));
            };
            if (!t.total.empty())
                line(kMidnightBlue, 1, t.total, PowerY);
            if (!joins(t.pitch[i], t.pitch[i + 1]))
                continue;
            if (!t.harmonics.empty())
                line(kDarkGreen, 3, t.harmonics, PowerY);
            if (!t.onPitch.empty())
                line(kSpringGreen, 3, t.onPitch, PowerY);
            line(kCoral, 3, t.pitch, PitchY);
        }
    });
}

bool Never(double, double)
{
    return false;
}

TEST(OverlayColours, TheNamedColoursComeFromTheToolkitsDatabase)
{
    struct Case
    {
        const char* name;
        Rgb rgb;
    };
    const Case cases[] = {{"CORAL", kCoral},           {"SPRING GREEN", kSpringGreen},
                          {"DARK GREEN", kDarkGreen},  {"MIDNIGHT BLUE", kMidnightBlue},
                          {"white", kWhite},           {"WHITE", kWhite}};
    for (const Case& c : cases) {
        const wxColour colour = NamedColour(c.name);
        EXPECT_EQ((Rgb{colour.Red(), colour.Green(), colour.Blue()}), c.rgb) << c.name;
    }
}

TEST_F(OverlayTest, ThePitchBreaksWhereNeighboursDifferByAFactorOf17)
{
    struct Case
    {
        double p0;
        double p1;
        bool joined;
    };
    const Case cases[] = {{100, 170, false}, {100, 169, true}, {170, 100, false}, {169, 100, true},
                          {5, 8, true},      {4.99, 5, false}, {0, 150, false},   {150, 0, false}};
    for (const Case& c : cases) {
        const Track track{{c.p0, c.p1}, {}, {}, {}};
        const wxImage base = WithoutCurves(track);
        Show(track, 2);
        const auto joins = [&](double, double) { return c.joined; };
        EXPECT_TRUE(SameImage(Canvas(), WithSegments(base, track, joins)))
            << c.p0 << " -> " << c.p1;
        int coral = 0;
        const wxImage image = Canvas();
        for (int x = X(0, 2) - 2; x <= X(1, 2) + 2; ++x)
            for (int y = 3; y < kH - 2; ++y)
                coral += PixelAt(image, x, y) == kCoral;
        EXPECT_EQ(coral > 0, c.joined) << c.p0 << " -> " << c.p1;
    }
}

Track VariedTrack(int n)
{
    Track t;
    for (int i = 0; i < n; ++i) {
        const double pitches[] = {120, 128, 140, 0, 0, 150, 300, 296, 160, 172};
        t.pitch.push_back(pitches[i % 10]);
        t.onPitch.push_back(0.5 + (i % 5) / 8.0);
        t.total.push_back(0.125 + (i % 3) / 16.0);
        t.harmonics.push_back(0.25 + (i % 4) / 8.0);
    }
    return t;
}

TEST_F(OverlayTest, FewFramesPerPixelDrawOneSegmentPerFramePair)
{
    const Track track = VariedTrack(50);
    const wxImage base = WithoutCurves(track);
    Show(track, 50);
    const auto joins = [](double p0, double p1) {
        const double lower = std::min(p0, p1);
        return p0 >= 5 && p1 >= 5 && p0 < 1.7 * lower && p1 < 1.7 * lower;
    };
    EXPECT_TRUE(SameImage(Canvas(), WithSegments(base, track, joins)));
}

// One column past the last one a label text colours when written at x = 0.
int InkEnd(const wxString& text)
{
    const wxImage alone = DrawnOver(FilledImage(300, 40, kBlack), [&](wxDC& dc) {
        UseLabelFont(dc, kWhite);
        dc.DrawText(text, 0, 0);
    });
    int end = 0;
    for (int x = 0; x < alone.GetWidth(); ++x)
        for (int y = 0; y < alone.GetHeight(); ++y)
            if (!(PixelAt(alone, x, y) == kBlack))
                end = x + 1;
    return end;
}

TEST_F(OverlayTest, ATrackWithoutPitchDrawsOnlyTheTotalPowerAndTheWholeLegend)
{
    Track track = VariedTrack(50);
    std::fill(track.pitch.begin(), track.pitch.end(), 0.0);
    const wxImage base = WithoutCurves(track);
    Show(track, 50);
    const wxImage image = Canvas();
    EXPECT_TRUE(SameImage(image, WithSegments(base, track, Never)));

    // The curves end at the voiceprint's last column; the legend, moved
    // left as it may be, starts right of them.
    const int legendLeft = kXoff + kDrawWidth + 4;
    for (int y = 3; y < kH - 2; ++y)
        for (int x = 3; x < legendLeft; ++x)
            for (const Rgb c : {kCoral, kSpringGreen, kDarkGreen})
                ASSERT_NE(PixelAt(image, x, y), c) << x << ", " << y;
    int blue = 0;
    for (int y = 3; y < kH - 2; ++y)
        for (int x = 3; x < legendLeft; ++x)
            blue += PixelAt(image, x, y) == kMidnightBlue;
    EXPECT_GT(blue, kDrawWidth);

    // The legend, written out on black: each line where it is meant to start,
    // or moved left just far enough to end inside the plot (before column
    // kW - 2); then the scale's ticks of 500, 600 and 700 Hz beside it.
    const int r = kPw - 2;
    const wxImage legend = DrawnOver(FilledImage(kW, kH, kBlack), [&](wxDC& dc) {
        const auto put = [&dc](const wxString& text, int x, int y) {
            dc.DrawText(text, std::min(x, kW - 2 - InkEnd(text)), y);
        };
        UseLabelFont(dc, kCoral);
        put("800Hz", r - 30, 2);
        put("- Pitch", r - 35, 2 + 15);
        UseLabelFont(dc, kSpringGreen);
        put("- Power", r - 35, 2 + 25);
        put(" on Pitch", r - 40, 2 + 35);
        UseLabelFont(dc, kDarkGreen);
        put("- Power", r - 35, 2 + 45);
        put(" on Harmonics", r - 65, 2 + 55);
        UseLabelFont(dc, kMidnightBlue);
        put("- Power", r - 35, 2 + 65);
        dc.SetPen(PenOf(kCoral, 1));
        for (const int f : {500, 600, 700}) {
            const int y = kH - f * (kH - 4) / 800 - 2;
            dc.DrawLine(kW - 2, y, kW - 6, y);
        }
    });
    EXPECT_TRUE(SameRegion(image, legend, wxRect(wxPoint(r - 90, 2), wxPoint(kW - 3, 82))));
}

// With the toolkit's font a legend line is wider than the room its place
// leaves before the plot's right edge: it ends just inside, whole.
TEST_F(OverlayTest, EveryLegendLineEndsInsideThePlot)
{
    Show(VariedTrack(50), 50);
    const wxImage image = Canvas();
    // Nothing but the scale's coral ticks right of the plot, and the last
    // columns inside it hold some of the legend's letters.
    int lettersAtTheEdge = 0;
    for (int y = 2; y < 82; ++y) {
        for (int x = kW - 2; x < kW; ++x) {
            const Rgb c = PixelAt(image, x, y);
            ASSERT_TRUE(c == kWhite || c == kCoral) << x << ", " << y;
        }
        for (int x = kW - 5; x < kW - 2; ++x)
            lettersAtTheEdge += !(PixelAt(image, x, y) == kBlack || PixelAt(image, x, y) == kCoral);
    }
    EXPECT_GT(lettersAtTheEdge, 0) << "the font leaves room; the test shows nothing";
}

TEST_F(OverlayTest, TheLegendNamesOnlyTheCurvesGiven)
{
    const Track onlyPitch{std::vector<double>(50, 0.0), {}, {}, {}};
    Show(onlyPitch, 50);
    const wxImage image = Canvas();
    const int r = kPw - 2;
    // The rows of the power legend lines stay black.
    for (int y = 2 + 31; y < 2 + 80; ++y)
        for (int x = r - 65; x < kW - 10; ++x)
            ASSERT_EQ(PixelAt(image, x, y), kBlack) << x << ", " << y;
}

TEST_F(OverlayTest, ManyFramesPerPixelDrawOneBarPerGroup)
{
    // 1600 frames over 200 columns: groups of 8, group k drawn in column k + 101.
    const int n = 1600;
    Track t;
    for (int i = 0; i < n; ++i) {
        const int k = i / 8 + 1;
        const bool even = i % 2 == 0;
        double pitch = 0;            // odd groups: no pitch
        if (k % 8 == 0)
            pitch = 150;             // flat
        else if (k % 8 == 2)
            pitch = i % 8 == 3 ? 0 : 150; // a gap
        else if (k % 8 == 4)
            pitch = even ? 100 : 169;
        else if (k % 8 == 6)
            pitch = even ? 100 : 170;
        t.pitch.push_back(pitch);
        t.total.push_back(0.25 + (i % 8) / 100.0);
        t.harmonics.push_back(0.75 + (i % 8) / 100.0);
        t.onPitch.push_back(0.5 + (i % 8) / 100.0);
    }
    Show(t, n);
    const wxImage image = Canvas();
    const int totalLow = PowerY(0.25);
    const int totalMid = PowerY(0.285);
    for (int k = 1; k <= 199; ++k) {
        const int x = k + 101;
        switch (k % 8) {
        case 0: // flat: every curve a point at its minimum
            EXPECT_EQ(PixelAt(image, x, totalLow), kMidnightBlue) << k;
            EXPECT_NE(PixelAt(image, x, totalMid), kMidnightBlue) << k;
            EXPECT_EQ(PixelAt(image, x, PowerY(0.75)), kDarkGreen) << k;
            EXPECT_EQ(PixelAt(image, x, PowerY(0.5)), kSpringGreen) << k;
            EXPECT_EQ(PixelAt(image, x, PitchY(150)), kCoral) << k;
            break;
        case 4: // 100 ... 169 Hz: a plausible group, every curve a bar
            EXPECT_EQ(PixelAt(image, x, totalMid), kMidnightBlue) << k;
            EXPECT_EQ(PixelAt(image, x, PowerY(0.785)), kDarkGreen) << k;
            EXPECT_EQ(PixelAt(image, x, PowerY(0.535)), kSpringGreen) << k;
            for (int y = PitchY(169); y <= PitchY(100); ++y)
                EXPECT_EQ(PixelAt(image, x, y), kCoral) << k << ": row " << y;
            break;
        case 2: // a gap, and 100 ... 170 Hz: the total power alone
        case 6:
            EXPECT_EQ(PixelAt(image, x, totalMid), kMidnightBlue) << k;
            for (int y = 3; y < kH - 2; ++y)
                for (const Rgb c : {kCoral, kSpringGreen, kDarkGreen})
                    ASSERT_NE(PixelAt(image, x, y), c) << k << ": row " << y;
            break;
        default:
            break;
        }
    }
    // Frames 1592 ... 1599 would form group 200: the last frames are not drawn.
    for (int y = 3; y < kH - 2; ++y)
        EXPECT_NE(PixelAt(image, 200 + 101, y), kMidnightBlue) << y;
}

TEST_F(OverlayTest, DegenerateScalesDrawNothingAmiss)
{
    // Equal pitch bounds put the whole track on the middle row.
    panel->SetFreqAxis(16000, 0, 8000);
    const std::vector<double> black(20 * 100, -150.0);
    panel->SetVoiceprintData(black.data(), 20, 100, 16000, 10, 0, 8000, -100, 0);
    const std::vector<double> pitch(50, 150.0);
    panel->SetPitchData(pitch.data(), 50, 150, 150, nullptr, nullptr, nullptr);
    EXPECT_EQ(PixelAt(Canvas(), 200, 2 + kPh / 2), kCoral);

    // A voiceprint without a column leaves no room for a curve.
    panel->SetFreqAxis(16000, 0, 8000);
    const std::vector<double> oneFrame(1000, -150.0);
    panel->SetVoiceprintData(oneFrame.data(), 1, 1000, 16000, 1, 0, 8000, -100, 0);
    const wxImage before = Canvas();
    panel->SetPitchData(pitch.data(), 50, 800, 0, nullptr, nullptr, nullptr);
    const wxImage image = Canvas();
    for (int y = 3; y < kH - 2; ++y)
        for (int x = 3; x < 330; ++x)
            ASSERT_EQ(PixelAt(image, x, y), PixelAt(before, x, y)) << x << ", " << y;
}

} // namespace
} // namespace display_test
