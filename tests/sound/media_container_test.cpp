/*
 * Makes compressed media files from a synthetic voice and checks that CWavPara refuses them with a
 * code naming the container. A table row gives the encoder options and the expected code. The test
 * writes the voice as a WAV file, has ffmpeg convert it, reads the result and removes both files,
 * so it needs an ffmpeg with AAC and Opus encoders.
 */
#include "wav_para.h"

#include "media_files.h"
#include "signals.h"
#include "sound_files.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sndfile.h>

namespace {

// Without FFmpeg's libraries a media file is refused as the container it is.
struct Container
{
    // Serves as file name and as test name, so it must keep to letters, digits and underscores.
    const char* name;
    std::vector<std::string> options;
    bool toPipe;
    const char* code;
};

void PrintTo(const Container& c, std::ostream* os) { *os << c.name; }

class MediaContainerTest : public ::testing::TestWithParam<Container>
{
};

TEST_P(MediaContainerTest, IsRefusedByName)
{
    const Container& c = GetParam();
    const std::string wav = koevra_test::TempPath(std::string(c.name) + ".wav");
    const std::string path = koevra_test::TempPath(c.name);
    std::vector<std::int32_t> samples;
    // Moves the 16-bit sample to the top of 32 bits: 1 becomes 65536, and -32768 becomes
    // -2147483648, which still fits.
    for (const std::int16_t s : koevra_test::VoicedSamples(8000, 16000))
        samples.push_back(s * 65536);
    ASSERT_TRUE(koevra_test::WriteSoundFile(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16000, 1, samples));
    std::vector<std::string> arguments{"-i", wav};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ASSERT_TRUE(koevra_test::RunFfmpeg(arguments, path, c.toPipe));

    CWavPara wave;
    EXPECT_EQ(wave.ReadWave(path.c_str()), WAVE_ERR_FORMAT);
    EXPECT_EQ(wave.m_refusal.reason, RefusalReason::Undecodable);
    EXPECT_EQ(wave.m_refusal.code, c.code);
    std::remove(wav.c_str());
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(WithoutFfmpeg, MediaContainerTest,
                         ::testing::Values(Container{"m4a", {"-c:a", "aac", "-f", "mp4"}, false, "MP4"},
                                           Container{"webm", {"-c:a", "libopus", "-f", "webm"}, true, "Matroska"},
                                           Container{"aac", {"-c:a", "aac", "-f", "adts"}, false, "ADTS AAC"}),
                         [](const ::testing::TestParamInfo<Container>& info) { return std::string(info.param.name); });

} // namespace
