#ifndef KOEVRA_TESTS_ANALYSIS_NARROW_VECTORS_H
#define KOEVRA_TESTS_ANALYSIS_NARROW_VECTORS_H

#include "simd/vectors.h"

// Holds the analysis to two-double vectors while it lives, as on a processor
// without a 256-bit vector unit.
struct NarrowVectors
{
    NarrowVectors() { allowWideVectors(false); }
    ~NarrowVectors() { allowWideVectors(true); }
    NarrowVectors(const NarrowVectors&) = delete;
    NarrowVectors& operator=(const NarrowVectors&) = delete;
};

#endif
