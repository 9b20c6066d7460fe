#ifndef KOEVRA_TESTS_ANALYSIS_NARROW_VECTORS_H
#define KOEVRA_TESTS_ANALYSIS_NARROW_VECTORS_H

#include "simd/vectors.h"

#include <memory>

// Holds the analysis to two-double vectors while it lives, as on a processor
// without a 256-bit vector unit.
struct NarrowVectors
{
    NarrowVectors() { allowWideVectors(false); }
    ~NarrowVectors() { allowWideVectors(true); }
    NarrowVectors(const NarrowVectors&) = delete;
    NarrowVectors& operator=(const NarrowVectors&) = delete;
};

// Narrow vectors held while the result lives when narrow is set; otherwise
// the analysis keeps the widest vectors the processor has.
inline std::unique_ptr<NarrowVectors> NarrowVectorsIf(bool narrow)
{
    return narrow ? std::make_unique<NarrowVectors>() : nullptr;
}

#endif
