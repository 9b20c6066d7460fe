#ifndef KOEVRA_ANALYSIS_POWER_EXTREMES_H
#define KOEVRA_ANALYSIS_POWER_EXTREMES_H

#include <limits>

// What the level conversion needs to know of the power matrices as a whole
// before it can convert any value: the largest value (0 when none is
// positive) and the smallest positive one (infinity when none is) of the
// standard and of the restored powers. Extremes of parts merge into those of
// the whole, so a run that makes the matrices row by row notes them as it goes
// and spares the conversion a pass over all the values.
struct PowerExtremes
{
    double stdMax = 0;
    double stdMinPositive = std::numeric_limits<double>::infinity();
    double restMax = 0;
    double restMinPositive = std::numeric_limits<double>::infinity();
};

// The extremes of count values of each array.
PowerExtremes powerExtremes(const double* stdPower, const double* restPower, int count);
PowerExtremes merged(const PowerExtremes& a, const PowerExtremes& b);

#endif
