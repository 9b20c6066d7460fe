/*
 * Checks the conversion of standard and restored powers to decibels, and the alignment of restored
 * rows with standard ones. Results are held against hand-worked levels, a plain reference in ref,
 * and runs with narrower vectors. Comparisons are exact where two paths must agree to the last bit
 * and toleranced where the formulation differs. Random inputs come from fixed seeds, so a failure
 * repeats.
 */
#include "levels.h"

#include "narrow_vectors.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Owns the four arrays of one conversion. Both inputs must have the same length, since count()
// looks at stdPower alone. The levels start at 99 dB, a value the tests never expect, so an
// element left unwritten shows up.
struct LevelArrays
{
    // The declaration order matters: each level array takes its size from the power array declared
    // before it, which must already hold the moved values.
    std::vector<double> stdPower, stdDb, restPower, restDb;
    explicit LevelArrays(std::vector<double> s, std::vector<double> r)
        : stdPower(std::move(s)), stdDb(stdPower.size(), 99.0), restPower(std::move(r)),
          restDb(restPower.size(), 99.0)
    {
    }
    void convert()
    {
        toDecibelPair(stdPower.data(), stdDb.data(), restPower.data(), restDb.data(), count());
    }
    void convertByReference()
    {
        ref::toDecibelPair(stdPower.data(), stdDb.data(), restPower.data(), restDb.data(), count());
    }
    int count() const { return static_cast<int>(stdPower.size()); }
};

TEST(ToDecibelPair, AllZeroStandardFallsBackToOne)
{
    LevelArrays p({0, 0, 0, 0}, {0, 2, 4, -1});
    p.convert();
    for (double db : p.stdDb)
        EXPECT_EQ(db, 0.0);
    // ln 1 = 0 leaves nothing positive: every restored level is 0 dB.
    for (double db : p.restDb)
        EXPECT_EQ(db, 0.0);
}

// With a maximum M of at most 1, ln M is not positive, so no restored scale exists and every level
// is 0 dB. Standard levels still work relative to M: M / 10 gives -20 dB.
TEST(ToDecibelPair, StandardMaximumOfAtMostOneGivesZeroRestoredLevels)
{
    for (double M : {1.0, 0.5, 1e-6}) {
        LevelArrays p({M, M / 10, 0, M / 1000}, {3, 0, 1, -1});
        // Copied before converting, because the conversion rewrites the restored powers in place.
        LevelArrays expected = p;
        p.convert();
        expected.convertByReference();
        for (double db : p.restDb)
            EXPECT_EQ(db, 0.0) << "M " << M;
        EXPECT_EQ(p.restPower, expected.restPower) << "M " << M;
        for (int i = 0; i < p.count(); ++i)
            EXPECT_NEAR(p.stdDb[i], expected.stdDb[i], 1e-9);
        EXPECT_NEAR(p.stdDb[1], -20.0, 1e-12);
        EXPECT_NEAR(p.stdDb[2], -60.0, 1e-12); // the floor: smallest positive level
    }
}

// Here G is the largest restored power, 8. A power of 4 gives 120 (4 / 8 - 1) = -60 dB, and 2
// gives -90 dB, which is also the floor for values without power.
TEST(ToDecibelPair, RestoredLevelsAreLinearInPower)
{
    // M = 1e6, 20 log10 M = 120 dB: restDb = 120 (restPower / G - 1) for positive
    // values.
    LevelArrays p({1e6, 1e3, 1, 0, 0}, {8, 4, 2, 0, -1});
    p.convert();
    EXPECT_NEAR(p.restDb[0], 0.0, 1e-12);
    EXPECT_NEAR(p.restDb[1], -60.0, 1e-9);
    EXPECT_NEAR(p.restDb[2], -90.0, 1e-9);
    EXPECT_NEAR(p.restDb[3], -90.0, 1e-9); // floor
    EXPECT_NEAR(p.restDb[4], -90.0, 1e-9); // silence mark: floor
    EXPECT_NEAR(p.stdDb[1], -60.0, 1e-9);
    EXPECT_NEAR(p.stdDb[3], -120.0, 1e-9); // floor
    // The restored powers are replaced by M^(restPower / G - 1): 8 becomes 1 and 4 becomes
    // 1e6^-0.5 = 1e-3. Zero and the silence mark stay as they were.
    EXPECT_NEAR(p.restPower[0], 1.0, 1e-15);
    EXPECT_NEAR(p.restPower[1], 1e-3, 1e-15);
    EXPECT_EQ(p.restPower[3], 0.0);
    EXPECT_EQ(p.restPower[4], -1.0);
}

