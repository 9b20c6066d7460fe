#include "wav_para.h"

#include "temp_files.h"
#include "wav_bytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The program's allocation functions are replaced in this test program by
// plain malloc and free that remember the largest request, so a test can see
// how much the reader asked for.
namespace {

std::atomic<std::size_t> largestRequest{0};

void* allocate(std::size_t size)
{
    std::size_t seen = largestRequest.load();
    while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
    }
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

// Kept out of line so the compiler pairs every new with its delete and not
// with the malloc and free inside them.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

class ReadWaveAllocation : public koevra_test::TempDirTest
{
};

TEST_F(ReadWaveAllocation, ClaimedSizeBeyondTheFileAllocatesNothingBig)
{
    for (std::uint32_t claimed : {0x7fffffffu, 0x10000000u, 1000000u}) {
        koevra_test::WavFields h;
        h.dataSize = claimed;
        const std::string path = write("claims.wav", koevra_test::CanonicalHeader(h).samples({1, 2}));
        CWavPara sound;
        largestRequest = 0;
        EXPECT_EQ(sound.ReadWave(path.c_str()), WAVE_ERR_FORMAT) << claimed;
        EXPECT_LT(largestRequest.load(), 100000u) << claimed;
    }
}

TEST_F(ReadWaveAllocation, DataThatIsThereIsReadInOnePiece)
{
    const std::vector<short> samples(300000, 7);
    const std::string path = write("big.wav", koevra_test::WavFile(samples, 1));
    CWavPara sound;
    largestRequest = 0;
    ASSERT_EQ(sound.ReadWave(path.c_str()), WAVE_OK);
    EXPECT_GE(largestRequest.load(), 600000u);
}

} // namespace
