#include "restoration.h"

#include "fft_plan.h"
#include "frame_spectrum.h"
#include "hamming.h"
#include "pair.h"
#include "real_fft.h"
#include "spectral.h"
#include "wide_vectors.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The scratch of the one restoration that may run at a time: the flattened
// signal and the frame's power for callers without a spectrum of their own.
// The flattened signal is aligned for the vector unit, so the inverse
// transform writes it in place rather than through a copy.
struct Scratch
{
    alignas(64) double flat[kMaxRestorationFrame];
    double power[kMaxRestorationFrame / 2 + 1];
};
Scratch scratch;

bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

bool supportedGeometry(int N, int n)
{
    return isPowerOfTwo(N) && N >= 8 && N <= kMaxRestorationFrame && isPowerOfTwo(n) && n >= 4 &&
           n <= kMaxSubbandLength;
}

// Largest and smallest of v[0 ... count), count >= 1, four values at a time
// so the comparisons do not wait on one another.
struct Extremes
{
    double lo, hi;
};

Extremes extremes(const double* v, int count)
{
    Pair lo[2] = {{v[0], v[0]}, {v[0], v[0]}};
    Pair hi[2] = {lo[0], lo[0]};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        for (int j = 0; j < 2; ++j) {
            const Pair x = loadPair(v + i + 2 * j);
            lo[j] = minPair(lo[j], x);
            hi[j] = maxPair(hi[j], x);
        }
    }
    const Pair low = minPair(lo[0], lo[1]), high = maxPair(hi[0], hi[1]);
    Extremes e{std::min(low[0], low[1]), std::max(high[0], high[1])};
    for (; i < count; ++i) {
        e.lo = std::min(e.lo, v[i]);
        e.hi = std::max(e.hi, v[i]);
    }
    return e;
}

// Whether the largest of v[0 ... count) exceeds the smallest by at least
// range. Block by block, stopping at the first block that settles it: in a
// frame of speech that is one of the first.
bool spansAtLeast(const double* v, int count, double range)
{
    constexpr int kBlock = 64;
    Extremes seen{v[0], v[0]};
    for (int start = 0; start < count; start += kBlock) {
        const Extremes block = extremes(v + start, std::min(kBlock, count - start));
        seen.lo = std::min(seen.lo, block.lo);
        seen.hi = std::max(seen.hi, block.hi);
        if (seen.hi - seen.lo >= range)
            return true;
    }
    return false;
}

// The flattening's square roots and divisions are most of its cost, and the
// processor's divider does them one vector at a time: so bins go a whole
// vector at a time, as wide as the processor has, the rare bins of (almost)
// no power mended one by one afterwards. Every width computes
// re * (1 / sqrt(thr + P)), so every width gives the same bins.

// Scales bins 1 ... while whole Pairs fit below h + 1, giving lanes without
// power a harmless divisor; returns the first bin left, and whether any bin
// scaled had (almost) no power.
int scaleBins(double* re, double* im, const double* power, int h, double thr, bool& anyTiny)
{
    using Mask = decltype(Pair{} <= Pair{});
    const Pair tiny = {1e-16, 1e-16}, one = {1.0, 1.0};
    Mask tinyLanes = {0, 0};
    int k = 1;
    for (; k + 2 <= h + 1; k += 2) {
        const Pair p = loadPair(power + k);
        const Mask isTiny = p <= tiny;
        tinyLanes |= isTiny;
        const Pair scale = 1.0 / sqrtPair(isTiny ? one : thr + p);
        storePair(re + k, loadPair(re + k) * scale);
        storePair(im + k, loadPair(im + k) * scale);
    }
    anyTiny = tinyLanes[0] != 0 || tinyLanes[1] != 0;
    return k;
}

#if defined(__x86_64__)
// scaleBins four bins an instruction, for processors with AVX2.
__attribute__((target("avx2"))) int scaleBinsWide(double* re, double* im, const double* power,
                                                  int h, double thr, bool& anyTiny)
{
    const __m256d tiny = _mm256_set1_pd(1e-16), one = _mm256_set1_pd(1.0);
    const __m256d threshold = _mm256_set1_pd(thr);
    __m256d tinyLanes = _mm256_setzero_pd();
    int k = 1;
    for (; k + 4 <= h + 1; k += 4) {
        const __m256d p = _mm256_loadu_pd(power + k);
        const __m256d isTiny = _mm256_cmp_pd(p, tiny, _CMP_LE_OQ);
        tinyLanes = _mm256_or_pd(tinyLanes, isTiny);
        const __m256d divisor = _mm256_blendv_pd(_mm256_add_pd(threshold, p), one, isTiny);
        const __m256d scale = _mm256_div_pd(one, _mm256_sqrt_pd(divisor));
        _mm256_storeu_pd(re + k, _mm256_mul_pd(_mm256_loadu_pd(re + k), scale));
        _mm256_storeu_pd(im + k, _mm256_mul_pd(_mm256_loadu_pd(im + k), scale));
    }
    anyTiny = _mm256_movemask_pd(tinyLanes) != 0;
    return k;
}
#endif

