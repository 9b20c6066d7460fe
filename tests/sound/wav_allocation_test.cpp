#include "wav_para.h"

#include "sound_files.h"
#include "temp_files.h"
#include "wav_bytes.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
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

// The same three hours in a WAV file that libsndfile decodes (a LIST chunk
// before the sound): the first part, and a part from the middle, are each
// read only as far as they are kept.
TEST_F(ReadWaveAllocation, ADecodedThreeHourRecordingIsReadOnlyAsFarAsAPartIsKept)
{
    constexpr std::uint32_t kDataBytes = 0x7fff0000u; // whole stereo frames
    constexpr long long kFrames = kDataBytes / 4;
    koevra_test::WavBytes file;
    file.id("RIFF").u32(kDataBytes + 60).id("WAVE").id("fmt ").u32(16).u16(1).u16(2).u32(44100);
    file.u32(44100 * 4).u16(4).u16(16).id("LIST").u32(4).id("INFO").id("data").u32(kDataBytes);
    const long long header = static_cast<long long>(file.bytes().size());
    std::vector<short> start(2 * (kMaxSamples + 10));
    for (std::size_t i = 0; i < start.size(); ++i)
        start[i] = static_cast<short>(i % 2 == 0 ? static_cast<int>(i / 2 % 30011) - 15000 : -7);
    const std::string path = write("three-hours-list.wav", file.samples(start));
    ASSERT_EQ(::truncate(path.c_str(), header + kDataBytes), 0);

    for (const long long first : {0LL, kFrames / 2}) {
        SCOPED_TRACE(first);
        CWavPara sound;
        const long long readBefore = bytesReadSoFar();
        ASSERT_EQ(sound.ReadWave(path.c_str(), first), WAVE_OK);
        const long long readAfter = bytesReadSoFar();
        EXPECT_EQ(sound.m_framesInFile, kFrames);
        ASSERT_EQ(sound.m_numSamples, kMaxSamples);
        if (first == 0) {
            for (int i = 0; i < kMaxSamples; ++i)
                ASSERT_EQ(sound.m_samples[i], start[2 * static_cast<std::size_t>(i)]) << i;
        }
        if (readBefore >= 0) {
            // The kept frames, give or take the decoder's buffers.
            EXPECT_LE(readAfter - readBefore, 4 * kMaxSamples + 262144);
        }
    }
}

// A minute of noise as FLAC, which hardly compresses: its first part, and a
// part from its end, are decoded from what lies around them, not from the
// whole file.
TEST_F(ReadWaveAllocation, ALongFlacIsDecodedOnlyAsFarAsAPartIsKept)
{
    constexpr int kFrames = 60 * 44100;
    std::vector<std::int32_t> noise(kFrames);
    std::uint32_t state = 1;
    for (std::int32_t& v : noise) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<std::int32_t>(state & 0xffff0000u);
    }
    const std::string path = (m_dir / "minute.flac").string();
    ASSERT_TRUE(koevra_test::WriteSoundFile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, noise));
    const long long fileBytes = static_cast<long long>(std::filesystem::file_size(path));

    for (const long long first : {0LL, static_cast<long long>(kFrames) - kMaxSamples}) {
        SCOPED_TRACE(first);
        CWavPara sound;
        const long long readBefore = bytesReadSoFar();
        ASSERT_EQ(sound.ReadWave(path.c_str(), first), WAVE_OK);
        const long long readAfter = bytesReadSoFar();
        ASSERT_EQ(sound.m_numSamples, kMaxSamples);
        EXPECT_EQ(sound.m_samples[0], static_cast<short>(noise[static_cast<std::size_t>(first)] >> 16));
        if (readBefore >= 0) {
            // A part is a fifth of the minute; what the decoder reads to find
            // it stays well below the whole.
            EXPECT_LE(readAfter - readBefore, fileBytes * 2 / 5) << "of " << fileBytes;
        }
    }
}

} // namespace
