#include "wav_para.h"

#include "temp_files.h"
#include "wav_bytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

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

// Bytes this process has read from files so far (the kernel's count of what
// read calls returned), or -1 where the kernel does not tell.
long long bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// A stereo recording of about three hours: a 2 GiB file whose data chunk holds
// all of it, made sparse with truncate so it costs no disk space. Only its
// first 480000 sample frames are kept, so only those may be read or allocated.
TEST_F(ReadWaveAllocation, AThreeHourRecordingIsReadOnlyAsFarAsItIsKept)
{
    constexpr std::uint32_t kDataBytes = 0x7fffffffu - 44 - 3; // whole stereo frames
    std::vector<short> start(2 * (kMaxSamples + 10));
    for (std::size_t i = 0; i < start.size(); ++i)
        start[i] = static_cast<short>(i % 2 == 0 ? static_cast<int>(i / 2 % 30011) - 15000 : -7);
    koevra_test::WavFields h;
    h.channels = 2;
    h.dataSize = kDataBytes;
    const std::string path = write("three-hours.wav", koevra_test::CanonicalHeader(h).samples(start));
    ASSERT_EQ(::truncate(path.c_str(), 44 + static_cast<off_t>(kDataBytes)), 0);

    CWavPara sound;
    largestRequest = 0;
    const long long readBefore = bytesReadSoFar();
    ASSERT_EQ(sound.ReadWave(path.c_str()), WAVE_OK);
    const long long readAfter = bytesReadSoFar();

    EXPECT_EQ(sound.m_framesInFile, static_cast<int>(kDataBytes / 4));
    ASSERT_EQ(sound.m_numSamples, kMaxSamples);
    for (int i = 0; i < kMaxSamples; ++i)
        ASSERT_EQ(sound.m_samples[i], start[2 * static_cast<std::size_t>(i)]) << i;
    // The kept frames, and the doubles the loader copies them into, are the
    // largest things asked for.
    EXPECT_LE(largestRequest.load(), kMaxSamples * sizeof(double));
    if (readBefore >= 0) {
        // The kept frames, give or take the stream's buffer.
        EXPECT_LE(readAfter - readBefore, 4 * kMaxSamples + 65536);
    }
}

} // namespace
