/*
 * Computes the expected values for the analysis tests, rebuilding every table on each call so that
 * no state is shared. voiceprintFrame runs the chain for one frame: window, transform and power
 * give the standard row, while restoreWidebandPhase works from the unwindowed frame to give the
 * restored row. toDecibelPair then scales such rows to decibels, and alignRestoredLevels shifts
 * the restored rows to the level of the standard ones. Most buffers are changed in place, so
 * callers must copy whatever they still need.
 */
#include "reference.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ref {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;

// Fills n + n/4 entries with sin(2*pi*i/n); the extra quarter lets a cosine be read as the entry
// n/4 further on. The recurrence starts from dc = 1 - cos(2*pi/n) and ds = sin(2*pi/n), and is run
// over the first eighth only.
void makeSinTable(int n, double* table)
{
    const int H = n / 2, Q = n / 4, E = n / 8;
    const double t = std::sin(kPi / n);
    double dc = 2 * t * t;
    double ds = std::sqrt(dc * (2 - dc));
    const double tt = 2 * dc;
    double c = 1;
    table[Q] = 1;
    double s = 0;
    table[0] = 0;
    // Sines fill the quarter from the bottom while cosines fill it from the top, and the two meet
    // at E. For n = 8 the loop does not run at all: entry 1 is set to sqrt(0.5) and entry 2 is
    // already 1.
    for (int i = 1; i < E; ++i) {
        c = c - dc;
        dc = dc + tt * c;
        s = s + ds;
        ds = ds - tt * s;
        table[i] = s;
        table[Q - i] = c;
    }
    if (E != 0)
        table[E] = std::sqrt(0.5);
    for (int i = 0; i < Q; ++i)
        table[H - i] = table[i];
    // Must run upwards: from i = H on it reads entries that this same loop has written.
    for (int i = 0; i < H + Q; ++i)
        table[i + H] = -table[i];
}

// Counts upwards with the bits mirrored: a carry starts at the top bit and moves down. For n = 8
// the table is 0, 4, 2, 6, 1, 5, 3, 7.
void makeBitReverseTable(int n, int* table)
{
    int j = 0;
    for (int i = 0;; ++i) {
        table[i] = j;
        // Leaves before the last increment. With j = n-1 every bit would be cleared, k would reach
        // 0 and the loop below would never end.
        if (i + 1 >= n)
            break;
        int k = n / 2;
        while (k <= j) {
            j = j - k;
            k = k / 2;
        }
        j = j + k;
    }
}

} // namespace

