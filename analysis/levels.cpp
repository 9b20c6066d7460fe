#include "levels.h"

#include "simd/vector_log.h"
#include "simd/vectors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// 20 log10 v = (20 / ln 10) ln v.
constexpr double kDbPerNeper = 8.685889638065036;
constexpr double kNoValue = std::numeric_limits<double>::infinity();

// ln v as the vector logarithm of the loops below gives it.
double lnOf(double v) { return logOf(Pair{v, v})[0]; }

// q for one value. Multiplying by one positive constant keeps the order of
// the values, so the largest r still gives the largest q.
double scaledRest(double r, const LevelScale& s) { return r * s.restScale; }

// The smallest positive q, for the case where the smallest positive r gives
// q = 0 (its product underflowed): search the values themselves.
double smallestPositiveQ(const double* restPower, int count, const LevelScale& s)
{
    double smallest = kNoValue;
    for (int i = 0; i < count; ++i) {
        const double q = restPower[i] > 0 ? scaledRest(restPower[i], s) : 0.0;
        if (q > 0 && q < smallest)
            smallest = q;
    }
    return smallest;
}


// The levels of a vector of standard powers, and of one of restored powers.
// Always inlined, like everything the loops below call, so that the build of
// the loops for wide vectors also builds them for wide vectors.
template <class V>
[[gnu::always_inline]] inline V stdLevels(const LevelScale& s, V stdPower)
{
    const V zero = {}, one = splat<V>(1.0);
    // ln(v / M) as ln v - ln M, without a division; the logarithm of M is
    // the one used here, so M itself is exactly at 0 dB.
    const auto positive = stdPower > zero;
    const V level = kDbPerNeper * (logOf(positive ? stdPower : one) - s.L);
    return positive ? (level < zero ? level : zero) : splat<V>(s.stdFloorDb);
}

template <class V>
[[gnu::always_inline]] inline V restLevels(const LevelScale& s, V restPower)
{
    const V zero = {};
    const V q = restPower > zero ? restPower * s.restScale : zero;
    return q > zero ? kDbPerNeper * (q - s.qmax) : splat<V>(s.restFloorDb);
}

// The levels of values begin ... end - 1, a vector at a time; a value's level
// does not depend on the values it shares a vector with. Standard and
// restored levels in separate loops, so each keeps its constants in
// registers.
struct Levels
{
    template <class V>
    [[gnu::always_inline]] static void run(const LevelScale& scale, const double* stdPower,
                                           double* stdDb, const double* restPower, double* restDb,
                                           std::size_t begin, std::size_t end)
    {
        // A copy: the stores into the level arrays then cannot change it, so
        // its values stay in registers.
        const LevelScale s = scale;
        constexpr std::size_t lanes = kLanes<V>;
        std::size_t i = begin;
        for (; i + lanes <= end; i += lanes)
            storeVector(stdDb + i, stdLevels(s, loadVector<V>(stdPower + i)));
        for (; i < end; ++i)
            stdDb[i] = stdLevels(s, splat<V>(stdPower[i]))[0];
        for (i = begin; i + lanes <= end; i += lanes)
            storeVector(restDb + i, restLevels(s, loadVector<V>(restPower + i)));
        for (; i < end; ++i)
            restDb[i] = restLevels(s, splat<V>(restPower[i]))[0];
    }
};

void levels(const LevelScale& s, const double* stdPower, double* stdDb, const double* restPower,
            double* restDb, std::size_t begin, std::size_t end)
{
    runWidest<Levels>(s, stdPower, stdDb, restPower, restDb, begin, end);
}

// The levels, then the powers normalised in place as the levels describe them.
void convert(const LevelScale& s, double* stdPower, double* stdDb, double* restPower,
             double* restDb, std::size_t count)
{
    levels(s, stdPower, stdDb, restPower, restDb, 0, count);
    for (std::size_t i = 0; i < count; ++i) {
        stdPower[i] /= s.M;
        if (restPower[i] > 0) {
            const double q = scaledRest(restPower[i], s);
            restPower[i] = q > 0 ? std::exp(q - s.qmax) : q;
        }
    }
}

void alignRow(const double* stdRow, double* restRow, int cols)
{
    const double columns = cols - 1;
    Pair restSums = {0.0, 0.0}, stdSums = {0.0, 0.0};
    int j = 1;
    for (; j + 2 <= cols; j += 2) {
        restSums += loadVector<Pair>(restRow + j);
        stdSums += loadVector<Pair>(stdRow + j);
    }
    double restSum = restSums[0] + restSums[1], stdSum = stdSums[0] + stdSums[1];
    for (; j < cols; ++j) {
        restSum += restRow[j];
        stdSum += stdRow[j];
    }
    const double shift = restSum / columns - stdSum / columns;
    for (j = 1; j < cols; ++j)
        restRow[j] = std::min(restRow[j] - shift, 0.0);
}

