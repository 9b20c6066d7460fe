#include "open_sound_file.h"
#include "file_parts.h"
#include "wav_para.h"

#include "media_files.h"
#include "signals.h"
#include "sound_files.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <sndfile.h>
#include <fcntl.h>
#include <unistd.h>
#include "reading/sound_file_decoder.h"

namespace {

// A long file of each kind the reader decodes, made by libsndfile or, for
// the media containers, by the ffmpeg tool from a WAV file of the same
// sound.
struct LongFile
{
    const char* name;
    int format; // libsndfile's; 0 for a media container
    int rate;
    std::vector<std::string> ffmpegOptions;
    bool toPipe = false;
};

void PrintTo(const LongFile& c, std::ostream* os) { *os << c.name; }

// Long enough for three parts and a short last one.
long long FramesOf(const LongFile& c) { return PartStart(2, c.rate) + kMaxSamples / 3; }

std::vector<std::int32_t> Sound(long long frames, int rate)
{
    std::vector<std::int32_t> samples;
    for (const std::int16_t s : koevra_test::VoicedSamples(static_cast<int>(frames), rate))
        samples.push_back(s * 65536);
    return samples;
}

class KeptDecoderTest : public ::testing::TestWithParam<LongFile>
{
protected:
    void SetUp() override
    {
        const LongFile& c = GetParam();
        m_path = koevra_test::TempPath(c.name);
        const std::vector<std::int32_t> sound = Sound(FramesOf(c), c.rate);
        if (c.format != 0) {
            ASSERT_TRUE(koevra_test::WriteSoundFile(m_path, c.format, c.rate, 2,
                                                    koevra_test::WithOtherChannels(sound, 2)));
            return;
        }
        m_wav = m_path + ".wav";
        ASSERT_TRUE(koevra_test::WriteSoundFile(m_wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, c.rate, 1, sound));
        std::vector<std::string> arguments{"-i", m_wav};
        arguments.insert(arguments.end(), c.ffmpegOptions.begin(), c.ffmpegOptions.end());
        ASSERT_TRUE(koevra_test::RunFfmpeg(arguments, m_path, c.toPipe));
    }
    void TearDown() override
    {
        std::remove(m_path.c_str());
        if (!m_wav.empty())
            std::remove(m_wav.c_str());
    }

    // Every part of the file as a decoding of the whole from its start
    // gives it.
    std::vector<std::int16_t> WholeDecode() const
    {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        DecodedPart whole = DecodeSoundFile(fd, 0, 1 << 26);
        ::close(fd);
        return whole.samples;
    }

