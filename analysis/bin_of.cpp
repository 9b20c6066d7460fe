#include "bin_of.h"

#include <climits>

int binOf(double hz, double hzPerBin)
{
    if (!(hzPerBin > 0))
        return 0;
    const double bin = hz / hzPerBin;
    if (!(bin < INT_MAX)) // also a frequency that is not a number
        return INT_MAX;
    if (bin <= INT_MIN)
        return INT_MIN;
    return static_cast<int>(bin);
}
