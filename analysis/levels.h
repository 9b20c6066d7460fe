#ifndef KOEVRA_ANALYSIS_LEVELS_H
#define KOEVRA_ANALYSIS_LEVELS_H

#include <limits>

// Level conversions of the voiceprint: power to dB (never above 0) with the
// restored levels mapped onto the range of the standard ones, and the frame by
// frame alignment of the restored levels with the standard ones.

// stdPower is divided by its maximum M in place and stdDb[i] = 20 log10 of it
// (floor: the level of the smallest positive value). The positive restored
// powers r are mapped to exp(ln M * r / max r) and normalised to their maximum
// in place; restDb holds their levels, floor alike. Does nothing when any
// array is missing.
void toDecibelPair(double* stdPower, double* stdDb, double* restPower, double* restDb, int count);

// Shifts every row of restDb (rows x cols) so that its mean over columns
// 1 ... cols - 1 equals that of the same row of stdDb, then clips it to 0 dB.
// Column 0 is left alone.
void alignRestoredLevels(const double* stdDb, double* restDb, int rows, int cols);

// The levels of toDecibelPair over all rows x cols values followed by
// alignRestoredLevels, in one sweep over the rows. The power arrays are left
// as they are: their normalised copies would only cost time, nothing reads
// them afterwards.
void toAlignedDecibels(const double* stdPower, double* stdDb, const double* restPower,
                       double* restDb, int rows, int cols);

// What the conversion needs to know of the arrays as a whole before it can
// convert any value: the largest value (0 when none is positive) and the
// smallest positive one (infinity when none is) of the standard and of the
// restored powers. Extremes of parts merge into those of the whole, so a
// caller that makes the arrays piece by piece can note them as it goes and
// spare the conversion a pass over all the values.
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

// toAlignedDecibels for a caller that knows the extremes of the whole arrays
// (as powerExtremes over all of them would give them).
void toAlignedDecibels(const double* stdPower, double* stdDb, const double* restPower,
                       double* restDb, int rows, int cols, const PowerExtremes& whole);

#endif
