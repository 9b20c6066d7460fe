#ifndef KOEVRA_ANALYSIS_FFT_REAL_FFT_H
#define KOEVRA_ANALYSIS_FFT_REAL_FFT_H

// Transforms of real signals of n points, scaled as fft/fft_plan.h states. A real signal's spectrum is
// conjugate-symmetric, so bins 0 ... n/2 describe it completely. n is a power
// of two, at least 8; both functions return false, with nothing written, when
// the transform is unavailable.

// re[k], im[k] (n/2 + 1 entries each) receive the forward (1/n-scaled)
// transform X[k], k = 0 ... n/2, of x[m] * window[m] (window may be null:
// all ones); im[0] and im[n/2] are 0.
bool realForward(const double* x, const double* window, int n, double* re, double* im);

// In: the spectrum Y[k] for k = 0 ... n/2 in re, im, taken as conjugate-
// symmetric (Y[0] and Y[n/2] real). Out: the unscaled inverse transform
// y[m] = sum Y[k] e^(2 pi i k m / n) in y[0 ... n). y may be re or im: the
// spectrum is read whole before y is written.
bool realInverse(const double* re, const double* im, int n, double* y);

#endif
