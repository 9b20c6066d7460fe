#ifndef KOEVRA_DISPLAY_TICK_MARKS_H
#define KOEVRA_DISPLAY_TICK_MARKS_H

#include <vector>

// Where the ticks of a vertical frequency scale go, apart from drawing them.

// A frequency scale from lo to hi Hz (0 <= lo < hi) over a panel `height`
// rows high: hi - lo spread over height - 4 rows, lo on row height - 2.
struct FreqScale
{
    int lo;
    int hi;
    int height;

    int Row(int f) const;
};

struct TickMark
{
    int row;
    int length; // pixels, counted from the axis column

    bool operator==(const TickMark& other) const
    {
        return row == other.row && length == other.length;
    }
};

// A short tick (4) at every multiple of `step` and a long one (6) at every
// multiple of 5000 Hz, for the frequencies from lo up to but not including
// hi: first the short ones from the bottom up, then the long ones.
std::vector<TickMark> FreqTickMarks(const FreqScale& scale, int step);

#endif