TEST(ToDecibelPair, MatchesTheReferenceOnRandomPowers)
{
    std::mt19937 random(4);
    std::uniform_real_distribution<double> exponent(-15, 9);
    std::uniform_int_distribution<int> kind(0, 9);
    // An odd count leaves one value over after the last whole vector of two or four doubles.
    const int count = 5001;
    std::vector<double> s(count), r(count);
    for (int i = 0; i < count; ++i) {
        s[i] = kind(random) == 0 ? 0.0 : std::pow(10.0, exponent(random));
        const int k = kind(random);
        r[i] = k == 0 ? 0.0 : k == 1 ? -1.0 : std::pow(10.0, exponent(random) / 2);
    }
    LevelArrays expected(s, r);
    expected.convertByReference();
    for (const bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "two-value vectors" : "the widest vectors");
        // Must stay a named variable: the narrow setting ends when it is destroyed, at the end of
        // this pass.
        const auto hold = NarrowVectorsIf(narrow);
        // Fresh arrays for each width, since convert() overwrites its input powers.
        LevelArrays p(s, r);
        p.convert();
        for (int i = 0; i < count; ++i) {
            // A relative bound, as the powers span 24 decades; for a zero power it is zero, so the
            // match must be exact.
            ASSERT_NEAR(p.stdPower[i], expected.stdPower[i], 1e-15 * expected.stdPower[i]) << i;
            ASSERT_NEAR(p.stdDb[i], expected.stdDb[i], 1e-9) << i;
            ASSERT_NEAR(p.restDb[i], expected.restDb[i], 1e-9) << i;
            ASSERT_NEAR(p.restPower[i], expected.restPower[i], 1e-12) << i;
        }
    }
}

// Whatever the vector width, every level is the same to the last bit: zeros,
// negative and subnormal powers, the extremes of the range, and row lengths
// that leave values over after the last whole vector.
TEST(ToAlignedDecibels, NarrowAndWideVectorsGiveTheSameLevels)
{
    std::mt19937 random(9);
    std::uniform_real_distribution<double> exponent(-300, 300);
    std::uniform_int_distribution<int> kind(0, 7);
    // 4.9e-324 is the smallest subnormal, 2.2e-308 lies just under the smallest normal double, and
    // 1.7e308 is close to the largest. Six draws in eight pick from this table.
    const double odd[] = {0.0, -1.0, 4.9e-324, 2.2e-308, 1.7e308, 1.0};
    for (const int cols : {1, 2, 3, 5, 67}) {
        const int rows = 3, count = rows * cols;
        std::vector<double> s(count), r(count);
        for (int i = 0; i < count; ++i) {
            const int k = kind(random);
            s[i] = k < 6 ? odd[k] : std::pow(10.0, exponent(random));
            r[i] = std::pow(10.0, exponent(random) / 10);
        }
        std::vector<double> wideStd(count), wideRest(count), narrowStd(count), narrowRest(count);
        toAlignedDecibels(s.data(), wideStd.data(), r.data(), wideRest.data(), rows, cols);
        {
            // The inner block ends the narrow setting before the next row length, whose first call
            // needs wide vectors again.
            const NarrowVectors hold;
            toAlignedDecibels(s.data(), narrowStd.data(), r.data(), narrowRest.data(), rows, cols);
        }
        // Comparing bytes also tells -0.0 from 0.0, which == would treat as equal.
        EXPECT_EQ(0, std::memcmp(wideStd.data(), narrowStd.data(), count * sizeof(double))) << cols;
        EXPECT_EQ(0, std::memcmp(wideRest.data(), narrowRest.data(), count * sizeof(double))) << cols;
    }
}

