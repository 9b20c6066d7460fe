#include "real_fft.h"

#include "fft_plan.h"

namespace {

struct Plans
{
    const FftPlan* half;
    const FftPlan* full; // for its sine table: the twiddles e^(-2 pi i k / n)
};

bool plansFor(int n, Plans& plans)
{
    plans.half = FftPlan::forLength(n / 2);
    plans.full = n >= 8 ? FftPlan::forLength(n) : nullptr;
    return plans.half != nullptr && plans.full != nullptr;
}

} // namespace

// With Z the transform of the packed signal, E = (Z[k] + conj Z[h-k]) / 2 is
// the spectrum of the even samples and O = (Z[k] - conj Z[h-k]) / 2i that of
// the odd ones; X[k] = E + W^k O and X[h-k] = conj(E - W^k O), W = e^(-2 pi i/n).
bool realForward(const double* x, const double* window, int n, double* re, double* im)
{
    Plans plans{};
    if (!plansFor(n, plans))
        return false;
    const int h = n / 2;
    // Gathered in bit-reversed order, the order the transform starts from.
    const int* const reversed = plans.half->bitReverse();
    if (window != nullptr) {
        for (int m = 0; m < h; ++m) {
            const int j = 2 * reversed[m];
            re[m] = window[j] * x[j];
            im[m] = window[j + 1] * x[j + 1];
        }
    } else {
        for (int m = 0; m < h; ++m) {
            const int j = 2 * reversed[m];
            re[m] = x[j];
            im[m] = x[j + 1];
        }
    }
    plans.half->transformBitReversed(re, im, false);
    const double* const sine = plans.full->sine();
    const double scale = 1.0 / n;
    const double halfScale = 0.5 / n;
    const double z0r = re[0], z0i = im[0];
    re[0] = (z0r + z0i) * scale;
    im[0] = 0;
    re[h] = (z0r - z0i) * scale;
    im[h] = 0;
    for (int k = 1; k <= h / 2; ++k) {
        const int m = h - k;
        const double a = re[k], b = im[k], c = re[m], d = im[m];
        const double er = a + c, ei = b - d;
        const double orr = b + d, oi = c - a;
        const double cw = sine[k + n / 4], sw = sine[k];
        const double tr = cw * orr + sw * oi, ti = cw * oi - sw * orr;
        re[k] = (er + tr) * halfScale;
        im[k] = (ei + ti) * halfScale;
        re[m] = (er - tr) * halfScale;
        im[m] = (ti - ei) * halfScale;
    }
    return true;
}

// The even samples have the spectrum A[k] = Y[k] + conj Y[h-k], the odd ones
// B[k] = (Y[k] - conj Y[h-k]) e^(2 pi i k / n); one inverse transform of
// A + iB gives both.
bool realInverse(double* re, double* im, int n)
{
    Plans plans{};
    if (!plansFor(n, plans))
        return false;
    const int h = n / 2;
    const double* const sine = plans.full->sine();
    const double y0 = re[0], yh = re[h];
    re[0] = y0 + yh;
    im[0] = y0 - yh;
    for (int k = 1; k <= h / 2; ++k) {
        const int m = h - k;
        const double a = re[k], b = im[k], c = re[m], d = im[m];
        const double ar = a + c, ai = b - d;
        const double dr = a - c, di = b + d;
        const double cw = sine[k + n / 4], sw = sine[k];
        const double br = dr * cw - di * sw, bi = dr * sw + di * cw;
        re[k] = ar - bi;
        im[k] = ai + br;
        re[m] = ar + bi;
        im[m] = br - ai;
    }
    plans.half->transform(re, im, true);
    return true;
}
