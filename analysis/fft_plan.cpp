#include "fft_plan.h"

#include "pair.h"
#include "fft_tables.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>

namespace {

int log2Exact(int n)
{
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

bool isTransformLength(int n) { return n >= 4 && (n & (n - 1)) == 0; }

// x * W for the twiddle W = c -/+ i s (forward / inverse).
template <bool Inverse, class T>
void rotate(T xr, T xi, T c, T s, T& yr, T& yi)
{
    if (Inverse) {
        yr = xr * c - xi * s;
        yi = xi * c + xr * s;
    } else {
        yr = xr * c + xi * s;
        yi = xi * c - xr * s;
    }
}

// The radix-4 butterfly on bit-reversed input: a, b, c, d are the points j,
// j + k, j + 2k, j + 3k of a group, b already rotated by W^2j, c by W^j and d
// by W^3j. Written for scalars and pairs alike.
template <bool Inverse, class T>
void combine4(T* ar, T* ai, T* br, T* bi, T* cr, T* ci, T* dr, T* di)
{
    const T sr = *ar + *br, si = *ai + *bi; // a + v
    const T tr = *ar - *br, ti = *ai - *bi; // a - v
    const T ur = *cr + *dr, ui = *ci + *di; // u + w
    const T vr = *cr - *dr, vi = *ci - *di; // u - w
    *ar = sr + ur;
    *ai = si + ui;
    *cr = sr - ur;
    *ci = si - ui;
    // (a - v) -/+ i (u - w): the quarter turn of the second stage.
    if (Inverse) {
        *br = tr - vi;
        *bi = ti + vr;
        *dr = tr + vi;
        *di = ti - vr;
    } else {
        *br = tr + vi;
        *bi = ti - vr;
        *dr = tr - vi;
        *di = ti + vr;
    }
}

void firstRadix2Stage(double* re, double* im, int n)
{
    for (int i = 0; i < n; i += 2) {
        const double r = re[i + 1], m = im[i + 1];
        re[i + 1] = re[i] - r;
        im[i + 1] = im[i] - m;
        re[i] += r;
        im[i] += m;
    }
}

// Four transforms of one point each: no twiddles at all.
template <bool Inverse>
void firstRadix4Stage(double* re, double* im, int n)
{
    for (int i = 0; i < n; i += 4) {
        double ar = re[i], ai = im[i], br = re[i + 1], bi = im[i + 1];
        double cr = re[i + 2], ci = im[i + 2], dr = re[i + 3], di = im[i + 3];
        combine4<Inverse>(&ar, &ai, &br, &bi, &cr, &ci, &dr, &di);
        re[i] = ar;
        im[i] = ai;
        re[i + 1] = br;
        im[i + 1] = bi;
        re[i + 2] = cr;
        im[i + 2] = ci;
        re[i + 3] = dr;
        im[i + 3] = di;
    }
}

struct Twiddles
{
    const double *c1, *s1, *c2, *s2, *c3, *s3;
};

// Joins groups of four transforms of k points (k even), two points at a time.
template <bool Inverse>
void radix4Stage(double* re, double* im, int n, int k, const Twiddles& t)
{
    for (int base = 0; base < n; base += 4 * k) {
        double* const r = re + base;
        double* const m = im + base;
        for (int j = 0; j < k; j += 2) {
            Pair ar = loadPair(r + j), ai = loadPair(m + j);
            Pair br, bi, cr, ci, dr, di;
            rotate<Inverse>(loadPair(r + j + k), loadPair(m + j + k), loadPair(t.c2 + j),
                            loadPair(t.s2 + j), br, bi);
            rotate<Inverse>(loadPair(r + j + 2 * k), loadPair(m + j + 2 * k), loadPair(t.c1 + j),
                            loadPair(t.s1 + j), cr, ci);
            rotate<Inverse>(loadPair(r + j + 3 * k), loadPair(m + j + 3 * k), loadPair(t.c3 + j),
                            loadPair(t.s3 + j), dr, di);
            combine4<Inverse>(&ar, &ai, &br, &bi, &cr, &ci, &dr, &di);
            storePair(r + j, ar);
            storePair(m + j, ai);
            storePair(r + j + k, br);
            storePair(m + j + k, bi);
            storePair(r + j + 2 * k, cr);
            storePair(m + j + 2 * k, ci);
            storePair(r + j + 3 * k, dr);
            storePair(m + j + 3 * k, di);
        }
    }
}

} // namespace

FftPlan::FftPlan(int n) : m_n(n), m_sine(n + n / 4), m_bitReverse(n)
{
    makeSinTable(n, m_sine.data());
    makeBitReverseTable(n, m_bitReverse.data());
    for (int i = 0; i < n; ++i) {
        if (i < m_bitReverse[i]) {
            m_swapLow.push_back(i);
            m_swapHigh.push_back(m_bitReverse[i]);
        }
    }
    const int firstK = log2Exact(n) % 2 == 0 ? 4 : 2;
    for (int k = firstK; k < n; k *= 4) {
        const int step = n / (4 * k);
        for (int j = 0; j < k; ++j) {
            for (int power = 1; power <= 3; ++power) {
                const int h = power * j * step;
                (power == 1 ? m_cos1 : power == 2 ? m_cos2 : m_cos3).push_back(m_sine[h + n / 4]);
                (power == 1 ? m_sin1 : power == 2 ? m_sin2 : m_sin3).push_back(m_sine[h]);
            }
        }
    }
}

const FftPlan* FftPlan::forLength(int n)
{
    if (!isTransformLength(n))
        return nullptr;
    static std::mutex mutex;
    static std::array<std::unique_ptr<const FftPlan>, 31> plans;
    const std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<const FftPlan>& plan = plans[log2Exact(n)];
    if (!plan) {
        try {
            plan.reset(new FftPlan(n));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return plan.get();
}

void FftPlan::permute(double* re, double* im) const
{
    const std::size_t count = m_swapLow.size();
    for (std::size_t p = 0; p < count; ++p) {
        const int i = m_swapLow[p], j = m_swapHigh[p];
        const double r = re[i], m = im[i];
        re[i] = re[j];
        im[i] = im[j];
        re[j] = r;
        im[j] = m;
    }
}

// An even number of radix-2 stages runs as radix-4 stages throughout; an odd
// number starts with one radix-2 stage.
template <bool Inverse>
void FftPlan::butterflies(double* re, double* im) const
{
    int k = 1;
    if (log2Exact(m_n) % 2 == 0) {
        firstRadix4Stage<Inverse>(re, im, m_n);
        k = 4;
    } else {
        firstRadix2Stage(re, im, m_n);
        k = 2;
    }
    std::size_t offset = 0;
    for (; k < m_n; k *= 4) {
        const Twiddles t{m_cos1.data() + offset, m_sin1.data() + offset, m_cos2.data() + offset,
                         m_sin2.data() + offset, m_cos3.data() + offset, m_sin3.data() + offset};
        radix4Stage<Inverse>(re, im, m_n, k, t);
        offset += k;
    }
}

void FftPlan::transform(double* re, double* im, bool inverse) const
{
    permute(re, im);
    transformBitReversed(re, im, inverse);
}

void FftPlan::transformBitReversed(double* re, double* im, bool inverse) const
{
    if (inverse)
        butterflies<true>(re, im);
    else
        butterflies<false>(re, im);
}
