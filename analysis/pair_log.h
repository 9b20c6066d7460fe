#ifndef KOEVRA_ANALYSIS_PAIR_LOG_H
#define KOEVRA_ANALYSIS_PAIR_LOG_H

#include "pair.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

// The natural logarithm of both values of a pair at once, within about 1e-15
// of the exact value (relative to the larger of 1 and |ln x|). Values that are
// not positive normal numbers (0, negative, subnormal, infinite, NaN) get
// std::log's result. Each value's result depends on that value alone,
// whatever it is paired with. Inline, so a loop over many values keeps its
// constants in registers.
inline Pair logPair(Pair x);

namespace pair_log_detail {

// Unsigned, so the shift below is the machine's one-instruction logical shift.
using Bits = std::uint64_t __attribute__((vector_size(16)));

// ln 2 in two parts: e times the first is exact for every exponent e.
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kSqrt2 = 1.4142135623730951;

inline Bits bitsOf(Pair v)
{
    Bits b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

inline Pair pairOf(Bits b)
{
    Pair v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// x = 2^e m with m in [sqrt(1/2), sqrt(2)), and ln m = 2 atanh s =
// 2 (s + s^3/3 + s^5/5 + ...) with s = (m - 1)/(m + 1), |s| <= 0.1716: the
// series is cut where its next term is below 1e-16. The exponent field
// becomes a double by placing it in the mantissa of 2^52. For x in
// [DBL_MIN, DBL_MAX] only.
inline Pair logOfNormal(Pair x)
{
    const Bits b = bitsOf(x);
    Pair m = pairOf((b & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
    // x is positive: the bits above the mantissa are the biased exponent.
    Pair e = pairOf((b >> 52) | 0x4330000000000000ULL) - (0x1p52 + 1023.0);
    const auto high = m > kSqrt2;
    m = high ? m * 0.5 : m;
    e = high ? e + 1.0 : e;
    const Pair s = (m - 1.0) / (m + 1.0);
    const Pair z = s * s;
    const Pair series =
        1.0 +
        z * (1.0 / 3 +
             z * (1.0 / 5 +
                  z * (1.0 / 7 +
                       z * (1.0 / 9 + z * (1.0 / 11 + z * (1.0 / 13 + z * (1.0 / 15 + z * (1.0 / 17))))))));
    return e * kLn2High + (2.0 * s * series + e * kLn2Low);
}

} // namespace pair_log_detail

inline Pair logPair(Pair x)
{
    const auto normal = (x >= DBL_MIN) & (x <= DBL_MAX);
    const Pair one = {1.0, 1.0};
    Pair result = pair_log_detail::logOfNormal(normal ? x : one);
    if (normal[0] == 0 || normal[1] == 0) {
        for (int lane = 0; lane < 2; ++lane) {
            if (normal[lane] == 0)
                result[lane] = std::log(x[lane]);
        }
    }
    return result;
}

#endif
