#ifndef KOEVRA_ANALYSIS_SPECTRAL_H
#define KOEVRA_ANALYSIS_SPECTRAL_H

// The numerical base of the analysis: the complex transform, the sine and
// bit-reversal tables of its radix-2 formulation, power and phase of a
// spectrum, and the Hamming window. The transform itself runs through FFTW's
// plans (fft_plan.h), which compute the same sums faster; the tables stay as
// the reference the tests check that formulation against. A complex signal of length n is two arrays of n doubles, real parts
// and imaginary parts; n is a power of two, at least 4, for every transform.

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;

// Entry i of table (n + n/4 entries) receives sin(2*pi*i/n), built by a
// rotation recurrence over the first octant and symmetry; entry n/4 + h is
// therefore cos(2*pi*h/n).
void makeSinTable(int n, double* table);

// Entry i of table (n entries) receives i with its log2(n) low bits reversed.
void makeBitReverseTable(int n, int* table);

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