// Every bin keeps its phase; its magnitude becomes sqrt(P / (thr + P)), which
// is re / sqrt(thr + P) along the real axis and im / sqrt(thr + P) along the
// imaginary one. A bin whose power is at most 1e-16 counts as having phase 0,
// and a bin without power (bin 0 always) has no gain.
void flattenMagnitudes(double* re, double* im, const double* power, int h, double thr)
{
    bool anyTiny = false;
#if defined(__x86_64__)
    int k = useWideVectors() ? scaleBinsWide(re, im, power, h, thr, anyTiny)
                             : scaleBins(re, im, power, h, thr, anyTiny);
#else
    int k = scaleBins(re, im, power, h, thr, anyTiny);
#endif
    for (; k <= h; ++k) {
        anyTiny = anyTiny || power[k] <= 1e-16;
        const double scale = 1 / std::sqrt(thr + power[k]);
        re[k] *= scale;
        im[k] *= scale;
    }
    re[0] = 0;
    im[0] = 0;
    if (!anyTiny)
        return;
    for (k = 1; k <= h; ++k) {
        const double p = power[k];
        if (p <= 1e-16) {
            re[k] = p == 0 ? 0 : std::sqrt(p / (thr + p));
            im[k] = 0;
        }
    }
}

int clampIndex(int i, int N) { return i < N ? i : N - 1; }

// Band m at every position l: the real part of bin m of the 1/n-scaled n-point
// transform of r[l ... l + n - 1], where positions past the end repeat the
// last sample; store(l, value) receives them.
template <class Store>
void subbandSignal(const double* r, int N, int n, int m, Store store)
{
    double re[kMaxSubbandLength], im[kMaxSubbandLength];
    for (int l = 0; l < N; ++l) {
        for (int j = 0; j < n; ++j) {
            re[j] = r[clampIndex(l + j, N)];
            im[j] = 0;
        }
        fftComplex(re, im, n, 0);
        store(l, re[m]);
    }
}

// Bands 0 and 1 of the 4-point transform, the engine's own pair, have a
// closed form: S0 = (r0 + r1 + r2 + r3) / 4 and S1 = (r0 - r2) / 4, summed in
// the order the transform adds. Each takes single values or whole vectors.
struct SumBand
{
    template <class V>
    [[gnu::always_inline]] V operator()(V r0, V r1, V r2, V r3) const
    {
        return ((r0 + r2) + (r1 + r3)) * 0.25;
    }
};

struct DifferenceBand
{
    template <class V>
    [[gnu::always_inline]] V operator()(V r0, V, V r2, V) const
    {
        return (r0 - r2) * 0.25;
    }
};

// into[l] = window[l] * band(r[l], ..., r[l + 3]) for l from 0, a vector at a
// time, while the vector's values all lie below end; returns the first l left.
template <class V, class Band>
[[gnu::always_inline]] inline int windowedBandWith(const double* r, int end, const double* window,
                                                   double* into, Band band)
{
    int l = 0;
    for (; l + kLanes<V> <= end; l += kLanes<V>) {
        const V value = band(loadVector<V>(r + l), loadVector<V>(r + l + 1),
                             loadVector<V>(r + l + 2), loadVector<V>(r + l + 3));
        storeVector(into + l, loadVector<V>(window + l) * value);
    }
    return l;
}

#if defined(__x86_64__)
// windowedBandWith four values an instruction, for processors with AVX2.
template <class Band>
__attribute__((target("avx2"))) int windowedBandWide(const double* r, int end,
                                                     const double* window, double* into, Band band)
{
    return windowedBandWith<Quad>(r, end, window, into, band);
}
#endif

