/*
 * Checks a 16-bit mono WAV image built in memory byte by byte: a 44-byte header with little-endian
 * fields, then two bytes a sample. Small helpers pick fields out by offset, so the layout is held
 * against fixed numbers and not against the reader. The last test writes an image to a file and
 * reads it back through CWavPara.
 */
#include "wave_image.h"

#include "temp_files.h"
#include "wav_para.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::uint32_t u32At(const std::vector<unsigned char>& b, std::size_t at)
{
    // The bytes promote to int, so the top one is cast to unsigned first: 0x80 or more shifted by
    // 24 would not fit a signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint32_t u16At(const std::vector<unsigned char>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8;
}

std::string idAt(const std::vector<unsigned char>& b, std::size_t at)
{
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

TEST(WaveImage, ThousandSamples)
{
    std::vector<short> samples(1000);
    // The last value, 999 * 67 - 30000 = 36933, wraps to -28603 in the cast, so the samples take
    // both signs and cross the top of the range.
    for (int i = 0; i < 1000; ++i)
        samples[i] = static_cast<short>(i * 67 - 30000);
    const std::vector<unsigned char> image = buildWaveImage(samples.data(), 1000, 44100, 16);
    ASSERT_EQ(image.size(), 2044u);
    EXPECT_EQ(waveImageSize(1000), 2044u);
    EXPECT_EQ(idAt(image, 0), "RIFF");
    // The RIFF size leaves out the first 8 bytes: 2044 - 8.
    EXPECT_EQ(u32At(image, 4), 2036u);
    EXPECT_EQ(idAt(image, 8), "WAVE");
    EXPECT_EQ(idAt(image, 12), "fmt ");
    EXPECT_EQ(u32At(image, 16), 16u);
    EXPECT_EQ(u16At(image, 20), 1u);
    EXPECT_EQ(u16At(image, 22), 1u);
    EXPECT_EQ(u32At(image, 24), 44100u);
    EXPECT_EQ(u32At(image, 28), 88200u);
    EXPECT_EQ(u16At(image, 32), 2u);
    EXPECT_EQ(u16At(image, 34), 16u);
    EXPECT_EQ(idAt(image, 36), "data");
    EXPECT_EQ(u32At(image, 40), 2000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(u16At(image, 44 + 2 * i), static_cast<std::uint16_t>(samples[i])) << i;
}

TEST(WaveImage, NegativeSampleBytes)
{
    const short samples[] = {-2, 258};
    const std::vector<unsigned char> image = buildWaveImage(samples, 2, 8000, 16);
    ASSERT_EQ(image.size(), 48u);
    EXPECT_EQ(image[44], 0xfe);
    EXPECT_EQ(image[45], 0xff);
    EXPECT_EQ(image[46], 0x02);
    EXPECT_EQ(image[47], 0x01);
}

TEST(WaveImage, NoSamples)
{
    const std::vector<unsigned char> image = buildWaveImage(nullptr, 0, 22050, 16);
    ASSERT_EQ(image.size(), 44u);
    EXPECT_EQ(u32At(image, 4), 36u);
    EXPECT_EQ(u32At(image, 40), 0u);
    // A negative count gives the bare header, as zero does.
    EXPECT_EQ(buildWaveImage(nullptr, -5, 22050, 16).size(), 44u);
}

TEST(WaveImage, WritesIntoTheCallersBuffer)
{
    const short samples[] = {1, 2, 3};
    // Three samples need 44 + 6 = 50 bytes; the byte after them must keep its 0xaa, which shows
    // where the writer stops.
    std::vector<unsigned char> buffer(waveImageSize(3) + 4, 0xaa);
    writeWaveImage(buffer.data(), samples, 3, 48000, 16);
    EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + 50),
              buildWaveImage(samples, 3, 48000, 16));
    EXPECT_EQ(buffer[50], 0xaa);
}

class WaveImageFile : public koevra_test::TempDirTest
{
};

TEST_F(WaveImageFile, ReadsBackAsTheSameSound)
{
    std::vector<short> samples(12345);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(i * 131);
    const std::string path = write("image.wav", buildWaveImage(samples.data(), 12345, 16000, 16));
    CWavPara sound;
    ASSERT_EQ(sound.ReadWave(path.c_str()), WAVE_OK);
    EXPECT_EQ(sound.m_sampleRate, 16000);
    EXPECT_EQ(sound.m_channels, 1);
    ASSERT_EQ(sound.m_numSamples, 12345);
    for (int i = 0; i < 12345; ++i)
        ASSERT_EQ(sound.m_samples[i], samples[i]);
}

} // namespace
