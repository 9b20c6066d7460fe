#include "bin_of.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

struct BinCase
{
    double hz;
    double hzPerBin;
    int bin;
};

void PrintTo(const BinCase& c, std::ostream* out)
{
    *out << c.hz << " Hz at " << c.hzPerBin << " Hz per bin -> bin " << c.bin;
}

class BinOf : public testing::TestWithParam<BinCase>
{
};

TEST_P(BinOf, TruncatesWithinInt)
{
    const BinCase& c = GetParam();
    EXPECT_EQ(binOf(c.hz, c.hzPerBin), c.bin) << c.hz << " Hz at " << c.hzPerBin << " Hz per bin";
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, BinOf,
    testing::Values(
        // 22050 Hz over 2048 bins of a 4096-point frame: 5.383... Hz per bin.
        BinCase{8000, 22050.0 / 4096, 1486}, BinCase{0, 22050.0 / 4096, 0},
        BinCase{100, 8000.0 / 4096, 51}, BinCase{500, 8000.0 / 4096, 256},
        // A frequency on a bin's edge belongs to that bin, just below to the one before.
        BinCase{2000, 500.0, 4}, BinCase{std::nextafter(8.0, 0.0), 1.0, 7},
        // Below zero truncates toward zero, as a cast would.
        BinCase{-1.5, 1.0, -1}, BinCase{-0.5, 1.0, 0},
        // Beyond int, and not a number: kept within int, never undefined.
        BinCase{1e300, 1.0, INT_MAX}, BinCase{kInf, 1.0, INT_MAX}, BinCase{-kInf, 1.0, INT_MIN},
        BinCase{kNaN, 1.0, INT_MAX},
        // A scale without width: no sampling rate, no bins, or a negative rate.
        BinCase{8000, 0.0, 0}, BinCase{8000, -5.0, 0}, BinCase{8000, kNaN, 0}));

} // namespace
