#include "plot/tick_marks.h"

#include <cstdint>

int FreqScale::Row(int f) const
{
    // 64 bits: the product of a frequency and a tall panel's rows can pass INT_MAX.
    const std::int64_t offset = (std::int64_t{f} - lo) * (height - 4) / (hi - lo);
    return static_cast<int>(height - offset - 2);
}

std::vector<TickMark> FreqTickMarks(const FreqScale& scale, int step)
{
    constexpr int kMajorStep = 5000;
    std::vector<TickMark> marks;
    const auto add = [&](int every, int length) {
        // The first multiple at or above lo; lo is never negative.
        for (std::int64_t f = (scale.lo + std::int64_t{every} - 1) / every * every; f < scale.hi;
             f += every)
            marks.push_back({scale.Row(static_cast<int>(f)), length});
    };
    add(step, 4);
    add(kMajorStep, 6);
    return marks;
}