// In-place radix-2 transform for n a power of two. Only the forward direction divides by n, so
// forward followed by inverse gives the input back and forward bin 0 is the mean.
int fftComplex(double* re, double* im, int n, int inverse)
{
    std::vector<double> sine(n + n / 4);
    std::vector<int> bitrev(n);
    makeSinTable(n, sine.data());
    makeBitReverseTable(n, bitrev.data());
    for (int i = 0; i < n; ++i) {
        const int j = bitrev[i];
        // The bound lets the optimiser see that j stays inside the arrays.
        if (i < j && j < n) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    // k is half the length of the blocks being joined, and d is the table step for them. With n =
    // 8 and k = 2 the step is 2, so j = 1 reads the sine of a quarter turn.
    for (int k = 1; k < n; k *= 2) {
        const int d = n / (2 * k);
        int h = 0;
        for (int j = 0; j < k; ++j) {
            const double c = sine[h + n / 4];
            const double s = inverse != 0 ? -sine[h] : sine[h];
            for (int i = j; i < n; i += 2 * k) {
                const int ik = i + k;
                const double dx = s * im[ik] + c * re[ik];
                const double dy = c * im[ik] - s * re[ik];
                re[ik] = re[i] - dx;
                re[i] = re[i] + dx;
                im[ik] = im[i] - dy;
                im[i] = im[i] + dy;
            }
            h = h + d;
        }
    }
    if (inverse == 0) {
        for (int i = 0; i < n; ++i) {
            re[i] = re[i] / n;
            im[i] = im[i] / n;
        }
    }
    return 0;
}

void calcPowerPhase(const double* re, const double* im, double* power, double* phase, int n,
                    int& half)
{
    half = n / 2;
    for (int i = 0; i < n; ++i) {
        power[i] = re[i] * re[i] + im[i] * im[i];
        if (power[i] <= 1e-16) {
            phase[i] = 0;
        } else if (re[i] > 0) {
            phase[i] = std::atan(im[i] / re[i]);
        } else if (re[i] < 0) {
            // atan covers only the right half plane, so the left half is turned by pi and folded
            // back into (-pi, pi]. For (-1, -1) that is pi/4 + pi = 5*pi/4, which becomes -3*pi/4.
            phase[i] = std::atan(im[i] / re[i]) + kPi;
            if (phase[i] > kPi)
                phase[i] -= kTwoPi;
        } else {
            phase[i] = im[i] > 0 ? kHalfPi : -kHalfPi;
        }
    }
}

void applyHammingWindow(double* v, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = (0.54 - 0.46 * std::cos(kTwoPi * i / (n - 1))) * v[i];
}

// Flattens the spectrum of the frame, turns it back into a signal, follows the short transform of
// that signal over time and sums the power spectra of the chosen bands into out. re and im are
// scratch arrays of N values whose contents on entry do not matter.
void restoreWidebandPhase(const double* src, double* re, double* im, int N, int n, int bandHigh,
                          int bandLow, double* out, double x)
{
    std::vector<double> P(N), phi(N), S(static_cast<std::size_t>(n) * N);
    std::vector<double> sre(n), sim(n);
    int half = 0;
    for (int k = 0; k < N; ++k)
        out[k] = 0;
    for (int i = 0; i < N; ++i) {
        re[i] = src[i];
        im[i] = 0;
    }
    double lo = re[0], hi = re[0];
    for (int i = 0; i < N; ++i) {
        lo = std::min(lo, re[i]);
        hi = std::max(hi, re[i]);
    }
    // A nearly constant frame is marked with -1 in the lower half of out; the upper half keeps the
    // zeros written above.
    if (hi - lo < 5.0) {
        for (int k = 0; k < N / 2; ++k)
            out[k] = -1.0;
        return;
    }
    applyHammingWindow(re, N);
    fftComplex(re, im, N, 0);
    calcPowerPhase(re, im, P.data(), phi.data(), N, half);
    double maxP = 0;
    for (int k = 1; k < N / 2; ++k)
        maxP = std::max(maxP, P[k]);
    const double thr = x * maxP;
    P[0] = 0;
    for (int i = 0; i < N; ++i) {
        // A bin without power has no gain, also when the threshold is 0.
        const double g = P[i] == 0 ? 0.0 : std::sqrt(P[i] / (thr + P[i]));
        re[i] = g * std::cos(phi[i]);
        im[i] = g * std::sin(phi[i]);
    }
    fftComplex(re, im, N, 1);
    for (int l = 0; l < N; ++l) {
        for (int j = 0; j < n; ++j) {
            // Windows that run past the end repeat the last sample, so each of the N positions
            // gets a value.
            const int idx = l + j < N ? l + j : N - 1;
            sre[j] = re[idx];
            sim[j] = 0;
        }
        fftComplex(sre.data(), sim.data(), n, 0);
        for (int m = 0; m < n; ++m)
            S[static_cast<std::size_t>(m) * N + l] = sre[m];
    }
    for (int m = bandLow; m <= bandHigh; ++m) {
        for (int l = 0; l < N; ++l) {
            re[l] = S[static_cast<std::size_t>(m) * N + l];
            im[l] = 0;
        }
        applyHammingWindow(re, N);
        fftComplex(re, im, N, 0);
        calcPowerPhase(re, im, P.data(), phi.data(), N, half);
        P[0] = 0;
        const double w = m == 0 ? 0.5 : 1.0;
        for (int k = 0; k < N; ++k)
            out[k] = out[k] + w * P[k];
    }
}

// Scales both rows to a maximum of 1 and converts them to decibels, overwriting stdPower and rest.
// The restored row is first stretched to the logarithm of the standard maximum M: with M = 1000, a
// bin at half the restored maximum becomes exp(3.45), about 31.6, and ends at -30 dB. Bins without
// a positive value take the level of the smallest positive one.
void toDecibelPair(double* stdPower, double* stdDb, double* rest, double* restDb, int count)
{
    double M = 0;
    for (int i = 0; i < count; ++i)
        M = std::max(M, stdPower[i]);
    if (M <= 0)
        M = 1;
    for (int i = 0; i < count; ++i)
        stdPower[i] = stdPower[i] / M;
    double smin = 1;
    for (int i = 0; i < count; ++i)
        if (stdPower[i] > 0 && stdPower[i] < smin)
            smin = stdPower[i];
    for (int i = 0; i < count; ++i)
        stdDb[i] = stdPower[i] > 0 ? 20 * std::log10(stdPower[i]) : 20 * std::log10(smin);
    const double L = std::log(M);
    double G = 0;
    for (int i = 0; i < count; ++i)
        G = std::max(G, rest[i]);
    if (G <= 0)
        G = 1;
    for (int i = 0; i < count; ++i)
        if (rest[i] > 0)
            rest[i] = L * rest[i] / G;
    // Zero and marked bins stay out of this, since exp would turn them into positive levels.
    for (int i = 0; i < count; ++i)
        if (rest[i] > 0)
            rest[i] = std::exp(rest[i]);
    double T = 0;
    for (int i = 0; i < count; ++i)
        T = std::max(T, rest[i]);
    if (T <= 0)
        T = 1;
    for (int i = 0; i < count; ++i)
        if (rest[i] > 0)
            rest[i] = rest[i] / T;
    double rmin = 1;
    for (int i = 0; i < count; ++i)
        if (rest[i] > 0 && rest[i] < rmin)
            rmin = rest[i];
    for (int i = 0; i < count; ++i)
        restDb[i] = rest[i] > 0 ? 20 * std::log10(rest[i]) : 20 * std::log10(rmin);
}

// Shifts each restored row so that its mean over columns 1 and up equals that of the standard row,
// then cuts values above 0. Means of -30 and -50 give g = 20, so a restored -10 becomes -30.
// Column 0 is neither counted nor changed.
void alignRestoredLevels(const double* stdDb, double* restDb, int rows, int cols)
{
    const int E = cols - 1;
    for (int f = 0; f < rows; ++f) {
        const double* s = stdDb + static_cast<std::size_t>(f) * cols;
        double* r = restDb + static_cast<std::size_t>(f) * cols;
        double sumR = 0, sumS = 0;
        for (int j = 1; j < cols; ++j) {
            sumR += r[j];
            sumS += s[j];
        }
        const double g = sumR / E - sumS / E;
        for (int j = 1; j < cols; ++j) {
            r[j] = r[j] - g;
            if (r[j] > 0)
                r[j] = 0;
        }
    }
}

void voiceprintFrame(const double* span, int i, int N, int shift, double x, double* stdRow,
                     double* restRow)
{
    std::vector<double> re(N), im(N), power(N), phase(N), restored(N);
    const double* frame = span + static_cast<std::size_t>(i) * shift;
    for (int k = 0; k < N; ++k)
        re[k] = frame[k];
    int half = 0;
    applyHammingWindow(re.data(), N);
    fftComplex(re.data(), im.data(), N, 0);
    calcPowerPhase(re.data(), im.data(), power.data(), phase.data(), N, half);
    // Takes the raw frame, because the restoration applies its own window. re and im serve as
    // scratch here, which is fine as power has already been taken from them.
    restoreWidebandPhase(frame, re.data(), im.data(), N, 4, 1, 0, restored.data(), x);
    restored[0] = 0;
    power[0] = 0;
    for (int k = 0; k < half; ++k) {
        stdRow[k] = power[k];
        restRow[k] = restored[k];
    }
}

} // namespace ref
