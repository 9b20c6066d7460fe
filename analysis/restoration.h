#ifndef KOEVRA_ANALYSIS_RESTORATION_H
#define KOEVRA_ANALYSIS_RESTORATION_H

// Restoration using the wideband phase: the frame's spectrum keeps its phase
// while its magnitude is flattened under a threshold set by the sensitivity;
// the flattened signal is split into short (wideband) sub-band signals whose
// power spectra are summed.
//
// A restoration works only in the arrays its caller hands over and in
// scratch of the calling thread, so restorations on several threads run side
// by side. It takes frames of up to 32768 points and sub-band transforms of
// up to 64 points.

constexpr int kMaxRestorationFrame = 32768;
constexpr int kMaxSubbandLength = 64;

// Restores the N samples of src into out[0 ... N): out[k] for k < N/2 is the
// restored power of bin k (the upper half mirrors it), bin 0 is 0. A frame
// whose peak-to-peak is below 5 sample units is not analysed: out[k] = -1 for
// k < N/2 and 0 above. re and im (N entries) are work arrays. x is the
// sensitivity (>= 0); a bin without power has no gain, also when x is 0.
// Bands bandLow ... bandHigh of the n-point sub-band transform are summed, band
// 0 with weight 0.5, the others with weight 1. N must be a power of two from
// 8 to 32768 and n a power of two from 4 to 64; other geometries leave out
// all 0.
void restoreWidebandPhase(const double* src, double* re, double* im, int N, int n, int bandHigh,
                          int bandLow, double* out, double x);

// The same restoration for a caller that already holds the frame's
// Hamming-windowed spectrum: X[k] in re[k], im[k] and its power in power[k] for
// k = 0 ... N/2 (see windowedSpectrum). Only out[0 ... N/2] is written (a
// voiceprint keeps no more of it); re and im (N entries each) are overwritten,
// and are the only scratch it uses besides its thread's transform workspace.
void restoreFromSpectrum(const double* src, double* re, double* im, const double* power, int N,
                         int n, int bandHigh, int bandLow, double* out, double x);

#endif