// into[l] receives window[l] times band's value at position l, where
// positions past the end repeat the last sample.
template <class Band>
void windowedLowBand(const double* r, int N, const double* window, double* into, Band band)
{
    // Positions up to tail have all four samples inside the signal.
    const int tail = std::max(N - 3, 0);
#if defined(__x86_64__)
    int l = useWideVectors() ? windowedBandWide(r, tail, window, into, band)
                             : windowedBandWith<Pair>(r, tail, window, into, band);
#else
    int l = windowedBandWith<Pair>(r, tail, window, into, band);
#endif
    for (; l < tail; ++l)
        into[l] = window[l] * band(r[l], r[l + 1], r[l + 2], r[l + 3]);
    for (; l < N; ++l)
        into[l] = window[l] * band(r[l], r[clampIndex(l + 1, N)], r[clampIndex(l + 2, N)],
                                   r[clampIndex(l + 3, N)]);
}

double bandWeight(int m) { return m == 0 ? 0.5 : 1.0; }

// Adds the power spectrum of one band signal, Hamming-windowed, of the
// 1/N-scaled transform and with the given weight, to out[1 ... N/2]; false
// when no transform is available. N is a power of two, so scaling by 1/N^2
// rounds nothing.
bool addBandPower(const double* band, int N, double weight, double* out)
{
    const FftPlan* const plan = FftPlan::forLength(N);
    const double* const w = hammingWeights(N);
    return plan != nullptr && w != nullptr &&
           plan->addRealPower(band, w, weight / (static_cast<double>(N) * N), out);
}

// Adds the power spectra of bands 0 and 1 of the 4-point transform of r to
// out[1 ... N/2]. Each band signal is made straight in the transform's input,
// windowed, without a work array in between.
bool addLowBandPowers(const double* r, int N, double* out)
{
    const FftPlan* const plan = FftPlan::forLength(N);
    const double* const w = hammingWeights(N);
    double* const in = plan != nullptr ? plan->realInput() : nullptr;
    if (in == nullptr || w == nullptr)
        return false;
    const double scale = 1.0 / (static_cast<double>(N) * N);
    windowedLowBand(r, N, w, in, SumBand{});
    if (!plan->addInputPower(bandWeight(0) * scale, out))
        return false;
    windowedLowBand(r, N, w, in, DifferenceBand{});
    return plan->addInputPower(bandWeight(1) * scale, out);
}

// Adds the power spectra of bands first and second (second < 0: none) of the
// flattened signal r to out[1 ... N/2]; first and second are the work arrays
// (N entries each) that hold the band signals meanwhile. Each band signal is
// real, so a real transform of each costs less than one complex transform of
// both.
void addBandPowers(const double* r, int N, int n, int first, int second, double* firstBand,
                   double* secondBand, double* out)
{
    if (n == 4 && first == 0 && second == 1) {
        addLowBandPowers(r, N, out);
        return;
    }
    subbandSignal(r, N, n, first, [&](int l, double v) { firstBand[l] = v; });
    if (second >= 0)
        subbandSignal(r, N, n, second, [&](int l, double v) { secondBand[l] = v; });
    if (addBandPower(firstBand, N, bandWeight(first), out) && second >= 0)
        addBandPower(secondBand, N, bandWeight(second), out);
}

} // namespace

void restoreFromSpectrum(const double* src, double* re, double* im, const double* power, int N,
                         int n, int bandHigh, int bandLow, double* out, double x)
{
    if (N <= 0)
        return;
    const int h = N / 2;
    std::fill(out, out + h + 1, 0.0);
    if (!supportedGeometry(N, n))
        return;
    if (!spansAtLeast(src, N, 5.0)) {
        std::fill(out, out + h, -1.0);
        return;
    }
    // Bin 0 and the upper half do not take part.
    const double maxP = std::max(extremes(power + 1, h - 1).hi, 0.0);
    flattenMagnitudes(re, im, power, h, x * maxP);
    double* const r = scratch.flat;
    if (!realInverse(re, im, N, r))
        return;
    const int first = std::max(bandLow, 0), last = std::min(bandHigh, n - 1);
    for (int m = first; m <= last; m += 2)
        addBandPowers(r, N, n, m, m + 1 <= last ? m + 1 : -1, re, im, out);
}

void restoreWidebandPhase(const double* src, double* re, double* im, int N, int n, int bandHigh,
                          int bandLow, double* out, double x)
{
    if (!supportedGeometry(N, n) || !windowedSpectrum(src, N, re, im, scratch.power)) {
        std::fill(out, out + std::max(N, 0), 0.0);
        return;
    }
    restoreFromSpectrum(src, re, im, scratch.power, N, n, bandHigh, bandLow, out, x);
    // Restored powers are never negative: bins of -1 mark a frame too quiet
    // to analyse, whose upper half stays 0.
    const int h = N / 2;
    const bool analysed = out[1] >= 0;
    for (int k = 1; k < h; ++k)
        out[N - k] = analysed ? out[k] : 0.0;
}
