#include "huge_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)
// Gives the system advice for the whole pages a buffer covers: only for
// those, so that its neighbours in the heap are left as they are.
void adviseWholePages(void* buffer, std::size_t bytes, int advice)
{
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (buffer == nullptr || pageSize <= 0)
        return;
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + bytes) / page * page;
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, advice);
}
#endif

} // namespace

void adviseHugePages(void* buffer, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    adviseWholePages(buffer, bytes, MADV_HUGEPAGE);
#else
    (void)buffer;
    (void)bytes;
#endif
}

void populatePages(void* buffer, std::size_t bytes)
{
    // A kernel older than the advice (Linux 5.14) refuses it, and the pages
    // come at first touch as before.
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    adviseWholePages(buffer, bytes, MADV_POPULATE_WRITE);
#else
    (void)buffer;
    (void)bytes;
#endif
}
