// The waveform: one line per sample while there are fewer than four samples
// per pixel, one vertical line per group of samples from their minimum to
// their maximum once there are more.
#include <algorithm>

#include "canvas_panel.h"
#include "plot/canvas_dc.h"
#include "plot/canvas_geometry.h"

void myCanvasPanel::DrawWave(wxBitmap& bitmap, const wxRect& plot) const
{
    PlotDC dc(bitmap, plot, *wxWHITE_BRUSH, PlotDC::Margin::Cleared);
    const int n = m_waveCount;
    if (!dc.HasArea() || !m_waveData || n <= 0)
        return;
    // The curve keeps the round ends: a group without extent is a dot.
    dc.SetPen(*wxBLACK_PEN);

    const double* const s = m_waveData;
    const int group = n / plot.width;
    const auto column = [&](int i) {
        return TruncPixel(plot.x + static_cast<double>(i) * plot.width / n);
    };
    const auto row = [&](double v) {
        return TruncPixel(ScaleRow(v, m_waveMin, m_waveMax, plot.y, plot.height));
    };

    if (group < 4) {
        for (int i = 0; i + 1 < n; ++i)
            dc.DrawLine(column(i), row(s[i]), column(i + 1), row(s[i + 1]));
        return;
    }
    // A group is drawn when the first sample of the next one comes along, so
    // the samples after the last whole group form no line.
    double low = s[0];
    double high = s[0];
    for (int i = 1; i + 1 < n; ++i) {
        if (i % group != 0) {
            low = std::min(low, s[i]);
            high = std::max(high, s[i]);
            continue;
        }
        const int x = column(i - group / 2);
        dc.DrawLine(x, row(low), x, row(high));
        low = high = s[i];
    }
}
