#ifndef KOEVRA_ANALYSIS_SPECTRAL_H
#define KOEVRA_ANALYSIS_SPECTRAL_H

// The analysis's transform in its general form, and the plain steps of a
// frame's spectrum. A complex signal of length n is two arrays of n doubles,
// real parts and imaginary parts; n is a power of two, at least 4, for every
// transform.
//
// A voiceprint run does not take these steps one by one (its route is in
// voiceprint.h); they state what its fused steps must equal, and the tests
// hold the run to them. fftComplex runs on the same plans as the run, for
// callers that hold a whole complex signal, as the restoration's general
// sub-bands do. Scaling: fft/fft_plan.h.

// In-place transform of (re, im). Forward (inverse == 0) computes
// X[k] = (1/n) * sum x[m] e^(-2 pi i k m / n); inverse computes
// x[m] = sum X[k] e^(+2 pi i k m / n), unscaled. Returns 0, or 1 when the
// tables for n could not be made (memory exhausted, or n not a power of two
// of at least 4); the arrays are then untouched.
int fftComplex(double* re, double* im, int n, int inverse);

// power[i] = re^2 + im^2 for every bin; phase[i] the angle of (re, im) in
// (-pi, pi], 0 where the power is at most 1e-16. half receives n / 2.
void calcPowerPhase(const double* re, const double* im, double* power, double* phase, int n,
                    int& half);

// v[i] *= 0.54 - 0.46 cos(2 pi i / (n - 1)): symmetric, 0.08 at both ends.
void applyHammingWindow(double* v, int n);

#endif
