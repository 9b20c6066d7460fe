// The transforms checked against the definition of the DFT, evaluated term by
// term with the library's own sin and cos. Neither the code under test nor the
// reference formulation may supply the check's twiddle factors: a wrong sine
// table shared by both would otherwise pass unnoticed.
#include "spectral.h"

#include "reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Complex
{
    std::vector<double> re, im;
};

// X[k] = scale * sum_m x[m] e^(sign 2 pi i k m / n), in long double.
Complex naiveDft(const Complex& x, int sign, long double scale)
{
    const int n = static_cast<int>(x.re.size());
    const long double twoPi = 6.283185307179586476925286766559L;
    Complex out{std::vector<double>(n), std::vector<double>(n)};
    for (int k = 0; k < n; ++k) {
        long double sumRe = 0, sumIm = 0;
        for (int m = 0; m < n; ++m) {
            // k * m reduced mod n keeps the angle small and exact.
            const long double angle = sign * twoPi * ((static_cast<long>(k) * m) % n) / n;
            const long double c = std::cos(angle), s = std::sin(angle);
            sumRe += x.re[m] * c - x.im[m] * s;
            sumIm += x.re[m] * s + x.im[m] * c;
        }
        out.re[k] = static_cast<double>(scale * sumRe);
        out.im[k] = static_cast<double>(scale * sumIm);
    }
    return out;
}

Complex randomSignal(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-32768.0, 32767.0);
    Complex x{std::vector<double>(n), std::vector<double>(n)};
    for (int i = 0; i < n; ++i) {
        x.re[i] = value(random);
        x.im[i] = value(random);
    }
    return x;
}

using Transform = int (*)(double*, double*, int, int);

struct Case
{
    const char* name;
    Transform transform;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class NaiveDft : public ::testing::TestWithParam<Case>
{
};

// Forward: 1/n-scaled, e^(-i...); inverse: unscaled, e^(+i...).
TEST_P(NaiveDft, BothDirectionsMatchTheDefinition)
{
    for (int n = 8; n <= 256; n *= 2) {
        const Complex x = randomSignal(n, static_cast<unsigned>(n));
        for (const int inverse : {0, 1}) {
            const Complex expected =
                naiveDft(x, inverse ? +1 : -1, inverse ? 1.0L : 1.0L / n);
            Complex y = x;
            ASSERT_EQ(GetParam().transform(y.re.data(), y.im.data(), n, inverse), 0);
            // Rounding grows with log2(n) and with the largest output (up to
            // n * 32768 unscaled): a bound relative to that still catches any
            // wrong twiddle factor, which errs by whole input values.
            const double tolerance = (inverse ? n * 32768.0 : 32768.0) * 1e-13;
            for (int k = 0; k < n; ++k) {
                ASSERT_NEAR(y.re[k], expected.re[k], tolerance)
                    << "n " << n << " inverse " << inverse << " bin " << k;
                ASSERT_NEAR(y.im[k], expected.im[k], tolerance)
                    << "n " << n << " inverse " << inverse << " bin " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Transforms, NaiveDft,
                         ::testing::Values(Case{"Library", fftComplex},
                                           Case{"Reference", ref::fftComplex}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
