/*
 * Checks logOf, a logarithm taken on several doubles at once, against std::log lane by lane.
 * Ordinary positive values may differ by a tiny tolerance, while zeros, negatives, subnormals and
 * infinities must give the library's result and leave the other lanes as they would have been. The
 * first two tests call logOf on a Pair directly; the last one goes through runWidest, so the same
 * demands are made at both settings of allowWideVectors.
 */
#include "simd/vector_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Relative for logarithms larger than 1, absolute below: log(1e300) is about 690.8 and may be off
// by 6.9e-13, while near x = 1, where the logarithm goes to 0, the allowance stays at 1e-15
// instead of vanishing.
double tolerance(double exact) { return 1e-15 * std::max(1.0, std::fabs(exact)); }

TEST(VectorLog, AgreesWithTheLibraryLogAcrossTheWholeRange)
{
    const double cases[] = {1.0, 2.0, 0.5, std::sqrt(2.0), std::nextafter(std::sqrt(2.0), 2.0),
                            std::nextafter(std::sqrt(0.5), 0.0), 1.0 + 1e-12, 1.0 - 1e-12,
                            DBL_MIN, DBL_MAX, 1e-300, 1e300, 3.0, 10.0, 1e-16};
    for (const double x : cases) {
        const Pair got = logOf(Pair{x, 7.0});
        EXPECT_NEAR(got[0], std::log(x), tolerance(std::log(x))) << x;
    }
    std::mt19937 random(3);
    std::uniform_real_distribution<double> exponent(-300, 300);
    std::uniform_real_distribution<double> nearOne(0.5, 2.0);
    // The first lane ranges over 600 decades while the second stays within a factor of 2 of 1, so
    // one vector mixes very different exponents.
    for (int i = 0; i < 20000; ++i) {
        const double a = std::pow(10.0, exponent(random)), b = nearOne(random);
        const Pair got = logOf(Pair{a, b});
        ASSERT_NEAR(got[0], std::log(a), tolerance(std::log(a))) << a;
        ASSERT_NEAR(got[1], std::log(b), tolerance(std::log(b))) << b;
    }
}

TEST(VectorLog, OtherValuesGetTheLibraryResultWithoutDisturbingTheirPartner)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double subnormal = DBL_MIN / 1024;
    for (const double odd : {0.0, -0.0, -1.0, subnormal, inf, -inf}) {
        const Pair got = logOf(Pair{odd, 10.0});
        const double expected = std::log(odd);
        // The logarithm of -1 and of -inf is NaN, which is unequal even to itself, so it needs its
        // own check.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(got[0])) << odd;
        else
            EXPECT_EQ(got[0], expected) << odd;
        // Compared with logOf's own result for 10, not with std::log, because equality is exact
        // here and the two may differ within the tolerance.
        EXPECT_EQ(got[1], logOf(Pair{10.0, 10.0})[0]) << odd;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(logOf(Pair{nan, 1.0})[0]));
}

// logOf over a whole vector of the build's widest kind (or of Pairs where the
// wide vectors are held back), one vector's worth of values in, as many out.
struct LogOfOneVector
{
    template <class V>
    [[gnu::always_inline]] static std::vector<double> run(const std::vector<double>& in)
    {
        const V result = logOf(loadVector<V>(in.data()));
        std::vector<double> out(kLanes<V>);
        storeVector(out.data(), result);
        return out;
    }
};

// Each of the values outside the range, in every lane of either width in
// turn: a vector is checked for them once, as a whole, and every lane must
// count.
TEST(VectorLog, AnOddValueInAnyLaneOfEitherWidthGetsTheLibraryResult)
{
    const double subnormal = DBL_MIN / 1024;
    const double odds[] = {0.0, -1.0, subnormal, std::numeric_limits<double>::infinity()};
    for (const bool wide : {false, true}) {
        allowWideVectors(wide);
        // The width is known only at run time, so a trial run tells it by the number of values it
        // returns.
        const int lanes = static_cast<int>(runWidest<LogOfOneVector>(std::vector<double>(4, 1.0)).size());
        for (int lane = 0; lane < lanes; ++lane) {
            for (const double odd : odds) {
                std::vector<double> in(4, 10.0);
                in[lane] = odd;
                const std::vector<double> got = runWidest<LogOfOneVector>(in);
                const double expected = std::log(odd);
                EXPECT_TRUE(got[lane] == expected || (std::isnan(got[lane]) && std::isnan(expected)))
                    << "lane " << lane << " of " << lanes << ", " << odd << ": " << got[lane];
                for (int other = 0; other < lanes; ++other) {
                    if (other != lane) {
                        EXPECT_EQ(got[other], logOf(Pair{10.0, 10.0})[0]) << other;
                    }
                }
            }
        }
    }
    // The setting outlasts this test, so it is put back for those that follow.
    allowWideVectors(true);
}

} // namespace
