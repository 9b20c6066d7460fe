#ifndef KOEVRA_ANALYSIS_SIMD_VECTOR_LOG_H
#define KOEVRA_ANALYSIS_SIMD_VECTOR_LOG_H

#include "simd/vectors.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>

// The natural logarithm of every value of a vector (Pair or Wide) at once,
// within about 1e-15 of the exact value (relative to the larger of 1 and
// |ln x|). Values that are not positive normal numbers (0, negative,
// subnormal, infinite, NaN) get std::log's result. Each value's result
// depends on that value alone, whatever shares the vector with it. Inline, so
// a loop over many values keeps its constants in registers.
template <class V>
[[gnu::always_inline]] inline V logOf(V x);

namespace vector_log_detail {

// A vector's bits, unsigned, so the shift below is the machine's
// one-instruction logical shift.
template <class V>
struct BitsFor
{
    typedef std::uint64_t type __attribute__((vector_size(sizeof(V))));
};
template <class V>
using Bits = typename BitsFor<V>::type;

// ln 2 in two parts: e times the first is exact for every exponent e.
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;

// The mantissa's leading bits pick one of these points c = 1 + j / 128 of
// [1, 2): 1/c, and -ln of that reciprocal as it is stored, so that
// ln m = ln(m / c) + ln c holds with the rounded reciprocal too.
constexpr int kTableBits = 7;
struct Table
{
    std::array<double, 1 << kTableBits> reciprocal;
    std::array<double, 1 << kTableBits> lnPoint;

    Table()
    {
        for (int j = 0; j < (1 << kTableBits); ++j) {
            reciprocal[j] = 1.0 / (1.0 + j / double(1 << kTableBits));
            lnPoint[j] = static_cast<double>(-std::log(static_cast<long double>(reciprocal[j])));
        }
    }
};
inline const Table kTable;

template <class V>
[[gnu::always_inline]] inline Bits<V> bitsOf(V v)
{
    Bits<V> b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

template <class V>
[[gnu::always_inline]] inline V valuesOf(Bits<V> b)
{
    V v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// x = 2^e m with m in [1, 2) and c the table's point at or below m, so that
// r = m / c - 1 lies in [0, 1/128): ln x = e ln 2 + ln c + ln(1 + r), the last
// by its series, cut where the next term is below 1e-17. No division: the
// table holds 1/c. The exponent field becomes a double by placing it in the
// mantissa of 2^52. For x in [DBL_MIN, DBL_MAX] only.
template <class V>
[[gnu::always_inline]] inline V logOfNormal(V x)
{
    const Bits<V> b = bitsOf(x);
    const V m = valuesOf<V>((b & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
    // x is positive: the bits above the mantissa are the biased exponent.
    const V e = valuesOf<V>((b >> 52) | 0x4330000000000000ULL) - (0x1p52 + 1023.0);
    const Bits<V> j = (b >> (52 - kTableBits)) & ((1u << kTableBits) - 1);
    V reciprocal, lnPoint;
    for (int lane = 0; lane < kLanes<V>; ++lane) {
        reciprocal[lane] = kTable.reciprocal[j[lane]];
        lnPoint[lane] = kTable.lnPoint[j[lane]];
    }
    const V r = m * reciprocal - 1.0;
    const V series =
        r * (1.0 + r * (-1.0 / 2 + r * (1.0 / 3 + r * (-1.0 / 4 + r * (1.0 / 5 + r * (-1.0 / 6 + r * (1.0 / 7)))))));
    return e * kLn2High + (lnPoint + series + e * kLn2Low);
}

} // namespace vector_log_detail

template <class V>
[[gnu::always_inline]] inline V logOf(V x)
{
    const auto normal = (x >= DBL_MIN) & (x <= DBL_MAX);
    V result = vector_log_detail::logOfNormal(normal ? x : splat<V>(1.0));
    // One test for the whole vector: the values a run meets are all normal.
    if (anyLane(normal == 0)) {
        for (int lane = 0; lane < kLanes<V>; ++lane) {
            if (normal[lane] == 0)
                result[lane] = std::log(x[lane]);
        }
    }
    return result;
}

#endif
