#include "memory_reuse.h"

// Any header of the C library tells which library it is.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// The largest block the allocator serves from its own heap rather than by a
// mapping of its own (32 MB is the most it accepts), and how much free memory
// it keeps at the heap's end before giving it back: more than the program
// ever frees at once.
constexpr int kLargestReusedBlock = 32 * 1024 * 1024;
constexpr int kKeptAtTheEnd = 128 * 1024 * 1024;
} // namespace

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kLargestReusedBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptAtTheEnd);
#endif
}
