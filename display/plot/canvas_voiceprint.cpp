// The voiceprint image: the level matrix over frames (columns) and bins
// (rows), interpolated bilinearly between the nearest frames and bins and
// painted pixel by pixel into an image of the picture's place in the bitmap.
// The image covers the logical pixels the plot gives it, and every device
// pixel of them gets a value of its own, so a scaled display shows the finer
// detail it can.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "canvas_panel.h"
#include "plot/canvas_dc.h"
#include "plot/canvas_geometry.h"
#include "plot/pseudo_color.h"

namespace {

// Where a column or a row of the picture samples the matrix: `frac` of the
// way from index `first` to its neighbour `second`.
struct Tap
{
    int first;
    int second;
    double frac;
};

Tap TapAt(double position, int count)
{
    const int first = std::clamp(TruncWithin(position, count), 0, count - 1);
    return {first, std::min(first + 1, count - 1), position - first};
}

double Interpolate(const double* matrix, int bins, const Tap& frame, const Tap& bin)
{
    const auto at = [&](int f, int k) { return matrix[static_cast<std::size_t>(f) * bins + k]; };
    return (1 - frame.frac) * ((1 - bin.frac) * at(frame.first, bin.first) +
                               bin.frac * at(frame.first, bin.second)) +
           frame.frac * ((1 - bin.frac) * at(frame.second, bin.first) +
                         bin.frac * at(frame.second, bin.second));
}

// The grey level of a value between the power bounds: white at or above the
// upper one, black at or below the lower one, and black for a value that is
// not a number. Equal bounds leave only the two extremes.
int LevelOf(double v, double low, double high)
{
    if (high == low)
        return v > high ? 255 : 0;
    const double level = (v - low) * 255 / (high - low);
    if (level > 255)
        return 255;
    if (!(level >= 0))
        return 0;
    return static_cast<int>(level);
}

} // namespace

void myCanvasPanel::DrawVoiceprint(wxBitmap& bitmap, const wxRect& plot) const
{
    if (m_freqLow >= m_freqHigh)
        return;
    const auto [lo, hi] = WithinNyquist(m_freqLow, m_freqHigh, m_sampleRate);
    if (!m_vpData)
        return;
    const int x0 = plot.x;
    const int y0 = plot.y;
    const int pw = plot.width;
    const int ph = plot.height;
    const int drawWidth = VoiceprintDrawWidth(m_vpFrames, m_frameShift, m_vpBins, pw);
    if (drawWidth > 0 && ph > 0 && m_vpBins > 0 && m_sampleRate > 0 && hi > lo) {
        // The picture is made as an image of its own place and drawn into the
        // bitmap, which is then never read back pixel by pixel: the image
        // covers the plot area, rows y0 + 1 ... y0 + ph, centred across it.
        const double scale = bitmap.GetScaleFactor();
        const int left = x0 + (pw - drawWidth) / 2;
        wxImage image(DevicePixel(left + drawWidth, scale) - DevicePixel(left, scale),
                      DevicePixel(y0 + ph + 1, scale) - DevicePixel(y0 + 1, scale), false);
        if (image.IsOk()) {
            PaintVoiceprint(image, lo, hi);
            wxBitmap picture(image);
            picture.SetScaleFactor(scale);
            CanvasDC(bitmap).DrawBitmap(picture, left, y0 + 1);
        }
    }
    DrawFreqLabels(bitmap, plot, lo, hi);
}

// Column i of the image samples the frames at i * frames / columns, row j
// from the bottom the bins at the frequency j / rows of the way from lowHz to
// highHz: the lowest frequency is the image's bottom row.
void myCanvasPanel::PaintVoiceprint(wxImage& image, int lowHz, int highHz) const
{
    const int frames = m_vpFrames;
    const int bins = m_vpBins;
    const int columnCount = image.GetWidth();
    const int rowCount = image.GetHeight();
    if (columnCount <= 0 || rowCount <= 0)
        return;

    std::vector<Tap> columns(columnCount);
    const double framesPerColumn = static_cast<double>(frames) / columnCount;
    for (int i = 0; i < columnCount; ++i)
        columns[i] = TapAt(i * framesPerColumn, frames);
    std::vector<Tap> rows(rowCount);
    const double hzPerBin = m_sampleRate * 0.5 / bins;
    const double binsPerRow = (static_cast<double>(highHz - lowHz) / rowCount) / hzPerBin;
    const double firstBin = lowHz / hzPerBin;
    for (int j = 0; j < rowCount; ++j)
        rows[j] = TapAt(j * binsPerRow + firstBin, bins);

    // Column by column, so the matrix is read a frame row or two at a time.
    unsigned char* const data = image.GetData();
    const std::size_t rowBytes = static_cast<std::size_t>(columnCount) * 3;
    for (int i = 0; i < columnCount; ++i) {
        unsigned char* pixel = data + static_cast<std::size_t>(rowCount - 1) * rowBytes + i * 3;
        for (int j = 0; j < rowCount; ++j, pixel -= rowBytes) {
            const double v = Interpolate(m_vpData, bins, columns[i], rows[j]);
            const CPseudoColor colour(LevelOf(v, m_powerLow, m_powerHigh));
            pixel[0] = colour.GetRed();
            pixel[1] = colour.GetGreen();
            pixel[2] = colour.GetBlue();
        }
    }
}
