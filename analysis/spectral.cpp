/*
 * Transforms a complex signal in place, turns its bins into power and angle, and weights a frame
 * by the Hamming window. The functions keep no state of their own. A frame is windowed first, then
 * transformed, then measured.
 */
#include "spectral.h"

#include "angles.h"
#include "fft/fft_plan.h"
#include "hamming.h"

#include <cmath>

int fftComplex(double* re, double* im, int n, int inverse)
{
    const FftPlan* const plan = FftPlan::forLength(n);
    if (plan == nullptr || !plan->transform(re, im, inverse != 0))
        return 1;
    if (inverse == 0) {
        // The analysis's forward scaling (fft/fft_plan.h).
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
        // The arctangent lies within a quarter turn of 0, so the left half-plane needs half a turn
        // more: (-1, -1) gives pi/4 + pi = 5pi/4, folded back to -3pi/4.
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
        // The phase reads re and im after this write, so power must not share their arrays.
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
