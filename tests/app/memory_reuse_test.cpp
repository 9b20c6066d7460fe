#include "memory_reuse.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstring>
#include <memory>

namespace {

long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A block of a picture's size, every page of it written, as drawing does.
void DrawIntoABlock(std::size_t bytes)
{
    const std::unique_ptr<char[]> block(new char[bytes]);
    std::memset(block.get(), 1, bytes);
}

// The second picture finds the first one's pages mapped in already. Without
// the setting the allocator gives a block of this size back at once (and,
// having learned its size, serves the next one from new pages of its heap):
// the second picture then maps in a page for each 4 KB.
TEST(MemoryReuseTest, APictureSizedBlockFreedIsReusedWithoutMappingItsPagesAgain)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring an allocator of their own";
#endif
    // Huge pages would map a whole block in with a handful of faults either way.
    ASSERT_EQ(prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0), 0);
    KeepFreedMemoryForReuse();
    constexpr std::size_t kPicture = 6 * 1024 * 1024;
    DrawIntoABlock(kPicture);
    const long before = PageFaults();
    DrawIntoABlock(kPicture);
    EXPECT_LT(PageFaults() - before, 64);
}

} // namespace
