#ifndef KOEVRA_ANALYSIS_SPLIT_SPECTRUM_H
#define KOEVRA_ANALYSIS_SPLIT_SPECTRUM_H

#include "pair.h"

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
// left to the caller, who scales anyway. zRe, zIm: the real and imaginary
// part of Z[k] at zRe[2k], zIm[2k] (the interleaved layout of a complex
// array); cosines[k], sines[k] for k = 0 ... n/4. Bins come as one(k, re, im)
// with doubles, or as two(k, re, im) with Pairs for bins k and k + 1.
//
// The bulk goes two bins at a time, each Pair holding real parts or
// imaginary parts only: the twiddle factors are then read as they lie and
// nothing is shuffled but the partners' order.
template <class One, class Two>
[[gnu::always_inline]] inline void splitSpectrum(const double* z, int n, const double* cosines,
                                                 const double* sines, One one, Two two)
{
    const int h = n / 2;
    one(0, 2 * (z[0] + z[1]), 0.0);
    one(h, 2 * (z[0] - z[1]), 0.0);
    // The middle bin is its own partner: there 2 X = 2 conj Z.
    one(h / 2, 2 * z[h], -2 * z[h + 1]);
    // Bin 1 and its partner alone, so that the rest pair up: h/2 - 2 bins
    // lie between bin 1 and the middle, an even number. (For n = 4 bin 1 is
    // the middle.)
    if (h / 2 > 1) {
        const int j = h - 1;
        const double er = z[2] + z[2 * j], ei = z[3] - z[2 * j + 1];
        const double orr = z[3] + z[2 * j + 1], oi = z[2 * j] - z[2];
        const double tr = cosines[1] * orr + sines[1] * oi, ti = cosines[1] * oi - sines[1] * orr;
        one(1, er + tr, ei + ti);
        one(j, er - tr, ti - ei);
    }
    for (int k = 2; k + 1 < h / 2; k += 2) {
        const int j = h - k;
        const Pair a0 = loadPair(z + 2 * k), a1 = loadPair(z + 2 * k + 2);
        const Pair b0 = loadPair(z + 2 * j), b1 = loadPair(z + 2 * j - 2);
        // Lane 0 for bin k (partner j), lane 1 for bin k + 1 (partner j - 1).
        const Pair ar = {a0[0], a1[0]}, ai = {a0[1], a1[1]};
        const Pair br = {b0[0], b1[0]}, bi = {b0[1], b1[1]};
        const Pair er = ar + br, ei = ai - bi, orr = ai + bi, oi = br - ar;
        const Pair c = loadPair(cosines + k), s = loadPair(sines + k);
        const Pair tr = c * orr + s * oi, ti = c * oi - s * orr;
        two(k, er + tr, ei + ti);
        const Pair pr = er - tr, pi = ti - ei;
        two(j - 1, Pair{pr[1], pr[0]}, Pair{pi[1], pi[0]});
    }
}

#endif
