// The scales of the voiceprint panel: the dark plot area with the frequency
// axis at the left edge, the two frequency labels of the voiceprint, and the
// pitch scale at the right edge.
#include <climits>

#include "canvas_panel.h"
#include "canvas_style.h"
#include "plot/canvas_dc.h"
#include "plot/canvas_geometry.h"
#include "plot/tick_marks.h"

namespace {

// Draws the ticks of the scale from column `edge` towards `direction`.
void DrawTicks(wxDC& dc, const FreqScale& scale, int step, int edge, int direction)
{
    for (const TickMark& mark : FreqTickMarks(scale, step))
        dc.DrawLine(edge, mark.row, edge + direction * mark.length, mark.row);
}

} // namespace

void myCanvasPanel::DrawFreqAxis(wxBitmap& bitmap, const wxRect& plot) const
{
    PlotDC dc(bitmap, plot, *wxBLACK_BRUSH, PlotDC::Margin::Cleared);
    dc.SetPen(FramePen(NamedColour("white")));

    if (m_freqLow >= m_freqHigh)
        return;
    const auto [lo, hi] = WithinNyquist(m_freqLow, m_freqHigh, m_sampleRate);
    // The axis lines reach one pixel beyond the plot area, to its right and
    // bottom edges.
    const int right = plot.x + plot.width;
    const int bottom = plot.y + plot.height;
    dc.DrawLine(plot.x, bottom, plot.x, plot.y);
    dc.DrawLine(right, bottom, plot.x, bottom);
    // Bounds beyond the Nyquist frequency leave no range to put ticks on.
    if (m_sampleRate <= 0 || hi <= 0 || hi <= lo)
        return;
    DrawTicks(dc, FreqScale{lo, hi, m_canvasHeight}, hi - lo > 1000 ? 1000 : 100, plot.x, 1);
}

void myCanvasPanel::DrawFreqLabels(wxBitmap& bitmap, const wxRect& plot, int lowHz,
                                   int highHz) const
{
    CanvasDC dc(bitmap);
    UseLabelStyle(dc, "WHITE");
    const int x = plot.x + 5;
    dc.DrawText(wxString::Format("%ldHz", static_cast<long>(highHz)), x, plot.y);
    dc.DrawText(wxString::Format("%ldHz", static_cast<long>(lowHz)), x, plot.height - plot.y - 10);
}

void myCanvasPanel::DrawPitchAxis(wxBitmap& bitmap, const wxRect& plot) const
{
    const int bottom = TruncWithin(m_pitchBottom, INT_MAX / 2);
    const int top = TruncWithin(m_pitchTop, INT_MAX / 2);
    if (bottom >= top)
        return;
    const auto [lo, hi] = WithinNyquist(bottom, top, m_sampleRate);
    if (m_sampleRate <= 0 || hi <= lo)
        return;
    CanvasDC dc(bitmap);
    const PixelStrokes strokes(dc);
    dc.SetPen(FramePen(NamedColour("CORAL")));
    // Unlike the frequency axis, a range of exactly 1000 Hz already gets the coarse step.
    DrawTicks(dc, FreqScale{lo, hi, m_canvasHeight}, hi - lo >= 1000 ? 1000 : 100,
              plot.x + plot.width, -1);
}
