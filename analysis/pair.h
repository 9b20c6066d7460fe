#ifndef KOEVRA_ANALYSIS_PAIR_H
#define KOEVRA_ANALYSIS_PAIR_H

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Two doubles handled as one value, through the vector extension of GCC and
// Clang (the only compilers the project builds with; another compiler stops
// here). They map the arithmetic onto the machine's 128-bit vector registers
// where it has them (SSE2 on every x86-64, NEON on arm64) and lower it to
// scalar code on a target without them; the results are those of the same
// operations done one double at a time.
using Pair = double __attribute__((vector_size(16)));

// Four doubles as one value, for loops built for processors with 256-bit
// vector registers (AVX2). Elsewhere such code is much slower than the same
// work on Pairs: use it only in functions built for those processors.
using Quad = double __attribute__((vector_size(32)));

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

inline Pair loadPair(const double* p)
{
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storePair(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

inline Pair minPair(Pair a, Pair b) { return b < a ? b : a; }

inline Pair maxPair(Pair a, Pair b) { return a < b ? b : a; }

// Both square roots in one instruction where the machine has one; the vector
// extension itself offers no square root.
inline Pair sqrtPair(Pair v)
{
#if defined(__SSE2__)
    return _mm_sqrt_pd(v);
#else
    return Pair{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}

#endif
