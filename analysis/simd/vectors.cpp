#include "simd/vectors.h"

#include <atomic>

namespace {

std::atomic<bool> wideVectorsAllowed{true};

// Whether the processor runs the wide build: every x86-64 has Pairs, only
// some have AVX2.
bool hasWideVectors()
{
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

} // namespace

bool useWideVectors()
{
    return wideVectorsAllowed.load(std::memory_order_relaxed) && hasWideVectors();
}

void allowWideVectors(bool allowed)
{
    wideVectorsAllowed.store(allowed, std::memory_order_relaxed);
}
