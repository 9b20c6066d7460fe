#ifndef KOEVRA_ANALYSIS_FFT_SPLIT_SPECTRUM_H
#define KOEVRA_ANALYSIS_FFT_SPLIT_SPECTRUM_H

#include "simd/vectors.h"

// A real signal x of n points (n a power of two, at least 4) transforms as
// the h = n/2 complex points x[2m] + i x[2m+1], at half the cost of n real
// points; its own spectrum X is then split from that transform Z. The
// transforms of the even and the odd samples are
//   E[k] = (Z[k] + conj Z[h-k]) / 2,  O[k] = (Z[k] - conj Z[h-k]) / 2i,
// and X[k] = E[k] + W^k O[k], X[h-k] = conj(E[k] - W^k O[k]) with
// W^k = cos(2 pi k / n) - i sin(2 pi k / n): each pair of bins comes from one
// pair of Z's.
//
// splitSpectrum hands over 2 X[k], not X[k], for k = 0 ... h: the halving is
// left to the caller, who scales anyway. z: Z[k] at z[2k] (real part) and
// z[2k + 1] (imaginary part), the layout of a complex array; cosines[k],
// sines[k] for k = 0 ... n/4. Bins come as bins(k, re, im), with re and im
// doubles or vectors: bins k, k + 1, ... in the lanes.
//
// The bulk goes a vector of bins at a time, each vector holding real parts
// or imaginary parts only: the twiddle factors are then read as they lie and
// only the loaded values are shuffled.

namespace split_detail {

// Lanes of a and b (numbered on from a's to b's) picked into one vector.
#if defined(__clang__)
template <int... lanes, class V>
[[gnu::always_inline]] inline V shuffled(V a, V b)
{
    return __builtin_shufflevector(a, b, lanes...);
}
#else
// Lane numbers as the vector of integers of V's size that GCC's shuffle takes.
template <class V>
struct LaneIndices
{
    typedef long long type __attribute__((vector_size(sizeof(V))));
};

template <int... lanes, class V>
[[gnu::always_inline]] inline V shuffled(V a, V b)
{
    return __builtin_shuffle(a, b, typename LaneIndices<V>::type{lanes...});
}
#endif

// The even and the odd lanes of a followed by those of b, and a vector's
// lanes in reverse order.
template <class V, int... lane>
[[gnu::always_inline]] inline V evenLanes(V a, V b, std::integer_sequence<int, lane...>)
{
    return shuffled<(2 * lane)...>(a, b);
}

template <class V, int... lane>
[[gnu::always_inline]] inline V oddLanes(V a, V b, std::integer_sequence<int, lane...>)
{
    return shuffled<(2 * lane + 1)...>(a, b);
}

template <class V, int... lane>
[[gnu::always_inline]] inline V reversed(V a, std::integer_sequence<int, lane...>)
{
    return shuffled<(kLanes<V> - 1 - lane)...>(a, a);
}

template <class V>
using LaneNumbers = std::make_integer_sequence<int, kLanes<V>>;

template <class V>
[[gnu::always_inline]] inline V evenLanes(V a, V b)
{
    return evenLanes(a, b, LaneNumbers<V>{});
}

template <class V>
[[gnu::always_inline]] inline V oddLanes(V a, V b)
{
    return oddLanes(a, b, LaneNumbers<V>{});
}

template <class V>
[[gnu::always_inline]] inline V reversed(V a)
{
    return reversed(a, LaneNumbers<V>{});
}

// Bins k ... and their partners a vector at a time while the vector's bins
// lie below end; returns the first bin left.
struct SplitBins
{
    template <class V, class Bins>
    [[gnu::always_inline]] static int run(const double* z, int h, const double* cosines,
                                          const double* sines, int k, int end, Bins& bins)
    {
        constexpr int lanes = kLanes<V>;
        for (; k + lanes <= end; k += lanes) {
            // Lane t holds bin k + t, whose partner is j - t; the partners lie
            // from bin j - lanes + 1 upwards.
            const int j = h - k, low = j - lanes + 1;
            const V a0 = loadVector<V>(z + 2 * k), a1 = loadVector<V>(z + 2 * k + lanes);
            const V b0 = loadVector<V>(z + 2 * low), b1 = loadVector<V>(z + 2 * low + lanes);
            const V ar = evenLanes(a0, a1), ai = oddLanes(a0, a1);
            const V br = reversed(evenLanes(b0, b1)), bi = reversed(oddLanes(b0, b1));
            const V er = ar + br, ei = ai - bi, orr = ai + bi, oi = br - ar;
            const V c = loadVector<V>(cosines + k), s = loadVector<V>(sines + k);
            const V tr = c * orr + s * oi, ti = c * oi - s * orr;
            bins(k, er + tr, ei + ti);
            bins(low, reversed(er - tr), reversed(ti - ei));
        }
        return k;
    }
};

} // namespace split_detail

template <class Bins>
[[gnu::always_inline]] inline void splitSpectrum(const double* z, int n, const double* cosines,
                                                 const double* sines, Bins bins)
{
    const int h = n / 2;
    bins(0, 2 * (z[0] + z[1]), 0.0);
    bins(h, 2 * (z[0] - z[1]), 0.0);
    // The middle bin is its own partner: there 2 X = 2 conj Z.
    bins(h / 2, 2 * z[h], -2 * z[h + 1]);
    // Bin 1 and its partner alone, so that the rest pair up: h/2 - 2 bins
    // lie between bin 1 and the middle, an even number. (For n = 4 bin 1 is
    // the middle.)
    if (h / 2 > 1) {
        const int j = h - 1;
        const double er = z[2] + z[2 * j], ei = z[3] - z[2 * j + 1];
        const double orr = z[3] + z[2 * j + 1], oi = z[2 * j] - z[2];
        const double tr = cosines[1] * orr + sines[1] * oi, ti = cosines[1] * oi - sines[1] * orr;
        bins(1, er + tr, ei + ti);
        bins(j, er - tr, ti - ei);
    }
    // The widest vectors first, then Pairs for what is left of them.
    const int k = runWidest<split_detail::SplitBins>(z, h, cosines, sines, 2, h / 2, bins);
    split_detail::SplitBins::run<Pair>(z, h, cosines, sines, k, h / 2, bins);
}

#endif
