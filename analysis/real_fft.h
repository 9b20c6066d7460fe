#ifndef KOEVRA_ANALYSIS_REAL_FFT_H
#define KOEVRA_ANALYSIS_REAL_FFT_H

// Transforms of real signals of n points through one complex transform of
// n/2 points: the even samples ride in the real parts, the odd samples in the
// imaginary parts. A real signal's spectrum is conjugate-symmetric, so bins
// 0 ... n/2 describe it completely. n is a power of two, at least 8; both
// functions return false, arrays untouched, when the tables are unavailable.

// In: re[m] = x[2m], im[m] = x[2m+1] for m < n/2. Out: re[k], im[k] = the
// forward (1/n-scaled) transform X[k] for k = 0 ... n/2 (n/2 + 1 entries used,
// im[0] and im[n/2] are 0).
bool realForward(double* re, double* im, int n);

// In: the spectrum Y[k] for k = 0 ... n/2 in re, im, taken as conjugate-
// symmetric (Y[0] and Y[n/2] real). Out: the unscaled inverse transform
// y[m] = sum Y[k] e^(2 pi i k m / n), y[2m] in re[m], y[2m+1] in im[m].
bool realInverse(double* re, double* im, int n);

#endif
