/*
 * Maps values, bands and frame counts to pixels without any state, holding results in range before
 * they become int.
 */
#include "plot/canvas_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

int TruncWithin(double v, int limit)
{
    // Written as a negation so that NaN, for which every comparison is false, also returns here
    // and never reaches the cast.
    if (!(v < limit))
        return limit;
    if (v <= -limit)
        return -limit;
    return static_cast<int>(v);
}

double ScaleRow(double v, double bottom, double top, int y0, int ph)
{
    if (top == bottom)
        return y0 + ph / 2;
    // Multiplying before dividing keeps both bounds exactly on their edge rows.
    return y0 + ph - (v - bottom) * ph / (top - bottom);
}

HzBand WithinNyquist(int lo, int hi, int rate)
{
    return {std::max(lo, 0), std::min(hi, rate / 2)};
}

int VoiceprintDrawWidth(int frames, int shift, int bins, int pw)
{
    if (frames <= 0 || shift <= 0 || bins < 0 || pw <= 0)
        return 0;
    // 100 frames with shift 80 and 512 bins give 8000 of 9024 samples, so a plot 600 wide gets 531
    // columns. The sums are 64-bit because frames * shift can exceed an int.
    const std::int64_t samples = std::int64_t{frames} * shift;
    const std::int64_t whole = samples + 2 * std::int64_t{bins};
    if (samples <= std::numeric_limits<std::int64_t>::max() / pw)
        return static_cast<int>(samples * pw / whole);
    // Beyond any real sound: the share in floating point stays below pw.
    return static_cast<int>(static_cast<double>(samples) / static_cast<double>(whole) * pw);
}

int DevicePixel(int logical, double scale)
{
    return static_cast<int>(std::lround(logical * scale));
}

int KeptLeftOf(int x, int width, int rightEdge)
{
    return std::min(x, rightEdge - width);
}
