#ifndef KOEVRA_ANALYSIS_FFT_PLAN_H
#define KOEVRA_ANALYSIS_FFT_PLAN_H

#include <vector>

// The tables of one transform length, made once and then only read, so any
// number of threads may transform with the same plan at the same time.
class FftPlan
{
public:
    // The plan of length n, made at its first use; null when n is not a power
    // of two of at least 4 or memory ran out (a later call tries again).
    static const FftPlan* forLength(int n);

    int length() const { return m_n; }
    // sin(2 pi i / n) for i = 0 ... n + n/4 - 1.
    const double* sine() const { return m_sine.data(); }

    // Entry i: i with its log2(n) low bits reversed.
    const int* bitReverse() const { return m_bitReverse.data(); }

    // In-place transform without the 1/n scaling of the forward direction.
    void transform(double* re, double* im, bool inverse) const;
    // The same for input already stored in bit-reversed order (sample m at
    // bitReverse()[m]), as a caller that fills the arrays can arrange for free.
    void transformBitReversed(double* re, double* im, bool inverse) const;

private:
    explicit FftPlan(int n);
    void permute(double* re, double* im) const;
    template <bool Inverse>
    void butterflies(double* re, double* im) const;

    int m_n;
    std::vector<double> m_sine;
    std::vector<int> m_bitReverse;
    // Index pairs (i, j), i < j, that the bit-reversal permutation swaps.
    std::vector<int> m_swapLow;
    std::vector<int> m_swapHigh;
    // Twiddles of the radix-4 stages, stage after stage: for the stage that
    // joins four transforms of k points, W^j, W^2j and W^3j (W = e^(-2 pi i/4k))
    // for j = 0 ... k-1, as cosines and sines.
    std::vector<double> m_cos1, m_sin1, m_cos2, m_sin2, m_cos3, m_sin3;
};

#endif