    static bool IsMp3(const LongFile& c) { return (c.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG; }

    std::string m_path;
    std::string m_wav;
};

// Parts walked in turn through one kept decoder, as PageDown walks them,
// hold exactly what a decoding of the whole file gives there, and the file
// is opened once.
TEST_P(KeptDecoderTest, WalksThePartsAsTheWholeDecodes)
{
    const std::vector<std::int16_t> whole = WholeDecode();
    OpenSoundFile kept;
    CWavPara first;
    ASSERT_EQ(first.ReadWave(m_path.c_str(), 0, kept), WAVE_OK);
    const long long parts = PartCount(first.m_framesInFile, first.m_sampleRate);
    ASSERT_GE(parts, 3);
    ASSERT_EQ(static_cast<long long>(whole.size()), first.m_framesInFile);
    for (long long part = 0; part < parts; ++part) {
        SCOPED_TRACE("part " + std::to_string(part));
        const long long from = PartStart(part, first.m_sampleRate);
        CWavPara wave;
        ASSERT_EQ(wave.ReadWave(m_path.c_str(), from, kept), WAVE_OK);
        EXPECT_EQ(wave.m_framesInFile, first.m_framesInFile);
        ASSERT_EQ(wave.m_numSamples, std::min<long long>(kMaxSamples, first.m_framesInFile - from));
        EXPECT_TRUE(std::equal(wave.m_samples.get(), wave.m_samples.get() + wave.m_numSamples,
                               whole.begin() + from));
    }
    EXPECT_EQ(kept.DecodersOpened(), 1);
}

// Parts reached by jumps through one kept decoder, forwards and backwards,
// are the parts a fresh open reads. An MP3 decoder's seek shifts the phase
// of its synthesis filter, which moves a few dozen samples of a part by one
// step wherever the seek comes from (a fresh open's included): there, the
// two reads agree but for such steps.
TEST_P(KeptDecoderTest, JumpsToThePartsAFreshOpenReads)
{
    OpenSoundFile kept;
    CWavPara first;
    ASSERT_EQ(first.ReadWave(m_path.c_str(), 0, kept), WAVE_OK);
    const long long parts = PartCount(first.m_framesInFile, first.m_sampleRate);
    for (const long long part : {parts - 1, 1LL, parts - 1, 0LL, 2LL, 1LL, 0LL}) {
        SCOPED_TRACE("part " + std::to_string(part));
        const long long from = PartStart(part, first.m_sampleRate);
        CWavPara jumped;
        ASSERT_EQ(jumped.ReadWave(m_path.c_str(), from, kept), WAVE_OK);
        CWavPara fresh;
        ASSERT_EQ(fresh.ReadWave(m_path.c_str(), from), WAVE_OK);
        ASSERT_EQ(jumped.m_numSamples, fresh.m_numSamples);
        EXPECT_EQ(jumped.m_framesInFile, fresh.m_framesInFile);
        int steps = 0;
        for (int i = 0; i < fresh.m_numSamples; ++i) {
            const int d = std::abs(jumped.m_samples[i] - fresh.m_samples[i]);
            ASSERT_LE(d, IsMp3(GetParam()) ? 1 : 0) << "at " << i;
            steps += d;
        }
        EXPECT_LE(steps, fresh.m_numSamples / 2000);
    }
    EXPECT_EQ(kept.DecodersOpened(), 1);
}

// A file changed on the disk is opened anew, never read through the
// decoder of what it was.
TEST_P(KeptDecoderTest, ReopensAFileThatChanged)
{
    OpenSoundFile kept;
    CWavPara before;
    ASSERT_EQ(before.ReadWave(m_path.c_str(), 0, kept), WAVE_OK);
    const std::string other = koevra_test::TempPath("other.wav");
    const int rate = 8000;
    const std::vector<std::int32_t> sound = Sound(rate, rate);
    ASSERT_TRUE(koevra_test::WriteSoundFile(other, SF_FORMAT_WAV | SF_FORMAT_PCM_24, rate, 1, sound));
    ASSERT_EQ(std::rename(other.c_str(), m_path.c_str()), 0);
    CWavPara after;
    ASSERT_EQ(after.ReadWave(m_path.c_str(), 0, kept), WAVE_OK);
    EXPECT_EQ(after.m_sampleRate, rate);
    EXPECT_EQ(after.m_framesInFile, rate);
    EXPECT_EQ(kept.DecodersOpened(), 2);
}

constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

INSTANTIATE_TEST_SUITE_P(
    Formats, KeptDecoderTest,
    ::testing::Values(LongFile{"wav24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 8000, {}},
                      LongFile{"flac.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, {}},
                      LongFile{"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, {}},
                      LongFile{"opus.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 8000, {}},
                      LongFile{"mp3.mp3", kMp3, 8000, {}},
                      LongFile{"aac.m4a", 0, 8000, {"-c:a", "aac", "-aac_pns", "0"}},
                      LongFile{"opus.webm", 0, 8000, {"-c:a", "libopus", "-f", "webm"}, true},
                      LongFile{"vorbis.mkv", 0, 8000, {"-c:a", "libvorbis"}},
                      LongFile{"adts.aac", 0, 8000, {"-c:a", "aac", "-aac_pns", "0", "-f", "adts"}}),
    [](const ::testing::TestParamInfo<LongFile>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

} // namespace
