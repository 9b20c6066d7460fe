// The pitch and power overlay over the voiceprint: the pitch track where it
// is plausible, the power curves, their legend and the pitch scale.
#include <algorithm>

#include "canvas_panel.h"
#include "canvas_style.h"
#include "plot/canvas_dc.h"
#include "plot/canvas_geometry.h"

namespace {

constexpr const char* kPitchColour = "CORAL";
constexpr const char* kOnPitchColour = "SPRING GREEN";
constexpr const char* kHarmonicsColour = "DARK GREEN";
constexpr const char* kTotalColour = "MIDNIGHT BLUE";

// Two pitch values belong to one stretch of the track when both are at least
// 5 Hz and neither is 1.7 times the smaller or more: a missing pitch or an
// octave jump breaks the curve.
bool PitchesJoin(double p0, double p1)
{
    const double smaller = std::min(p0, p1);
    return p0 >= 5 && p1 >= 5 && p0 / smaller < 1.7 && p1 / smaller < 1.7;
}

// The lowest and highest value of a curve over a group of frames.
struct Extent
{
    double low = 0;
    double high = 0;

    void Start(double v) { low = high = v; }
    void Fold(double v)
    {
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

// Draws the curves of the overlay: one segment per pair of neighbouring
// frames while the frames are at most three to a pixel, one vertical bar per
// group of frames once there are more.
class OverlayPainter
{
public:
    OverlayPainter(wxDC& dc, const myCanvasPanel& panel, int x0, int y0, int pw, int ph)
        : m_dc(dc), m_panel(panel), m_x0(x0), m_y0(y0), m_ph(ph), m_count(panel.m_pitchCount),
          m_drawWidth(
              VoiceprintDrawWidth(panel.m_vpFrames, panel.m_frameShift, panel.m_vpBins, pw)),
          m_xoff((pw - m_drawWidth) / 2)
    {
    }

    void Draw()
    {
        // Without columns of the voiceprint there is nowhere to put the frames.
        if (m_drawWidth <= 0 || m_count <= 0)
            return;
        const int group = m_count / m_drawWidth;
        if (group < 4)
            DrawSegments();
        else
            DrawGroups(group);
    }

private:
    int Column(double i) const { return TruncPixel(m_x0 + i * m_drawWidth / m_count) + m_xoff; }
    int PitchRow(double p) const
    {
        return TruncPixel(ScaleRow(p, m_panel.m_pitchBottom, m_panel.m_pitchTop, m_y0, m_ph));
    }
    int PowerRow(double v) const { return TruncPixel(m_y0 + m_ph - v * m_ph); }

    void Line(const char* colour, int width, int x1, int y1, int x2, int y2)
    {
        m_dc.SetPen(NamedPen(colour, width));
        const PixelStrokes strokes(m_dc);
        m_dc.DrawLine(x1, y1, x2, y2);
    }

    // A bar from the row of the lowest to that of the highest value, or a
    // point where the group's pitch is flat.
    void Bar(const char* colour, int width, int x, int yLow, int yHigh, bool flat)
    {
        if (flat) {
            m_dc.SetPen(NamedPen(colour, width));
            m_dc.DrawPoint(x, yLow);
        } else {
            Line(colour, width, x, yLow, x, yHigh);
        }
    }

    void DrawSegments()
    {
        const double* const pitch = m_panel.m_pitchHzData;
        const double* const total = m_panel.m_totalPowerData;
        const double* const harmonics = m_panel.m_powerOnHarmonicsData;
        const double* const onPitch = m_panel.m_powerOnPitchData;
        for (int i = 0; i + 1 < m_count; ++i) {
            const int xa = Column(i);
            const int xb = Column(i + 1);
            if (total)
                Line(kTotalColour, 1, xa, PowerRow(total[i]), xb, PowerRow(total[i + 1]));
            if (!PitchesJoin(pitch[i], pitch[i + 1]))
                continue;
            if (harmonics)
                Line(kHarmonicsColour, 3, xa, PowerRow(harmonics[i]), xb,
                     PowerRow(harmonics[i + 1]));
            if (onPitch)
                Line(kOnPitchColour, 3, xa, PowerRow(onPitch[i]), xb, PowerRow(onPitch[i + 1]));
            Line(kPitchColour, 3, xa, PitchRow(pitch[i]), xb, PitchRow(pitch[i + 1]));
        }
    }

    struct GroupExtents
    {
        Extent pitch;
        Extent total;
        Extent harmonics;
        Extent onPitch;
    };

    void DrawGroups(int group)
    {
        GroupExtents extents;
        const auto each = [&](int i, void (Extent::*step)(double)) {
            (extents.pitch.*step)(m_panel.m_pitchHzData[i]);
            if (m_panel.m_totalPowerData)
                (extents.total.*step)(m_panel.m_totalPowerData[i]);
            if (m_panel.m_powerOnHarmonicsData)
                (extents.harmonics.*step)(m_panel.m_powerOnHarmonicsData[i]);
            if (m_panel.m_powerOnPitchData)
                (extents.onPitch.*step)(m_panel.m_powerOnPitchData[i]);
        };
        // A group is drawn when the first frame of the next one comes along,
        // so the frames after the last whole group are not drawn.
        each(0, &Extent::Start);
        for (int i = 1; i + 1 < m_count; ++i) {
            if (i % group != 0) {
                each(i, &Extent::Fold);
                continue;
            }
            DrawGroup(Column(i - group / 2), extents);
            each(i, &Extent::Start);
        }
    }

    void DrawGroup(int x, const GroupExtents& e)
    {
        const int a = PitchRow(e.pitch.low);
        const int b = PitchRow(e.pitch.high);
        const bool flat = a == b;
        if (m_panel.m_totalPowerData)
            Bar(kTotalColour, 1, x, PowerRow(e.total.low), PowerRow(e.total.high), flat);
        // The group's pitch is plausible when its lowest and highest values
        // would join as neighbours.
        if (!PitchesJoin(e.pitch.low, e.pitch.high))
            return;
        if (m_panel.m_powerOnHarmonicsData)
            Bar(kHarmonicsColour, 3, x, PowerRow(e.harmonics.low), PowerRow(e.harmonics.high),
                flat);
        if (m_panel.m_powerOnPitchData)
            Bar(kOnPitchColour, 3, x, PowerRow(e.onPitch.low), PowerRow(e.onPitch.high), flat);
        Bar(kPitchColour, 3, x, a, b, flat);
    }

    wxDC& m_dc;
    const myCanvasPanel& m_panel;
    const int m_x0;
    const int m_y0;
    const int m_ph;
    const int m_count;
    const int m_drawWidth;
    const int m_xoff;
};

// The rows of the legend: its lines stand 10 pixels apart, which the small
// label font fills to the top of its capitals; a larger desktop font spaces
// them by its own height above the baseline, so they never overlap. The
// lower pitch bound rises as far as a taller font needs to end inside the
// plot.
struct LegendRows
{
    LegendRows(const wxDC& dc, int y0, int ph)
    {
        wxCoord width = 0, height = 0, descent = 0;
        dc.GetTextExtent("- Power", &width, &height, &descent);
        step = std::max(10, height - descent);
        bottom = std::min(ph - y0 - 10, y0 + ph - height - 1);
        first = y0 + 5;
    }
    // The y of the legend's line k (1 to 6) below the upper pitch bound.
    int Line(int k) const { return first + k * step; }

    int step;
    int first;
    int bottom;
};

// The pitch bounds beside the pitch scale and one legend line per curve
// shown, each in its curve's colour. The lines keep their places unless the
// font is too wide for them; then each is moved left just enough to end
// inside the plot, so none is cut off at the panel's edge.
void DrawLegend(wxDC& dc, const myCanvasPanel& panel, int x0, int y0, int pw, int ph)
{
    const int r = pw - x0;
    const auto put = [&dc, edge = x0 + pw](const wxString& text, int x, int y) {
        dc.DrawText(text, KeptLeftOf(x, InkWidth(dc, text), edge), y);
    };
    UseLabelStyle(dc, kPitchColour);
    const LegendRows rows(dc, y0, ph);
    put(wxString::Format("%3.0fHz", panel.m_pitchTop), r - 30, y0);
    put("- Pitch", r - 35, rows.Line(1));
    put(wxString::Format("%3.0fHz", panel.m_pitchBottom), r - 30, rows.bottom);
    if (panel.m_powerOnPitchData) {
        dc.SetTextForeground(NamedColour(kOnPitchColour));
        put("- Power", r - 35, rows.Line(2));
        put(" on Pitch", r - 40, rows.Line(3));
    }
    if (panel.m_powerOnHarmonicsData) {
        dc.SetTextForeground(NamedColour(kHarmonicsColour));
        put("- Power", r - 35, rows.Line(4));
        put(" on Harmonics", r - 65, rows.Line(5));
    }
    if (panel.m_totalPowerData) {
        dc.SetTextForeground(NamedColour(kTotalColour));
        put("- Power", r - 35, rows.Line(6));
    }
}

} // namespace

bool myCanvasPanel::DrawPitchOverlay(wxBitmap& bitmap, const wxRect& plot) const
{
    if (!m_pitchHzData)
        return false;
    {
        CanvasDC dc(bitmap);
        OverlayPainter(dc, *this, plot.x, plot.y, plot.width, plot.height).Draw();
        DrawLegend(dc, *this, plot.x, plot.y, plot.width, plot.height);
    }
    // The scale draws on the bitmap through a context of its own.
    DrawPitchAxis(bitmap, plot);
    return true;
}