// The extremes a plain scan finds, whatever the vector width, wherever the
// extreme values and the values of no power lie among the lanes.
TEST(PowerExtremes, EveryWidthFindsThoseOfAPlainScan)
{
    std::mt19937 random(4);
    std::uniform_real_distribution<double> exponent(-30, 30);
    std::uniform_int_distribution<int> kind(0, 4);
    // Lengths just below, at and above multiples of two and four cover empty, partial and full
    // remainders; the repeated trials move the extremes between lanes.
    for (const int count : {1, 2, 3, 4, 5, 7, 8, 9, 67}) {
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<double> s(count), r(count);
            for (int i = 0; i < count; ++i) {
                // About one value in five has no power: zero or a whole number down to -4.
                s[i] = kind(random) == 0 ? -kind(random) : std::pow(10.0, exponent(random));
                r[i] = kind(random) == 0 ? 0.0 : std::pow(10.0, exponent(random));
            }
            // Starts from the type's own defaults, so an input without positive values must leave
            // powerExtremes with those same defaults.
            PowerExtremes plain;
            for (int i = 0; i < count; ++i) {
                plain.stdMax = std::max(plain.stdMax, s[i]);
                plain.restMax = std::max(plain.restMax, r[i]);
                // Only positive values compete for the minimum; otherwise a zero or negative mark
                // would win.
                if (s[i] > 0)
                    plain.stdMinPositive = std::min(plain.stdMinPositive, s[i]);
                if (r[i] > 0)
                    plain.restMinPositive = std::min(plain.restMinPositive, r[i]);
            }
            for (const bool narrow : {false, true}) {
                const auto hold = NarrowVectorsIf(narrow);
                const PowerExtremes x = powerExtremes(s.data(), r.data(), count);
                SCOPED_TRACE("count " + std::to_string(count) + (narrow ? ", narrow" : ", wide"));
                EXPECT_EQ(x.stdMax, plain.stdMax);
                EXPECT_EQ(x.stdMinPositive, plain.stdMinPositive);
                EXPECT_EQ(x.restMax, plain.restMax);
                EXPECT_EQ(x.restMinPositive, plain.restMinPositive);
            }
        }
    }
}

// Each call leaves out a different one of the four arrays. The vectors can serve as both input and
// output because nothing may be written.
TEST(ToDecibelPair, MissingArraysDoNothing)
{
    std::vector<double> a{4, 2}, b{1, 1}, c{8, 8};
    toDecibelPair(nullptr, b.data(), a.data(), c.data(), 2);
    toDecibelPair(a.data(), nullptr, a.data(), c.data(), 2);
    toDecibelPair(a.data(), b.data(), nullptr, c.data(), 2);
    toDecibelPair(a.data(), b.data(), c.data(), nullptr, 2);
    EXPECT_EQ(a, (std::vector<double>{4, 2}));
    EXPECT_EQ(b, (std::vector<double>{1, 1}));
    EXPECT_EQ(c, (std::vector<double>{8, 8}));
}

TEST(ToDecibelPair, EmptyArrays)
{
    double a = 5, b = 6, c = 7, d = 8;
    toDecibelPair(&a, &b, &c, &d, 0);
    EXPECT_EQ(a, 5.0);
    EXPECT_EQ(b, 6.0);
}

