/*
 * Tests the three building blocks of the spectrum: the complex transform, power and phase, and the
 * Hamming window. The transform is held to the reference within a tolerance relative to the
 * largest bin, while power, phase and window must equal it exactly. Small hand-worked cases pin
 * the scaling, the phase rules and the window weights, and other tests cover lengths that are
 * refused or empty and two threads transforming at once.
 */
#include "spectral.h"

#include "angles.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

// The same seed gives the same values again, so a failing case can be repeated.
std::vector<double> randomValues(int n, unsigned seed, double scale = 1000.0)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-scale, scale);
    std::vector<double> v(n);
    for (double& x : v)
        x = value(random);
    return v;
}

double largestMagnitude(const std::vector<double>& re, const std::vector<double>& im)
{
    double largest = 0;
    for (std::size_t i = 0; i < re.size(); ++i)
        largest = std::max(largest, std::hypot(re[i], im[i]));
    return largest;
}

// The forward direction divides by n: bin 0 is 10/4 = 2.5, and bin 1 is (1 - 3)/4 = -0.5 with an
// imaginary part of (4 - 2)/4 = 0.5.
TEST(FftComplex, FourPointForward)
{
    double re[4] = {1, 2, 3, 4}, im[4] = {0, 0, 0, 0};
    ASSERT_EQ(fftComplex(re, im, 4, 0), 0);
    const double expectedRe[4] = {2.5, -0.5, -0.5, -0.5}, expectedIm[4] = {0, 0.5, 0, -0.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(re[i], expectedRe[i]) << "bin " << i;
        EXPECT_DOUBLE_EQ(im[i], expectedIm[i]) << "bin " << i;
    }
}

TEST(FftComplex, MatchesTheReferenceInBothDirections)
{
    for (int n : {4, 8, 16, 32, 64, 128, 1024, 2048, 4096, 8192}) {
        for (int inverse : {0, 1}) {
            // Different seeds keep the real and imaginary parts unrelated, so swapping them would
            // show.
            std::vector<double> re = randomValues(n, 10 + n), im = randomValues(n, 20 + n);
            std::vector<double> expectedRe = re, expectedIm = im;
            ASSERT_EQ(fftComplex(re.data(), im.data(), n, inverse), 0);
            ref::fftComplex(expectedRe.data(), expectedIm.data(), n, inverse);
            const double tolerance = 1e-12 * largestMagnitude(expectedRe, expectedIm);
            for (int i = 0; i < n; ++i) {
                ASSERT_NEAR(re[i], expectedRe[i], tolerance) << "n " << n << " bin " << i;
                ASSERT_NEAR(im[i], expectedIm[i], tolerance) << "n " << n << " bin " << i;
            }
        }
    }
}

// The inverse does not scale, so the division by n in the forward step alone must bring the input
// back.
TEST(FftComplex, ForwardThenInverseGivesTheInputBack)
{
    for (int n : {4, 8, 512, 4096}) {
        const std::vector<double> re0 = randomValues(n, 1), im0 = randomValues(n, 2);
        std::vector<double> re = re0, im = im0;
        fftComplex(re.data(), im.data(), n, 0);
        fftComplex(re.data(), im.data(), n, 1);
        for (int i = 0; i < n; ++i) {
            ASSERT_NEAR(re[i], re0[i], 1e-9) << "n " << n << " sample " << i;
            ASSERT_NEAR(im[i], im0[i], 1e-9) << "n " << n << " sample " << i;
        }
    }
}

