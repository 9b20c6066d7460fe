// The line plot of one spectrum over the bins lo ... hi - 1.
#include <algorithm>

#include "canvas_panel.h"
#include "plot/canvas_dc.h"
#include "plot/canvas_geometry.h"

void myCanvasPanel::DrawSpectrum(wxBitmap& bitmap, const wxRect& plot) const
{
    // Laid over what the panel showed: only the plot area is the spectrum's.
    PlotDC dc(bitmap, plot, *wxWHITE_BRUSH, PlotDC::Margin::Kept);
    if (!dc.HasArea() || !m_spectrumData)
        return;
    // The curve keeps the round ends of the toolkit's pen.
    dc.SetPen(*wxBLACK_PEN);

    const double* const q = m_spectrumData;
    const int lo = m_freqLow;
    const int hi = m_freqHigh;
    const double bins = static_cast<double>(hi) - lo;
    const auto column = [&](int i) {
        return TruncPixel(plot.x + (static_cast<double>(i) - lo) * plot.width / bins);
    };
    // The whole line sits 2 pixels low: the upper power bound falls on the
    // row 2 below the top edge.
    const auto row = [&](double v) {
        return TruncPixel(2 + ScaleRow(v, m_powerLow, m_powerHigh, plot.y, plot.height));
    };
    // There are no bins below 0 to draw.
    for (int i = std::max(lo, 0); i + 1 < hi; ++i)
        dc.DrawLine(column(i), row(q[i]), column(i + 1), row(q[i + 1]));
}