// powerExtremes a vector at a time; the largest and smallest of a set of
// values do not depend on the order they are compared in.
struct ExtremesOf
{
template <class V>
[[gnu::always_inline]] static PowerExtremes run(const double* stdPower, const double* restPower,
                                                int count)
{
    const V zero = {}, none = splat<V>(kNoValue);
    V stdMax = zero, restMax = zero, stdMin = none, restMin = none;
    int i = 0;
    for (; i + kLanes<V> <= count; i += kLanes<V>) {
        const V v = loadVector<V>(stdPower + i), r = loadVector<V>(restPower + i);
        stdMax = stdMax < v ? v : stdMax;
        restMax = restMax < r ? r : restMax;
        const V vPositive = v > zero ? v : none, rPositive = r > zero ? r : none;
        stdMin = vPositive < stdMin ? vPositive : stdMin;
        restMin = rPositive < restMin ? rPositive : restMin;
    }
    PowerExtremes x;
    for (int lane = 0; lane < kLanes<V>; ++lane)
        x = merged(x, PowerExtremes{stdMax[lane], stdMin[lane], restMax[lane], restMin[lane]});
    for (; i < count; ++i) {
        const double v = stdPower[i], r = restPower[i];
        x = merged(x, PowerExtremes{std::max(v, 0.0), v > 0 ? v : kNoValue, std::max(r, 0.0),
                                    r > 0 ? r : kNoValue});
    }
    return x;
}
};

bool allArraysGiven(const double* a, const double* b, const double* c, const double* d)
{
    return a != nullptr && b != nullptr && c != nullptr && d != nullptr;
}

} // namespace

// The scale of the conversion from the extremes of the whole arrays; the
// restored values themselves are read only in the rare case
// smallestPositiveQ is for.
LevelScale levelScaleOf(const PowerExtremes& x, const double* restPower, int count)
{
    LevelScale s;
    s.M = x.stdMax > 0 ? x.stdMax : 1;
    s.G = x.restMax > 0 ? x.restMax : 1;
    s.L = lnOf(s.M);
    // The level of the smallest positive value, as the levels below give it.
    if (x.stdMinPositive < kNoValue)
        s.stdFloorDb = std::min(kDbPerNeper * (lnOf(x.stdMinPositive) - s.L), 0.0);
    s.restScale = s.L / s.G;
    // With M <= 1 no restored value stays positive: nothing is exponentiated,
    // the normaliser falls back to 1 and every restored level is 0 dB.
    if (x.restMinPositive < kNoValue && s.L > 0) {
        s.qmax = scaledRest(s.G, s);
        double qmin = scaledRest(x.restMinPositive, s);
        if (!(qmin > 0))
            qmin = smallestPositiveQ(restPower, count, s);
        if (qmin < kNoValue)
            s.restFloorDb = kDbPerNeper * (qmin - s.qmax);
    }
    return s;
}

PowerExtremes powerExtremes(const double* stdPower, const double* restPower, int count)
{
    return runWidest<ExtremesOf>(stdPower, restPower, count);
}

PowerExtremes merged(const PowerExtremes& a, const PowerExtremes& b)
{
    return {std::max(a.stdMax, b.stdMax), std::min(a.stdMinPositive, b.stdMinPositive),
            std::max(a.restMax, b.restMax), std::min(a.restMinPositive, b.restMinPositive)};
}

void toDecibelPair(double* stdPower, double* stdDb, double* restPower, double* restDb, int count)
{
    if (!allArraysGiven(stdPower, stdDb, restPower, restDb) || count <= 0)
        return;
    const PowerExtremes whole = powerExtremes(stdPower, restPower, count);
    convert(levelScaleOf(whole, restPower, count), stdPower, stdDb, restPower, restDb,
            static_cast<std::size_t>(count));
}

void alignRestoredLevels(const double* stdDb, double* restDb, int rows, int cols)
{
    if (cols < 2)
        return;
    for (int f = 0; f < rows; ++f) {
        const std::size_t start = static_cast<std::size_t>(f) * cols;
        alignRow(stdDb + start, restDb + start, cols);
    }
}

void toAlignedDecibels(const double* stdPower, double* stdDb, const double* restPower,
                       double* restDb, int rows, int cols)
{
    const long long count = static_cast<long long>(rows) * cols;
    if (!allArraysGiven(stdPower, stdDb, restPower, restDb) || rows <= 0 || cols <= 0 ||
        count > std::numeric_limits<int>::max())
        return;
    const int values = static_cast<int>(count);
    const LevelScale s =
        levelScaleOf(powerExtremes(stdPower, restPower, values), restPower, values);
    toAlignedDecibelRows(s, stdPower, stdDb, restPower, restDb, cols, 0, rows);
}

// Row by row, so each row is aligned while its levels are still in the cache.
void toAlignedDecibelRows(const LevelScale& s, const double* stdPower, double* stdDb,
                          const double* restPower, double* restDb, int cols, int first, int end)
{
    for (int f = first; f < end; ++f) {
        const std::size_t start = static_cast<std::size_t>(f) * cols;
        levels(s, stdPower, stdDb, restPower, restDb, start, start + cols);
        if (cols >= 2)
            alignRow(stdDb + start, restDb + start, cols);
    }
}