// A return value of 1 means refused. The list holds powers of two that are too short, lengths that
// are no power of two, and a negative one.
TEST(FftComplex, LengthsWithoutTablesLeaveTheArraysAlone)
{
    for (int n : {0, 1, 2, 3, 6, 12, -8}) {
        double re[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, im[12] = {};
        EXPECT_EQ(fftComplex(re, im, n, 0), 1) << "n " << n;
        EXPECT_EQ(re[5], 6.0);
        EXPECT_EQ(im[5], 0.0);
    }
}

// No other test here uses the length 16384, so its first use falls to the two threads. Each thread
// writes only its own flag, which is read after the joins.
TEST(FftComplex, TwoThreadsAtOnce)
{
    auto work = [](int n, unsigned seed, bool& ok) {
        ok = true;
        for (int round = 0; round < 20; ++round) {
            std::vector<double> re = randomValues(n, seed + round), im(n, 0.0);
            std::vector<double> expectedRe = re, expectedIm = im;
            fftComplex(re.data(), im.data(), n, 0);
            ref::fftComplex(expectedRe.data(), expectedIm.data(), n, 0);
            for (int i = 0; i < n; ++i)
                ok = ok && std::abs(re[i] - expectedRe[i]) < 1e-9 &&
                     std::abs(im[i] - expectedIm[i]) < 1e-9;
        }
    };
    bool okA = false, okB = false;
    // std::thread copies its arguments, so the flag has to be passed through std::ref for the
    // result to come back.
    std::thread a(work, 16384, 100u, std::ref(okA));
    std::thread b(work, 16384, 200u, std::ref(okB));
    a.join();
    b.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

struct PhaseCase
{
    double re, im, phase;
};

TEST(CalcPowerPhase, PhaseRules)
{
    const PhaseCase cases[] = {
        {-6e-9, 8e-9, 0.0},   // power exactly 1e-16: phase 0
        {-1e-8, 0, kPi},      // power just above 1e-16
        {0, 2e-8, kHalfPi},   // power 4e-16: re = 0, im > 0
        {0, -2e-8, -kHalfPi}, // re = 0, im < 0
        {-1, 0, kPi},         // pi, not -pi
        {-1, -1, -3 * kPi / 4}, {-1, 1, 3 * kPi / 4}, {1, 1, kPi / 4},
        {1, -1, -kPi / 4},      {0, 0, 0.0},          {3, 0, 0.0},
    };
    for (const PhaseCase& c : cases) {
        // The -1 values cannot be right for power, so a value that was never written is noticed.
        double power = -1, phase = -1;
        int half = -1;
        calcPowerPhase(&c.re, &c.im, &power, &phase, 1, half);
        EXPECT_EQ(power, c.re * c.re + c.im * c.im);
        EXPECT_DOUBLE_EQ(phase, c.phase) << "re " << c.re << " im " << c.im;
    }
}

TEST(CalcPowerPhase, HalfIsTruncated)
{
    for (int n : {1, 4, 5, 7, 4096}) {
        std::vector<double> re(n, 1.0), im(n, 0.0), power(n), phase(n);
        int half = -1;
        calcPowerPhase(re.data(), im.data(), power.data(), phase.data(), n, half);
        EXPECT_EQ(half, n / 2);
    }
}

TEST(CalcPowerPhase, MatchesTheReference)
{
    const int n = 4096;
    std::vector<double> re = randomValues(n, 5, 1.0), im = randomValues(n, 6, 1.0);
    // Zeros at multiples of 7 and 11 reach the branch for re = 0, and at multiples of 77 both
    // parts are 0 and the phase must be 0.
    for (int i = 0; i < n; i += 7)
        re[i] = 0;
    for (int i = 0; i < n; i += 11)
        im[i] = 0;
    std::vector<double> power(n), phase(n), expectedPower(n), expectedPhase(n);
    int half = 0, expectedHalf = 0;
    calcPowerPhase(re.data(), im.data(), power.data(), phase.data(), n, half);
    ref::calcPowerPhase(re.data(), im.data(), expectedPower.data(), expectedPhase.data(), n,
                        expectedHalf);
    EXPECT_EQ(half, expectedHalf);
    EXPECT_EQ(power, expectedPower);
    EXPECT_EQ(phase, expectedPhase);
}

// With an even number of points the peak of 1 falls between samples 2047 and 2048, so both lie
// just below 1 and must be equal. The ends weigh 0.54 - 0.46 = 0.08.
TEST(HammingWindow, WeightsOf4096Points)
{
    std::vector<double> v(4096, 1.0);
    applyHammingWindow(v.data(), 4096);
    EXPECT_NEAR(v[0], 0.08, 1e-15);
    EXPECT_NEAR(v[4095], 0.08, 1e-15);
    EXPECT_LT(v[2047], 1.0);
    EXPECT_LT(v[2048], 1.0);
    EXPECT_GT(v[2047], 0.99999);
    EXPECT_EQ(v[2047], v[2048]);
}

TEST(HammingWindow, MatchesTheReference)
{
    // Starts at 2 because the weights divide by n - 1.
    for (int n : {2, 3, 4, 100, 4096}) {
        std::vector<double> v = randomValues(n, 9), expected = v;
        applyHammingWindow(v.data(), n);
        ref::applyHammingWindow(expected.data(), n);
        EXPECT_EQ(v, expected) << "n " << n;
    }
}

// A count of 0 or less must leave the value alone.
TEST(HammingWindow, NothingHappensWithoutPoints)
{
    double v = 7;
    applyHammingWindow(&v, 0);
    applyHammingWindow(&v, -3);
    EXPECT_EQ(v, 7.0);
}

} // namespace
