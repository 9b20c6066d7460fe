#include "restoration.h"

#include "fft/fft_plan.h"
#include "fft/real_fft.h"
#include "frame_spectrum.h"
#include "hamming.h"
#include "simd/vectors.h"
#include "spectral.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

namespace {

// The frame's power for restoreWidebandPhase, whose callers hand over no
// array for it: the calling thread's own, grown to the longest frame the
// thread restored and kept for the thread's life, so restorations on several
// threads never share it. Null when memory ran out.
double* framePowerOfThisThread(int N)
{
    thread_local std::vector<double> power;
    const std::size_t needed = static_cast<std::size_t>(N) / 2 + 1;
    try {
        if (power.size() < needed)
            power.resize(needed);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return power.data();
}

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
            const Pair x = loadVector<Pair>(v + i + 2 * j);
            lo[j] = minOf(lo[j], x);
            hi[j] = maxOf(hi[j], x);
        }
    }
    const Pair low = minOf(lo[0], lo[1]), high = maxOf(hi[0], hi[1]);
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

// Scales bins 1 ... while whole vectors fit below h + 1, giving lanes without
// power a harmless divisor; returns the first bin left, and whether any bin
// scaled had (almost) no power.
struct ScaleBins
{
    template <class V>
    [[gnu::always_inline]] static int run(double* re, double* im, const double* power, int h,
                                          double thr, bool& anyTiny)
    {
        const V tiny = splat<V>(1e-16), one = splat<V>(1.0), threshold = splat<V>(thr);
        auto tinyLanes = tiny < tiny;
        int k = 1;
        for (; k + kLanes<V> <= h + 1; k += kLanes<V>) {
            const V p = loadVector<V>(power + k);
            const auto isTiny = p <= tiny;
            tinyLanes |= isTiny;
            const V scale = 1.0 / sqrtOf(isTiny ? one : threshold + p);
            storeVector(re + k, loadVector<V>(re + k) * scale);
            storeVector(im + k, loadVector<V>(im + k) * scale);
        }
        anyTiny = anyLane(tinyLanes);
        return k;
    }
};

// Every bin keeps its phase; its magnitude becomes sqrt(P / (thr + P)), which
// is re / sqrt(thr + P) along the real axis and im / sqrt(thr + P) along the
// imaginary one. A bin whose power is at most 1e-16 counts as having phase 0,
// and a bin without power (bin 0 always) has no gain.
void flattenMagnitudes(double* re, double* im, const double* power, int h, double thr)
{
    bool anyTiny = false;
    int k = runWidest<ScaleBins>(re, im, power, h, thr, anyTiny);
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
struct WindowedBand
{
    template <class V, class Band>
    [[gnu::always_inline]] static int run(const double* r, int end, const double* window,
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
};

// into[l] receives window[l] times band's value at position l, where
// positions past the end repeat the last sample.
template <class Band>
void windowedLowBand(const double* r, int N, const double* window, double* into, Band band)
{
    // Positions up to tail have all four samples inside the signal.
    const int tail = std::max(N - 3, 0);
    int l = runWidest<WindowedBand>(r, tail, window, into, band);
    for (; l < tail; ++l)
        into[l] = window[l] * band(r[l], r[l + 1], r[l + 2], r[l + 3]);
    for (; l < N; ++l)
        into[l] = window[l] * band(r[l], r[clampIndex(l + 1, N)], r[clampIndex(l + 2, N)],
                                   r[clampIndex(l + 3, N)]);
}

double bandWeight(int m) { return m == 0 ? 0.5 : 1.0; }

// The weight of a band's power over the powers of the 1/N-scaled transform
// (scaling: fft/fft_plan.h).
double bandScale(int m, int N) { return bandWeight(m) / (static_cast<double>(N) * N); }

// Adds the power spectrum of band m of the flattened signal r, Hamming-
// windowed, to out[1 ... N/2]; band (N entries) holds the band signal
// meanwhile. False when no transform is available.
bool addBandPower(const double* r, int N, int n, int m, double* band, double* out)
{
    subbandSignal(r, N, n, m, [&](int l, double v) { band[l] = v; });
    const FftPlan* const plan = FftPlan::forLength(N);
    const double* const w = hammingWeights(N);
    return plan != nullptr && w != nullptr && plan->addRealPower(band, w, bandScale(m, N), out);
}

// Adds the power spectra of bands 0 and 1 of the 4-point transform of r to
// out[1 ... N/2]. Each band signal is made straight in the transform's input,
// windowed, without a work array in between; that input is this thread's
// transform workspace, so each band is transformed before the next is made
// there.
bool addLowBandPowers(const double* r, int N, double* out)
{
    const FftPlan* const plan = FftPlan::forLength(N);
    const double* const w = hammingWeights(N);
    double* const in = plan != nullptr ? plan->realInput() : nullptr;
    if (in == nullptr || w == nullptr)
        return false;
    windowedLowBand(r, N, w, in, SumBand{});
    if (!plan->addInputPower(bandScale(0, N), out))
        return false;
    windowedLowBand(r, N, w, in, DifferenceBand{});
    return plan->addInputPower(bandScale(1, N), out);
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
    // The flattened signal takes the place of its spectrum in re; im then
    // holds each band signal in turn. A band signal is real, so a real
    // transform of each costs less than one complex transform of two.
    double* const r = re;
    if (!realInverse(re, im, N, r))
        return;
    const int last = std::min(bandHigh, n - 1);
    for (int m = std::max(bandLow, 0); m <= last;) {
        // Bands 0 and 1 of the 4-point transform, the engine's own pair, in
        // their closed form.
        const bool lowPair = n == 4 && m == 0 && last >= 1;
        if (!(lowPair ? addLowBandPowers(r, N, out) : addBandPower(r, N, n, m, im, out)))
            return;
        m += lowPair ? 2 : 1;
    }
}

void restoreWidebandPhase(const double* src, double* re, double* im, int N, int n, int bandHigh,
                          int bandLow, double* out, double x)
{
    double* const power = supportedGeometry(N, n) ? framePowerOfThisThread(N) : nullptr;
    if (power == nullptr || !windowedSpectrum(src, N, re, im, power)) {
        std::fill(out, out + std::max(N, 0), 0.0);
        return;
    }
    restoreFromSpectrum(src, re, im, power, N, n, bandHigh, bandLow, out, x);
    // Restored powers are never negative: bins of -1 mark a frame too quiet
    // to analyse, whose upper half stays 0.
    const int h = N / 2;
    const bool analysed = out[1] >= 0;
    for (int k = 1; k < h; ++k)
        out[N - k] = analysed ? out[k] : 0.0;
}
