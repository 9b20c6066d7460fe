#ifndef KOEVRA_ANALYSIS_SPECTRAL_H
#define KOEVRA_ANALYSIS_SPECTRAL_H

// The analysis's transform in its general form, and the plain steps of a
// frame's spectrum. A complex signal of length n is two arrays of n doubles,
// real parts and imaginary parts; n is a power of two, at least 4, for every
// transform.
//
// A voiceprint run (the first frame as much as every other) does not take
// these steps one by one. Each frame goes
//   windowedSpectrum (frame_spectrum.h): the Hamming weights made once per
//     length (hamming.h) and one real-input transform (real_fft.h), then
//   restoreFromSpectrum (restoration.h): realInverse (real_fft.h), and one
//     real-input transform per sub-band signal, of which only the power is
//     kept (FftPlan::addInputPower),
// and every one of those transforms executes the length's FftPlan
// (fft_plan.h), planned once by FFTW; a real-input forward transform is a
// complex one of half the length, split into the real spectrum
// (split_spectrum.h). fftComplex below is the same transform
// on the same plans for callers that hold a whole complex signal, as the
// restoration's general sub-bands do. The rest are the plain forms, which a
// run uses none of: the tables of the radix-2 formulation (fft_tables.h),
// calcPowerPhase and applyHammingWindow state what the fused steps of the run
// must equal, and the tests hold the run to them.

#include "fft/fft_tables.h"

// In-place transform of (re, im). Forward (inverse == 0) computes
// X[k] = (1/n) * sum x[m] e^(-2 pi i k m / n); inverse computes
// x[m] = sum X[k] e^(+2 pi i k m / n) without scaling. Returns 0, or 1 when the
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
