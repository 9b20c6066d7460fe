// The scales of the voiceprint panel: the dark plot area with the frequency
// axis at the left edge, the two frequency labels of the voiceprint, and the
// pitch scale at the right edge.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "canvas_dc.h"
#include "canvas_geometry.h"
#include "canvas_panel.h"
#include "canvas_style.h"

namespace {

// A frequency scale from lo to hi Hz (0 <= lo < hi) over the panel's height.
struct Scale
{
    int lo;
    int hi;
    int step;
    int height;

    // The row of f: hi - lo spread over height - 4 rows, lo on row height - 2.
    int Row(int f) const
    {
        const std::int64_t offset = (std::int64_t{f} - lo) * (height - 4) / (hi - lo);
        return static_cast<int>(height - offset - 2);
    }
};

// Draws a tick of length 5 at every multiple of the step and of length 7 at
// every multiple of 5000 Hz, from column `edge` towards `direction`, for the
// frequencies from lo up to but not including hi.
void DrawTicks(wxDC& dc, const Scale& scale, int edge, int direction)
{
    constexpr int kMajorStep = 5000;
    const auto ticks = [&](int step, int length) {
        // The first multiple of step at or above lo; lo is never negative.
        for (std::int64_t f = (scale.lo + std::int64_t{step} - 1) / step * step; f < scale.hi;
             f += step) {
            const int y = scale.Row(static_cast<int>(f));
            dc.DrawLine(edge, y, edge + direction * length, y);
        }
    };
    ticks(scale.step, 4);
    ticks(kMajorStep, 6);
}

} // namespace

void myCanvasPanel::DrawFreqAxis(int x0, int y0, int pw, int ph)
{
    if (!m_camvasBitmap)
        return;
    CanvasDC dc(*m_camvasBitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    if (pw > 0 && ph > 0)
        dc.DrawRectangle(x0, y0, pw, ph);
    dc.SetPen(NamedPen("white", 1));

    int lo = m_freqLow;
    int hi = m_freqHigh;
    if (lo >= hi)
        return;
    hi = std::min(hi, m_sampleRate / 2);
    lo = std::max(lo, 0);
    const int w = m_canvasWidth;
    const int h = m_canvasHeight;
    dc.DrawLine(2, h - 2, 2, 2);
    dc.DrawLine(w - 2, h - 2, 2, h - 2);
    // Bounds beyond the Nyquist frequency leave no range to put ticks on.
    if (m_sampleRate <= 0 || hi <= 0 || hi <= lo)
        return;
    const Scale scale{lo, hi, hi - lo > 1000 ? 1000 : 100, h};
    DrawTicks(dc, scale, 2, 1);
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
    int lo = TruncWithin(m_pitchBottom, INT_MAX / 2);
    int hi = TruncWithin(m_pitchTop, INT_MAX / 2);
    if (lo >= hi)
        return;
    hi = std::min(hi, m_sampleRate / 2);
    lo = std::max(lo, 0);
    if (m_sampleRate <= 0 || hi <= lo)
        return;
    CanvasDC dc(*m_camvasBitmap);
    dc.SetPen(NamedPen("CORAL", 1));
    // Unlike the frequency axis, a range of exactly 1000 Hz already gets the coarse step.
    const Scale scale{lo, hi, hi - lo >= 1000 ? 1000 : 100, m_canvasHeight};
    DrawTicks(dc, scale, m_canvasWidth - 2, -1);
}
