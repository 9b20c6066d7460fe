/*
 * Checks realForward and realInverse against ref::fftComplex on repeatable random signals. The
 * forward test compares bins 0 to n/2 of the full complex spectrum, and the inverse test feeds
 * those same bins back and expects the real samples. The last test pins the lengths that are
 * refused and looks for outputs left as they were.
 */
#include "fft/real_fft.h"

#include "narrow_vectors.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<double> randomSignal(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    std::vector<double> v(n);
    for (double& x : v)
        x = value(random);
    return v;
}

TEST(RealFft, ForwardMatchesTheComplexTransform)
{
    for (int n : {8, 16, 32, 64, 2048, 4096}) {
        const std::vector<double> x = randomSignal(n, n);
        std::vector<double> eRe = x, eIm(n, 0.0);
        ref::fftComplex(eRe.data(), eIm.data(), n, 0);
        // Both builds of the split, and the same bins from each to the bit.
        std::vector<double> wideRe(n / 2 + 1), wideIm(n / 2 + 1);
        // The wide pass has to come first: it fills wideRe and wideIm, which the narrow pass then
        // compares bit for bit.
        for (const bool narrow : {false, true}) {
            const auto hold = NarrowVectorsIf(narrow);
            std::vector<double> re(n / 2 + 1), im(n / 2 + 1);
            ASSERT_TRUE(realForward(x.data(), nullptr, n, re.data(), im.data()));
            for (int k = 0; k <= n / 2; ++k) {
                ASSERT_NEAR(re[k], eRe[k], 1e-10) << "n " << n << " bin " << k;
                ASSERT_NEAR(im[k], eIm[k], 1e-10) << "n " << n << " bin " << k;
            }
            // Bins 0 and n/2 weigh real samples with +1 and -1 only, so their imaginary part must
            // be exactly 0, not just close.
            EXPECT_EQ(im[0], 0.0);
            EXPECT_EQ(im[n / 2], 0.0);
            if (narrow) {
                EXPECT_EQ(re, wideRe) << "n " << n;
                EXPECT_EQ(im, wideIm) << "n " << n;
            } else {
                wideRe = re;
                wideIm = im;
            }
        }
    }
}

TEST(RealFft, InverseMatchesTheComplexTransform)
{
    for (int n : {8, 32, 4096}) {
        // A conjugate-symmetric spectrum: the transform of a real signal.
        std::vector<double> sRe = randomSignal(n, 3 * n), sIm(n, 0.0);
        ref::fftComplex(sRe.data(), sIm.data(), n, 0);
        // For a real signal bin n-k is the conjugate of bin k, so n/2+1 bins carry the whole
        // spectrum.
        std::vector<double> re(sRe.begin(), sRe.begin() + n / 2 + 1);
        std::vector<double> im(sIm.begin(), sIm.begin() + n / 2 + 1);
        std::vector<double> eRe = sRe, eIm = sIm;
        ref::fftComplex(eRe.data(), eIm.data(), n, 1);
        // Into an array aligned for the vector unit and into one that is not:
        // the transform writes the one in place and the other through a copy.
        std::vector<double> y(n + 1);
        for (double* const out : {y.data(), y.data() + 1}) {
            ASSERT_TRUE(realInverse(re.data(), im.data(), n, out));
            for (int m = 0; m < n; ++m)
                ASSERT_NEAR(out[m], eRe[m], 1e-9) << "n " << n << " sample " << m;
        }
    }
}

TEST(RealFft, LengthsWithoutTablesAreRefused)
{
    double re[8] = {1, 2, 3, 4, 5, 6, 7, 8}, im[8] = {};
    const double x[12] = {};
    double y[12] = {9};
    // 0, 2 and 4 are too short, although 2 and 4 are powers of two; 6 and 12 are not powers of
    // two.
    for (int n : {0, 2, 4, 6, 12}) {
        EXPECT_FALSE(realForward(x, nullptr, n, re, im)) << n;
        EXPECT_FALSE(realInverse(re, im, n, y)) << n;
    }
    EXPECT_EQ(re[3], 4.0);
    EXPECT_EQ(y[0], 9.0);
}

} // namespace
