/*
 * Checks the largest and smallest sample of short arrays, including both ends of the 16-bit range.
 */
#include "sample_extremes.h"

#include <gtest/gtest.h>

namespace {

TEST(SampleExtremes, OfAnArrayAndOfNothing)
{
    const short samples[] = {-5, 3, -7};
    EXPECT_EQ(SampleMax(samples, 3), 3);
    EXPECT_EQ(SampleMin(samples, 3), -7);
    // A zero count or a null pointer gives -1, which is also a possible sample value.
    EXPECT_EQ(SampleMax(samples, 0), -1);
    EXPECT_EQ(SampleMin(samples, 0), -1);
    EXPECT_EQ(SampleMax(nullptr, 5), -1);
    EXPECT_EQ(SampleMin(nullptr, 5), -1);
    const short extremes[] = {32767, -32768};
    EXPECT_EQ(SampleMax(extremes, 2), 32767);
    EXPECT_EQ(SampleMin(extremes, 2), -32768);
}

} // namespace