// Combining conversion and alignment in one call must give exactly the levels of toDecibelPair
// followed by alignRestoredLevels, hence == on whole vectors.
TEST(ToAlignedDecibels, GivesTheLevelsOfTheTwoSteps)
{
    std::mt19937 random(8);
    std::uniform_real_distribution<double> exponent(-14, 8);
    std::uniform_int_distribution<int> kind(0, 15);
    const int rows = 7, cols = 65, count = rows * cols;
    std::vector<double> s(count), r(count);
    for (int i = 0; i < count; ++i) {
        s[i] = kind(random) == 0 ? 0.0 : std::pow(10.0, exponent(random));
        r[i] = kind(random) == 0 ? -1.0 : std::pow(10.0, exponent(random));
    }
    for (int c = 0; c < cols; ++c)
        r[2 * cols + c] = -1.0; // a silent row
    // LevelArrays works on copies, so the powers rewritten by the first path do not reach the
    // second.
    LevelArrays twoSteps(s, r);
    twoSteps.convert();
    alignRestoredLevels(twoSteps.stdDb.data(), twoSteps.restDb.data(), rows, cols);
    std::vector<double> stdDb(count), restDb(count);
    toAlignedDecibels(s.data(), stdDb.data(), r.data(), restDb.data(), rows, cols);
    EXPECT_EQ(stdDb, twoSteps.stdDb);
    EXPECT_EQ(restDb, twoSteps.restDb);
}

// Unlike toDecibelPair, the combined call keeps its inputs. The largest standard power is 4, so 2
// lies 20 log10(0.5), about -6.02 dB, below it.
TEST(ToAlignedDecibels, LeavesThePowersAlone)
{
    const std::vector<double> s = {4, 2, 0, 1}, r = {1, -1, 3, 0};
    std::vector<double> sCopy = s, rCopy = r, stdDb(4), restDb(4);
    toAlignedDecibels(sCopy.data(), stdDb.data(), rCopy.data(), restDb.data(), 2, 2);
    EXPECT_EQ(sCopy, s);
    EXPECT_EQ(rCopy, r);
    EXPECT_NEAR(stdDb[0], 0.0, 1e-15);
    EXPECT_NEAR(stdDb[1], 20 * std::log10(0.5), 1e-12);
}

// Column 0 takes no part: it is left out of both means and keeps its value. Row 0 is 10 dB too
// high and drops by 10, so -15 becomes -25. Row 1 needs no shift, yet its 5 is still cut to 0.
TEST(AlignRestoredLevels, LowersARowTenDecibelsTooHighAndClips)
{
    const int cols = 5;
    const std::vector<double> stdDb = {-1, -20, -30, -40, -50, // row 0: mean -35
                                       -7, -10, -10, -10, -10};
    std::vector<double> restDb = {-99, -15, -25, -35, -25,  // mean -25: 10 dB above
                                  -99, 5,   -5,  -25, -15}; // mean -10: 0 dB above
    std::vector<double> expected = restDb;
    alignRestoredLevels(stdDb.data(), restDb.data(), 2, cols);
    ref::alignRestoredLevels(stdDb.data(), expected.data(), 2, cols);
    const std::vector<double> wanted = {-99, -25, -35, -45, -35, -99, 0, -5, -25, -15};
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_NEAR(restDb[i], wanted[i], 1e-12) << i;
        EXPECT_NEAR(expected[i], wanted[i], 1e-12) << i;
    }
}

// Clipping comes after the shift: 30 - 20 = 10 is cut to 0, while -10 becomes -30. The 3 in column
// 0 is neither lowered nor clipped.
TEST(AlignRestoredLevels, ClipsToZero)
{
    const std::vector<double> stdDb = {0, -10, -10};
    std::vector<double> restDb = {3, 30, -10}; // mean 10: 20 dB above
    alignRestoredLevels(stdDb.data(), restDb.data(), 1, 3);
    EXPECT_EQ(restDb, (std::vector<double>{3, 0, -30}));
}

} // namespace
