#include "wav_para.h"

#include "temp_files.h"
#include "wav_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = koevra_test::WavBytes;

// A WAV file of `frames` frames of integer samples of the given width, every
// sample different; with `extra` bytes of a frame cut short after them.
Bytes canonicalWav(std::uint32_t channels, std::uint32_t bits, std::uint32_t frames,
                   std::size_t extra = 0)
{
    const std::uint32_t width = bits / 8;
    koevra_test::WavFields h;
    h.channels = channels;
    h.bits = bits;
    h.dataSize = frames * channels * width;
    Bytes b = koevra_test::CanonicalHeader(h);
    for (std::uint32_t i = 0; i < frames * channels; ++i) {
        const std::uint32_t value = i * 2654435761u;
        for (std::uint32_t byte = 0; byte < width; ++byte)
            b.raw(1, static_cast<unsigned char>(value >> (8 * (byte + 4 - width))));
    }
    return b.raw(extra, 0x55);
}

// The same file as a recorder that never went back to its header leaves it.
Bytes withSizes(const Bytes& wav, std::uint32_t riff, std::uint32_t data)
{
    Bytes b;
    const koevra_test::Bytes& bytes = wav.bytes();
    for (std::size_t i = 0; i < 4; ++i)
        b.raw(1, bytes[i]);
    b.u32(riff);
    for (std::size_t i = 8; i < 40; ++i)
        b.raw(1, bytes[i]);
    b.u32(data);
    for (std::size_t i = 44; i < bytes.size(); ++i)
        b.raw(1, bytes[i]);
    return b;
}

struct Layout
{
    std::uint32_t channels;
    std::uint32_t bits;
};

struct Header
{
    const char* what;
    std::uint32_t riff;
    std::uint32_t data;
};

class UnstatedLengthTest : public koevra_test::TempDirTest
{
protected:
    // Reads the file and the canonical one and expects the same sound of
    // both, from the given frame; the header of the first gave no length.
    void expectSameSound(const Bytes& unstated, const Bytes& canonical, long long firstFrame,
                         const std::string& what)
    {
        CWavPara read;
        CWavPara expected;
        ASSERT_EQ(read.ReadWave(write("unstated.wav", unstated).c_str(), firstFrame), WAVE_OK) << what;
        ASSERT_EQ(expected.ReadWave(write("canonical.wav", canonical).c_str(), firstFrame), WAVE_OK)
            << what;
        EXPECT_TRUE(read.m_lengthToFileEnd) << what;
        EXPECT_FALSE(expected.m_lengthToFileEnd) << what;
        EXPECT_EQ(read.m_framesInFile, expected.m_framesInFile) << what;
        EXPECT_EQ(read.m_firstFrame, expected.m_firstFrame) << what;
        EXPECT_EQ(read.m_channels, expected.m_channels) << what;
        EXPECT_EQ(read.m_sampleRate, expected.m_sampleRate) << what;
        EXPECT_EQ(read.m_conversion.source, expected.m_conversion.source) << what;
        EXPECT_EQ(read.m_conversion.sourceBits, expected.m_conversion.sourceBits) << what;
        ASSERT_EQ(read.m_numSamples, expected.m_numSamples) << what;
        EXPECT_EQ(std::vector<short>(read.m_samples.get(), read.m_samples.get() + read.m_numSamples),
                  std::vector<short>(expected.m_samples.get(),
                                     expected.m_samples.get() + expected.m_numSamples))
            << what;
    }
};

const Header kUnstated[] = {
    {"sizes of 0xFFFFFFFF", 0xFFFFFFFFu, 0xFFFFFFFFu},
    {"data size 0", 36, 0},
};

// Whole frames to the end of the file, the same samples as the file whose
// header states its length; a frame cut short at the end is left out.
TEST_F(UnstatedLengthTest, IsReadToTheEndOfTheFile)
{
    const Layout layouts[] = {{1, 16}, {2, 16}, {1, 24}, {2, 24}};
    for (const Layout& layout : layouts) {
        for (const Header& header : kUnstated) {
            const std::string what = std::to_string(layout.channels) + " channels of " +
                                     std::to_string(layout.bits) + " bits, " + header.what;
            const Bytes canonical = canonicalWav(layout.channels, layout.bits, 1000);
            const Bytes unstated =
                withSizes(canonicalWav(layout.channels, layout.bits, 1000, layout.channels * 2 - 1),
                          header.riff, header.data);
            expectSameSound(unstated, canonical, 0, what);
        }
    }
}

// A long file is read part by part, from the frame asked for, as when its
// header states its length.
TEST_F(UnstatedLengthTest, ALongFileIsReadPartByPart)
{
    const std::uint32_t frames = kMaxSamples + 5000;
    const Bytes canonical = canonicalWav(2, 16, frames);
    for (const Header& header : kUnstated) {
        const Bytes unstated = withSizes(canonical, header.riff, header.data);
        for (const long long first : {0LL, 1000LL, static_cast<long long>(frames) - 100})
            expectSameSound(unstated, canonical, first, header.what + (" from " + std::to_string(first)));
    }
}

// A real length beyond what follows is a file that lost its end, whatever
// the RIFF size says; no sound after a header that gives no length is none.
TEST_F(UnstatedLengthTest, AStatedLengthBeyondTheFileAndNoSamplesAreRefused)
{
    const struct
    {
        const char* what;
        Bytes bytes;
        RefusalReason reason;
    } cases[] = {
        {"RIFF size 0xFFFFFFFF, data size beyond",
         withSizes(canonicalWav(1, 16, 100), 0xFFFFFFFFu, 1000), RefusalReason::Truncated},
        {"data size beyond", withSizes(canonicalWav(1, 24, 100), 36 + 1000, 1000),
         RefusalReason::Truncated},
        {"sizes of 0xFFFFFFFF, nothing after",
         withSizes(canonicalWav(1, 16, 0), 0xFFFFFFFFu, 0xFFFFFFFFu), RefusalReason::NoSound},
        {"sizes of 0xFFFFFFFF, less than a frame",
         withSizes(canonicalWav(2, 24, 0, 5), 0xFFFFFFFFu, 0xFFFFFFFFu), RefusalReason::NoSound},
    };
    for (const auto& c : cases) {
        CWavPara sound;
        EXPECT_EQ(sound.ReadWave(write("refused.wav", c.bytes).c_str()), WAVE_ERR_FORMAT) << c.what;
        EXPECT_EQ(sound.m_refusal.reason, c.reason) << c.what;
        EXPECT_EQ(sound.m_samples, nullptr) << c.what;
    }
}

} // namespace
