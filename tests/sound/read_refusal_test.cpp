/*
 * Writes small files to a temporary folder, reads them with CWavPara::ReadWave, and compares the
 * result code and the refusal recorded in the object. The helpers build the bytes: whole frames
 * behind a header, pseudo-random noise, or plain words. A table pairs each kind of bad file with
 * its expected reason, and two further tests cover a missing path and a refused read followed by a
 * good one on the same object.
 */
#include "wav_para.h"

#include "temp_files.h"
#include "wav_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = koevra_test::WavBytes;
using Header = koevra_test::WavFields;

// A header of the given code and width with `frames` frames of samples after
// it, every byte of them given.
Bytes withFrames(std::uint32_t formatTag, std::uint32_t channels, std::uint32_t bits,
                 std::uint32_t frames)
{
    Header h;
    h.formatTag = formatTag;
    h.channels = channels;
    h.bits = bits;
    // Widths round up to whole bytes, so 36 bits take 5 bytes: 40 frames of 3 channels give 40 * 3
    // * 5 = 600 bytes. The header's size and the bytes appended below must agree, or the file
    // would count as cut short rather than undecodable.
    const std::uint32_t bytes = frames * channels * ((bits + 7) / 8);
    h.dataSize = bytes;
    return koevra_test::CanonicalHeader(h).raw(bytes, 0x21);
}

Bytes noise(std::size_t count)
{
    Bytes b;
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        // The fixed seed and the wrapping 32-bit arithmetic give the same bytes on every run, so a
        // failure can be repeated.
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 are used because the lowest bits of such a generator repeat after very few
        // steps.
        b.raw(1, static_cast<unsigned char>(state >> 16));
    }
    return b;
}

Bytes text(const std::string& words)
{
    Bytes b;
    for (const char c : words)
        b.raw(1, static_cast<unsigned char>(c));
    return b;
}

struct RefusedCase
{
    const char* what;
    Bytes bytes;
    RefusalReason reason;
    // Empty for the other reasons, and compared even then, so a stray code fails the case.
    const char* code; // for RefusalReason::Undecodable
};

class ReadRefusalTest : public koevra_test::TempDirTest
{
};

// Each reason the reader gives for a file that gives no sound, from a file
// that brings it about; a refused read leaves no samples.
TEST_F(ReadRefusalTest, EachRefusalSaysWhy)
{
    // The header promises 100 bytes of data, while the table below puts just four samples after
    // it.
    Header cutShort;
    cutShort.dataSize = 100;
    Header stereo24;
    stereo24.channels = 2;
    stereo24.bits = 24;
    const RefusedCase cases[] = {
        {"3-channel 64-bit integer", withFrames(1, 3, 64, 40), RefusalReason::Undecodable,
         "64-bit integer PCM"},
        {"3-channel 36-bit integer", withFrames(1, 3, 36, 40), RefusalReason::Undecodable,
         "36-bit integer PCM"},
        {"24-bit floating point", withFrames(3, 1, 24, 40), RefusalReason::Undecodable,
         "24-bit floating-point PCM"},
        {"unknown code", withFrames(0x99, 1, 8, 40), RefusalReason::Undecodable, "WAV code 0x0099"},
        {"no frames, 16 bits", koevra_test::CanonicalHeader(Header{}), RefusalReason::NoSound, ""},
        {"no frames, 24-bit stereo", koevra_test::CanonicalHeader(stereo24), RefusalReason::NoSound, ""},
        {"no frames, then a list of tags",
         koevra_test::CanonicalHeader(Header{}).id("LIST").u32(8).id("INFO").id("IART"),
         RefusalReason::NoSound, ""},
        {"data chunk cut short", koevra_test::CanonicalHeader(cutShort).samples({1, 2, 3, 4}),
         RefusalReason::Truncated, ""},
        {"random bytes", noise(4000), RefusalReason::NotSound, ""},
        {"a text file", text("this is no sound, only words that go on for a while.\n"),
         RefusalReason::NotSound, ""},
        {"an empty file", Bytes(), RefusalReason::NotSound, ""},
    };
    for (const RefusedCase& c : cases) {
        // A fresh object for each case, so no reason or samples can carry over from the file
        // before.
        CWavPara sound;
        EXPECT_EQ(sound.ReadWave(write("refused.wav", c.bytes).c_str()), WAVE_ERR_FORMAT) << c.what;
        EXPECT_EQ(sound.m_refusal.reason, c.reason) << c.what;
        EXPECT_EQ(sound.m_refusal.code, c.code) << c.what;
        EXPECT_EQ(sound.m_samples, nullptr) << c.what;
        EXPECT_EQ(sound.m_numSamples, 0) << c.what;
    }
}

TEST_F(ReadRefusalTest, AMissingFileIsNotSound)
{
    CWavPara sound;
    EXPECT_EQ(sound.ReadWave((m_dir / "no such file.wav").string().c_str()), WAVE_ERR_FORMAT);
    EXPECT_EQ(sound.m_refusal.reason, RefusalReason::NotSound);
}

TEST_F(ReadRefusalTest, AReadThatSucceedsClearsTheReason)
{
    CWavPara sound;
    // The refusal comes first so that there is a reason to clear; the second read must use the
    // same object.
    ASSERT_EQ(sound.ReadWave(write("empty.wav", koevra_test::CanonicalHeader(Header{})).c_str()),
              WAVE_ERR_FORMAT);
    ASSERT_EQ(sound.ReadWave(write("sound.wav", koevra_test::WavFile({1, 2, 3}, 1)).c_str()), WAVE_OK);
    EXPECT_EQ(sound.m_refusal.reason, RefusalReason::NotRefused);
    EXPECT_TRUE(sound.m_refusal.code.empty());
}

} // namespace
