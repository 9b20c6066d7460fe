#include "restoration.h"

#include "fft_plan.h"
#include "frame_spectrum.h"
#include "hamming.h"
#include "real_fft.h"
#include "spectral.h"

#include <algorithm>
#include <cmath>

namespace {

// The scratch of the one restoration that may run at a time: the flattened
// signal and, for callers without a spectrum of their own, the frame's power.
struct Scratch
{
    double flat[kMaxRestorationFrame];
    double power[kMaxRestorationFrame / 2 + 1];
};
Scratch scratch;

bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

bool supportedGeometry(int N, int n)
{
    return isPowerOfTwo(N) && N >= 8 && N <= kMaxRestorationFrame && isPowerOfTwo(n) && n >= 4 &&
           n <= kMaxSubbandLength;
}

double peakToPeak(const double* v, int count)
{
    const auto range = std::minmax_element(v, v + count);
    return *range.second - *range.first;
}

// Every bin keeps its phase; its magnitude becomes sqrt(P / (thr + P)), which
// is re / sqrt(thr + P) along the real axis and im / sqrt(thr + P) along the
// imaginary one. A bin whose power is at most 1e-16 counts as having phase 0,
// and a bin without power (bin 0 always) has no gain.
void flattenMagnitudes(double* re, double* im, const double* power, int h, double thr)
{
    re[0] = 0;
    im[0] = 0;
    for (int k = 1; k <= h; ++k) {
        const double p = power[k];
        if (p == 0) {
            re[k] = 0;
            im[k] = 0;
        } else if (p <= 1e-16) {
            re[k] = std::sqrt(p / (thr + p));
            im[k] = 0;
        } else {
            const double scale = 1 / std::sqrt(thr + p);
            re[k] *= scale;
            im[k] *= scale;
        }
    }
}

int clampIndex(int i, int N) { return i < N ? i : N - 1; }

// Band m at every position l: the real part of bin m of the 1/n-scaled n-point
// transform of r[l ...  l + n - 1], where positions past the end repeat the
// last sample. The two bands of the 4-point transform have closed forms, summed
// in the order the transform adds.
void subbandSignal(const double* r, int N, int n, int m, double* band)
{
    if (n == 4 && m == 0) {
        for (int l = 0; l < N; ++l) {
            const double a = r[l], b = r[clampIndex(l + 1, N)];
            const double c = r[clampIndex(l + 2, N)], d = r[clampIndex(l + 3, N)];
            band[l] = ((a + c) + (b + d)) / 4;
        }
        return;
    }
    if (n == 4 && m == 1) {
        for (int l = 0; l < N; ++l)
            band[l] = (r[l] - r[clampIndex(l + 2, N)]) / 4;
        return;
    }
    double re[kMaxSubbandLength], im[kMaxSubbandLength];
    for (int l = 0; l < N; ++l) {
        for (int j = 0; j < n; ++j) {
            re[j] = r[clampIndex(l + j, N)];
            im[j] = 0;
        }
        fftComplex(re, im, n, 0);
        band[l] = re[m];
    }
}

double bandWeight(int m) { return m == 0 ? 0.5 : 1.0; }

// Adds the power spectra of bands first and second (second < 0: none) of the
// flattened signal r to out[1 ... N/2]. Both Hamming-windowed band signals go
// through one complex transform, the first as its real part and the second as
// its imaginary part; conjugate symmetry separates their spectra again.
void addBandPowers(const double* r, int N, int n, int first, int second, double* re, double* im,
                   double* out)
{
    const FftPlan* const plan = FftPlan::forLength(N);
    const double* const w = hammingWeights(N);
    if (plan == nullptr || w == nullptr)
        return;
    subbandSignal(r, N, n, first, re);
    if (second >= 0)
        subbandSignal(r, N, n, second, im);
    else
        std::fill(im, im + N, 0.0);
    for (int l = 0; l < N; ++l) {
        re[l] *= w[l];
        im[l] *= w[l];
    }
    plan->transform(re, im, false);
    const double scale = 0.25 / (static_cast<double>(N) * N);
    const double w1 = bandWeight(first);
    const double w2 = second >= 0 ? bandWeight(second) : 0.0;
    for (int k = 1; k <= N / 2; ++k) {
        const int mirror = N - k;
        const double sr = re[k] + re[mirror], di = im[k] - im[mirror];
        const double dr = re[k] - re[mirror], si = im[k] + im[mirror];
        out[k] += w1 * ((sr * sr + di * di) * scale);
        if (second >= 0)
            out[k] += w2 * ((dr * dr + si * si) * scale);
    }
}

}  // namespace

void restoreFromSpectrum(const double* src, double* re, double* im, const double* power, int N,
                         int n, int bandHigh, int bandLow, double* out, double x)
{
    std::fill(out, out + std::max(N, 0), 0.0);
    if (!supportedGeometry(N, n))
        return;
    const int h = N / 2;
    if (peakToPeak(src, N) < 5.0) {
        std::fill(out, out + h, -1.0);
        return;
    }
    double maxP = 0;
    for (int k = 1; k < h; ++k)
        maxP = std::max(maxP, power[k]);
    flattenMagnitudes(re, im, power, h, x * maxP);
    if (!realInverse(re, im, N))
        return;
    double* const r = scratch.flat;
    for (int m = 0; m < h; ++m) {
        r[2 * m] = re[m];
        r[2 * m + 1] = im[m];
    }
    const int first = std::max(bandLow, 0), last = std::min(bandHigh, n - 1);
    for (int m = first; m <= last; m += 2)
        addBandPowers(r, N, n, m, m + 1 <= last ? m + 1 : -1, re, im, out);
    for (int k = 1; k < h; ++k)
        out[N - k] = out[k];
}

void restoreWidebandPhase(const double* src, double* re, double* im, int N, int n, int bandHigh,
                          int bandLow, double* out, double x)
{
    if (supportedGeometry(N, n) && !windowedSpectrum(src, N, re, im, scratch.power)) {
        std::fill(out, out + N, 0.0);
        return;
    }
    restoreFromSpectrum(src, re, im, scratch.power, N, n, bandHigh, bandLow, out, x);
}
