#include "spectral.h"

#include "fft_plan.h"
#include "hamming.h"

#include <cmath>

void makeSinTable(int n, double* table)
{
    const int half = n / 2, quarter = n / 4, eighth = n / 8;
    const double t = std::sin(kPi / n);
    double dc = 2 * t * t;
    double ds = std::sqrt(dc * (2 - dc));
    const double tt = 2 * dc;
    double c = 1;
    table[quarter] = 1;
    double s = 0;
    table[0] = 0;
    for (int i = 1; i < eighth; ++i) {
        c -= dc;
        dc += tt * c;
        s += ds;
        ds -= tt * s;
        table[i] = s;
        table[quarter - i] = c;
    }
    if (eighth != 0)
        table[eighth] = std::sqrt(0.5);
    for (int i = 0; i < quarter; ++i)
        table[half - i] = table[i];
    // Reads entries written earlier in this loop once i passes half, which
    // makes the last quarter a copy of the first.
    for (int i = 0; i < half + quarter; ++i)
        table[i + half] = -table[i];
}

void makeBitReverseTable(int n, int* table)
{
    int j = 0;
    for (int i = 0;; ++i) {
        table[i] = j;
        if (i + 1 >= n)
            break;
        int k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

int fftComplex(double* re, double* im, int n, int inverse)
{
    const FftPlan* const plan = FftPlan::forLength(n);
    if (plan == nullptr || !plan->transform(re, im, inverse != 0))
        return 1;
    if (inverse == 0) {
        // n is a power of two, so multiplying by 1/n divides exactly.
        const double scale = 1.0 / n;
        for (int i = 0; i < n; ++i) {
            re[i] *= scale;
            im[i] *= scale;
        }
    }
    return 0;
}

namespace {

// The four-quadrant angle in (-pi, pi]; re = 0 with im = 0 cannot reach here
// because such a bin has no power.
double quadrantAngle(double re, double im)
{
    if (re > 0)
        return std::atan(im / re);
    if (re < 0) {
        const double angle = std::atan(im / re) + kPi;
        return angle > kPi ? angle - kTwoPi : angle;
    }
    return im > 0 ? kHalfPi : -kHalfPi;
}

} // namespace

void calcPowerPhase(const double* re, const double* im, double* power, double* phase, int n,
                    int& half)
{
    half = n / 2;
    for (int i = 0; i < n; ++i) {
        power[i] = re[i] * re[i] + im[i] * im[i];
        phase[i] = power[i] <= 1e-16 ? 0.0 : quadrantAngle(re[i], im[i]);
    }
}

void applyHammingWindow(double* v, int n)
{
    const double* const weights = hammingWeights(n);
    if (weights != nullptr) {
        for (int i = 0; i < n; ++i)
            v[i] *= weights[i];
        return;
    }
    for (int i = 0; i < n; ++i)
        v[i] *= hammingWeight(i, n);
}
