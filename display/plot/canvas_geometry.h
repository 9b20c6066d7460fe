#ifndef KOEVRA_DISPLAY_CANVAS_GEOMETRY_H
#define KOEVRA_DISPLAY_CANVAS_GEOMETRY_H

// Pixel arithmetic shared by the renderings and the overlays.

// A coordinate this far outside a bitmap is as invisible as any further out.
constexpr int kFarPixel = 1 << 20;

// v truncated toward zero and held within -limit ... limit. NaN, which only a
// value off every scale produces, counts as +limit. Keeps the conversion of
// an extreme or undefined value to int defined.
int TruncWithin(double v, int limit);

// A pixel coordinate computed in floating point, truncated toward zero.
inline int TruncPixel(double v)
{
    return TruncWithin(v, kFarPixel);
}

// The row, before truncation, of v on a vertical scale that shows `top` on
// row y0 and `bottom` on row y0 + ph. A scale without extent (top equal to
// bottom) has no place for anything but its one value and puts every value on
// the middle row y0 + ph / 2.
double ScaleRow(double v, double bottom, double top, int y0, int ph);

// The part of a band lo ... hi Hz that a sound sampled at `rate` can hold:
// from 0 up to its Nyquist frequency. The result may be empty (hi <= lo).
struct HzBand
{
    int lo;
    int hi;
};
HzBand WithinNyquist(int lo, int hi, int rate);

// Columns of the voiceprint image in a plot pw wide: as many as the frames'
// share of the frames' samples (F * shift) and twice the bins of a frame,
// truncated; 0 when there is nothing to show.
int VoiceprintDrawWidth(int frames, int shift, int bins, int pw);

// The device pixel at which logical pixel `logical` begins on a bitmap of
// the given scale factor, to the nearest whole pixel.
int DevicePixel(int logical, double scale);

// Column at which a text `width` pixels wide starts when it is meant to start
// at `x`: there, unless it would cross `rightEdge` (the first column beyond
// the room it has); then just far enough left to end before it.
int KeptLeftOf(int x, int width, int rightEdge);

#endif
