// Where the ticks of a frequency scale go, as a table of scales and their
// expected rows, worked out by hand from the row formula.
#include "plot/tick_marks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Found by the test's messages through argument-dependent lookup.
void PrintTo(const TickMark& m, std::ostream* os)
{
    *os << "{row " << m.row << ", length " << m.length << "}";
}

namespace {

struct Case
{
    const char* what;
    FreqScale scale;
    int step;
    std::vector<TickMark> marks;
};

TEST(FreqTickMarks, SitOnTheRowsOfTheirFrequencies)
{
    const Case cases[] = {
        {"0 ... 8000 Hz, long ticks at 0 and 5000 Hz",
         {0, 8000, 104},
         1000,
         {{102, 4}, {90, 4}, {77, 4}, {65, 4}, {52, 4}, {40, 4}, {27, 4}, {15, 4},
          {102, 6}, {40, 6}}},
        {"a low bound between ticks starts at the next multiple",
         {2500, 7000, 104},
         1000,
         {{91, 4}, {69, 4}, {47, 4}, {25, 4}, {47, 6}}},
        {"a low bound on a tick gets it, the high bound never does",
         {5000, 6000, 104},
         100,
         {{102, 4}, {92, 4}, {82, 4}, {72, 4}, {62, 4}, {52, 4}, {42, 4}, {32, 4}, {22, 4},
          {12, 4}, {102, 6}}},
        {"a range inside one step has its one tick at the bottom",
         {0, 100, 104},
         100,
         {{102, 4}, {102, 6}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreqTickMarks(c.scale, c.step), c.marks) << c.what;
}

TEST(FreqTickMarks, RowsOfATallPanelDoNotOverflow)
{
    // 22000 * 99996 passes INT_MAX: the row must still be exact.
    const FreqScale scale{0, 22050, 100000};
    EXPECT_EQ(scale.Row(22000), 229);
    const std::vector<TickMark> marks = FreqTickMarks(scale, 1000);
    ASSERT_EQ(marks.size(), 23u + 5u);
    EXPECT_EQ(marks[22], (TickMark{229, 4}));
    EXPECT_EQ(marks.back(), (TickMark{9299, 6}));
}

} // namespace
