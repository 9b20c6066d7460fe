#ifndef KOEVRA_ANALYSIS_FFT_FFT_PLAN_H
#define KOEVRA_ANALYSIS_FFT_FFT_PLAN_H

#include <fftw3.h>

#include <memory>
#include <vector>

// The transforms of one length n (a power of two, at least 4), planned once
// by FFTW and then only executed, so any number of threads may transform with
// the same plan at the same time. A complex signal is two arrays, real parts
// and imaginary parts.
//
// Scaling, for the whole analysis: every transform of a plan is unscaled,
// forward with e^(-2 pi i k m / n), inverse with e^(+2 pi i k m / n); the
// plan's callers scale. The analysis's forward transforms (fftComplex,
// realForward) are scaled by 1/n, its inverse ones (fftComplex with inverse,
// realInverse) not at all, so an inverse undoes a forward. The power of a
// bin of an n-point frame is |X[k]|^2 of the 1/n-scaled transform, which is
// the unscaled power times 1/n^2. n is a power of two, so every one of these
// factors scales without rounding. A real-input forward transform runs on a
// complex one of half the length whose split (split_spectrum.h) gives 2 X;
// the functions here take that factor 2 out themselves.
//
// FFTW's fast kernels need arrays aligned for the machine's vector unit, which
// callers' arrays need not be: each call copies through an aligned workspace
// of the calling thread, made at its first use and kept for the thread's life.
class FftPlan
{
public:
    // The plan of length n, made at its first use; null when n is not a power
    // of two of at least 4 or the planner failed (a later call tries again).
    static const FftPlan* forLength(int n);

    int length() const { return m_n; }

    // Each returns false, with nothing written, when the calling thread's
    // workspace cannot be made (memory exhausted).

    // In place, n points.
    bool transform(double* re, double* im, bool inverse) const;

    // Forward transform of the n real values x[m] * window[m] (window null:
    // all ones), times scale: re[k], im[k] for k = 0 ... n/2.
    bool realForward(const double* x, const double* window, double scale, double* re,
                     double* im) const;

    // Adds scale * |X[k]|^2 of the same transform X, unscaled, to power[k] for
    // k = 1 ... n/2; power[0] is left as it is.
    bool addRealPower(const double* x, const double* window, double scale, double* power) const;

    // The calling thread's input of real-input transforms: n values, aligned
    // for FFTW's kernels; null when there is no workspace. A caller that makes
    // its signal value by value writes it here and saves a copy. It is the
    // thread's workspace: every transform of this thread, of any plan,
    // overwrites it.
    double* realInput() const;

    // addRealPower of the n values in realInput().
    bool addInputPower(double scale, double* power) const;

    // Inverse of a conjugate-symmetric spectrum given by re[k], im[k],
    // k = 0 ... n/2 (im[0] and im[n/2] taken as 0): n real samples into x,
    // which may be re or im (the spectrum is copied into the workspace first).
    bool realInverse(const double* re, const double* im, double* x) const;

    ~FftPlan();
    FftPlan(const FftPlan&) = delete;
    FftPlan& operator=(const FftPlan&) = delete;

private:
    explicit FftPlan(int n);
    bool planned() const;
    // The transform of the n/2 complex points x[2m] + i x[2m+1] of the n
    // values in realInput(), in the calling thread's workspace until its next
    // transform; null when there is no workspace.
    const fftw_complex* halfSpectrum() const;

    int m_n;
    fftw_plan m_complex = nullptr;
    // The complex transform of n/2 points that a real-input forward
    // transform runs on, and cos, sin of 2 pi k / n for k = 0 ... n/4, with
    // which its result is split into the real signal's spectrum
    // (split_spectrum.h). FFTW's own real-input plan is slower when
    // estimated, and when measured makes the first use wait for the
    // measuring.
    fftw_plan m_half = nullptr;
    std::vector<double> m_cos, m_sin;
    fftw_plan m_realInverse = nullptr;
};

#endif
