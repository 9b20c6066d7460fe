#ifndef KOEVRA_ANALYSIS_SIMD_VECTORS_H
#define KOEVRA_ANALYSIS_SIMD_VECTORS_H

#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Doubles handled a vector at a time, through the vector extension of GCC and
// Clang (the only compilers the project builds with; another compiler stops
// here). The arithmetic maps onto the machine's vector registers where it has
// them and is lowered to scalar code elsewhere; the results are those of the
// same operations done one double at a time, so every width gives the same
// bits.
//
// Two widths: Pair, two doubles, which every processor the program runs on
// handles (SSE2 on x86-64, NEON on arm64), and Wide, the widest vector of the
// build. A loop built in both widths is written once, as a struct Loop with
// a member template `template <class V> static ... run(...)` over the vector
// type, and called through runWidest<Loop>(...), which picks the width at run
// time. Nothing else spells out a width.
using Pair = double __attribute__((vector_size(16)));
using Quad = double __attribute__((vector_size(32)));

// The wide build: on x86-64 four doubles an instruction, made for processors
// with 256-bit vector registers (AVX2) and run only where the processor has
// them; elsewhere the wide build is the narrow one.
#if defined(__x86_64__)
using Wide = Quad;
#define KOEVRA_WIDE_BUILD __attribute__((target("avx2")))
#else
using Wide = Pair;
#define KOEVRA_WIDE_BUILD
#endif

// Whether the wide builds run: the processor has them and allowWideVectors
// has not held them back.
bool useWideVectors();

// allowed = false holds every loop to Pairs, as on a processor without the
// wide registers (for comparing the two widths).
void allowWideVectors(bool allowed);

// The number of doubles in a vector type.
template <class V>
constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(double));

template <class V>
[[gnu::always_inline]] inline V loadVector(const double* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V>
[[gnu::always_inline]] inline void storeVector(double* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

// A vector with every lane set to x.
template <class V>
[[gnu::always_inline]] inline V splat(double x)
{
    return V{} + x;
}

template <class V>
[[gnu::always_inline]] inline V minOf(V a, V b)
{
    return b < a ? b : a;
}

template <class V>
[[gnu::always_inline]] inline V maxOf(V a, V b)
{
    return a < b ? b : a;
}

// Whether any lane of a comparison's result is set, in one test rather than
// one per lane: a wide mask's halves are merged first.
using PairMask = decltype(Pair{} < Pair{});

[[gnu::always_inline]] inline bool anyLane(PairMask m)
{
#if defined(__SSE2__)
    Pair signs;
    std::memcpy(&signs, &m, sizeof signs);
    return _mm_movemask_pd(signs) != 0;
#else
    return (m[0] | m[1]) != 0;
#endif
}

template <class Mask>
[[gnu::always_inline]] inline bool anyLane(Mask m)
{
    static_assert(sizeof m == 2 * sizeof(PairMask), "a mask of two or four doubles");
    PairMask low, high;
    std::memcpy(&low, &m, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&m) + sizeof low, sizeof high);
    return anyLane(low | high);
}

// Square roots lane by lane, as std::sqrt gives them (correctly rounded);
// the vector extension itself offers none. Both lanes of a Pair in one
// instruction where the machine has one; a Quad as its two Pairs, which needs
// no instruction beyond those every x86-64 has.
[[gnu::always_inline]] inline Pair sqrtOf(Pair v)
{
#if defined(__SSE2__)
    return _mm_sqrt_pd(v);
#else
    return Pair{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}

[[gnu::always_inline]] inline Quad sqrtOf(Quad v)
{
    const Pair low = sqrtOf(Pair{v[0], v[1]}), high = sqrtOf(Pair{v[2], v[3]});
    return Quad{low[0], low[1], high[0], high[1]};
}

namespace simd_detail {

template <class Loop, class... Args>
KOEVRA_WIDE_BUILD auto runWide(Args&&... args)
{
    return Loop::template run<Wide>(std::forward<Args>(args)...);
}

} // namespace simd_detail

// Loop::run<V>(args...) with V = Wide where useWideVectors() holds, else Pair.
template <class Loop, class... Args>
[[gnu::always_inline]] inline auto runWidest(Args&&... args)
{
    if (useWideVectors())
        return simd_detail::runWide<Loop>(std::forward<Args>(args)...);
    return Loop::template run<Pair>(std::forward<Args>(args)...);
}

#endif
