#ifndef KOEVRA_ANALYSIS_LEVELS_H
#define KOEVRA_ANALYSIS_LEVELS_H

#include "power_extremes.h"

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

// The scale of toAlignedDecibels, fixed by the extremes of the whole arrays
// (as powerExtremes over all of them gives them). The positive restored
// values r are mapped to e^q, q = L r / G with L = ln M, and then divided by
// the largest of them, e^qmax; so their level is
// 20 log10 e^(q - qmax) = (q - qmax) 20 / ln 10, linear in r. Division and
// multiplication by positive constants keep the order of the values, so the
// extreme values of the scaled arrays follow from those of the raw ones.
struct LevelScale
{
    double M = 0;           // standard maximum, 1 when nothing is positive
    double stdFloorDb = 0;  // level given to standard values <= 0
    double L = 0;           // ln M
    double G = 0;           // restored maximum, 1 when nothing is positive
    double restScale = 0;   // L / G
    double qmax = 0;        // largest positive q (valid when some q > 0)
    double restFloorDb = 0; // level given to restored values that end <= 0
};

// count is the number of values of each whole array; restPower is read only
// in the rare case where the smallest positive restored power maps to q = 0.
LevelScale levelScaleOf(const PowerExtremes& whole, const double* restPower, int count);

// toAlignedDecibels's levels and alignment of rows first ... end - 1 of
// arrays of cols columns whose scale is s. Rows are independent of one
// another, so any number of threads may convert rows of their own.
void toAlignedDecibelRows(const LevelScale& s, const double* stdPower, double* stdDb,
                          const double* restPower, double* restDb, int cols, int first, int end);

#endif
