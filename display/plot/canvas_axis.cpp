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

void myCanvasPanel::DrawFreqAxis(int x0, int y0, int pw, int ph)
{
    if (!m_camvasBitmap)
        return;
    CanvasDC dc(*m_camvasBitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    m_overlayShown = false;
    const PixelStrokes strokes(dc);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    if (pw > 0 && ph > 0)
        dc.DrawRectangle(x0, y0, pw, ph);
    dc.SetPen(NamedPen("white", 1));

    if (m_freqLow >= m_freqHigh)
        return;
    const auto [lo, hi] = WithinNyquist(m_freqLow, m_freqHigh, m_sampleRate);
    const int w = m_canvasWidth;
    const int h = m_canvasHeight;
    dc.DrawLine(2, h - 2, 2, 2);
    dc.DrawLine(w - 2, h - 2, 2, h - 2);
    // Bounds beyond the Nyquist frequency leave no range to put ticks on.
    if (m_sampleRate <= 0 || hi <= 0 || hi <= lo)
        return;
    DrawTicks(dc, FreqScale{lo, hi, h}, hi - lo > 1000 ? 1000 : 100, 2, 1);
}

void myCanvasPanel::DrawFreqLabels(int x0, int y0, int ph, int lowHz, int highHz)
{
    CanvasDC dc(*m_camvasBitmap);
    UseLabelStyle(dc, "WHITE");
    dc.DrawText(wxString::Format("%ldHz", static_cast<long>(highHz)), x0 + 5, y0);
    dc.DrawText(wxString::Format("%ldHz", static_cast<long>(lowHz)), x0 + 5, ph - y0 - 10);
}

void myCanvasPanel::DrawPitchAxis()
{
    if (!m_camvasBitmap)
        return;
    const int bottom = TruncWithin(m_pitchBottom, INT_MAX / 2);
    const int top = TruncWithin(m_pitchTop, INT_MAX / 2);
    if (bottom >= top)
        return;
    const auto [lo, hi] = WithinNyquist(bottom, top, m_sampleRate);
    if (m_sampleRate <= 0 || hi <= lo)
        return;
    CanvasDC dc(*m_camvasBitmap);
    const PixelStrokes strokes(dc);
    dc.SetPen(NamedPen("CORAL", 1));
    // Unlike the frequency axis, a range of exactly 1000 Hz already gets the coarse step.
    DrawTicks(dc, FreqScale{lo, hi, m_canvasHeight}, hi - lo >= 1000 ? 1000 : 100,
              m_canvasWidth - 2, -1);
}
