// The line plot of one spectrum over the bins lo ... hi - 1.
#include <algorithm>

#include "canvas_panel.h"
#include "plot/canvas_dc.h"
#include "plot/canvas_geometry.h"

void myCanvasPanel::DrawSpectrum(int x0, int y0, int pw, int ph)
{
    if (!m_camvasBitmap)
        return;
    CanvasDC dc(*m_camvasBitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    if (pw <= 0 || ph <= 0)
        return;
    const PixelStrokes strokes(dc);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(x0, y0, pw, ph);
    if (!m_spectrumData)
        return;

    const double* const q = m_spectrumData;
    const int lo = m_freqLow;
    const int hi = m_freqHigh;
    const double bins = static_cast<double>(hi) - lo;
    const auto column = [&](int i) {
        return TruncPixel(x0 + (static_cast<double>(i) - lo) * pw / bins);
    };
    // The whole line sits 2 pixels low: the upper power bound falls on the
    // row 2 below the top edge.
    const auto row = [&](double v) {
        return TruncPixel(2 + ScaleRow(v, m_powerLow, m_powerHigh, y0, ph));
    };
    // There are no bins below 0 to draw.
    for (int i = std::max(lo, 0); i + 1 < hi; ++i)
        dc.DrawLine(column(i), row(q[i]), column(i + 1), row(q[i + 1]));
}
