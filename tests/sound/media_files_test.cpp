#include "reading/sound_file_decoder.h"
#include "wav_para.h"

#include "media_files.h"
#include "signals.h"
#include "sound_files.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

namespace {

using koevra_test::Samples;

// How a media file is made from the test's own sound, and what reading it
// must give.
struct MediaCase
{
    const char* name;
    int rate;
    int channels;
    std::vector<std::string> options; // ffmpeg's, for the output
    const char* code;                 // as the log names it; "" for lossless
    // Samples of priming left before the sound: those of a container that
    // does not record the encoder's delay (ADTS).
    int delay;
    // Samples the length may exceed the sound's by: 0 where the container
    // states it exactly; a lossy code's last block where it does not.
    int lengthSlack;
    bool toPipe = false; // written as a live recorder writes, with no length
    // Samples the length may fall short by: a duration stated in whole
    // milliseconds (Matroska's) that is all the container says of the end.
    int lengthShort = 0;
};

void PrintTo(const MediaCase& c, std::ostream* os) { *os << c.name; }

const std::vector<MediaCase>& Cases()
{
    static const std::vector<MediaCase> cases = {
        {"aac_mono_44k.m4a", 44100, 1, {"-c:a", "aac", "-b:a", "96k", "-aac_pns", "0"}, "AAC", 0, 0},
        {"aac_stereo_48k.m4a", 48000, 2, {"-c:a", "aac", "-b:a", "192k", "-aac_pns", "0"}, "AAC", 0, 0},
        {"alac.m4a", 44100, 2, {"-c:a", "alac"}, "", 0, 0},
        {"mp3.mp4", 44100, 1, {"-c:a", "libmp3lame"}, "MP3", 0, 0},
        {"aac.mov", 48000, 1, {"-c:a", "aac", "-aac_pns", "0", "-f", "mov"}, "AAC", 0, 0},
        {"aac.3gp", 16000, 1, {"-c:a", "aac", "-aac_pns", "0", "-f", "3gp"}, "AAC", 0, 0},
        {"opus.webm", 48000, 1, {"-c:a", "libopus"}, "Opus", 0, 0},
        {"opus_live.webm", 48000, 2, {"-c:a", "libopus", "-f", "webm"}, "Opus", 0, 0, true},
        {"vorbis.mkv", 44100, 1, {"-c:a", "libvorbis"}, "Vorbis", 0, 2048},
        {"aac.mkv", 44100, 1, {"-c:a", "aac", "-aac_pns", "0"}, "AAC", 1024, 2048, false, 44},
        {"adts.aac", 44100, 1, {"-c:a", "aac", "-aac_pns", "0", "-f", "adts"}, "AAC", 1024, 1024 + 2048},
    };
    return cases;
}

// Seconds of sound in each file: long enough that parts from its middle and
// end are reached by seeking past the codecs' pre-roll.
constexpr double kSeconds = 6.5;

Samples Sound(int rate)
{
    const koevra_test::Glide voice{140, 50, 0.7, 6000, 5000, true, 200};
    return koevra_test::GlidingVoice(static_cast<int>(kSeconds * rate), rate, voice, 7);
}

std::vector<std::int32_t> AtTop(const Samples& samples, int channels)
{
    std::vector<std::int32_t> wide;
    for (const std::int16_t s : samples)
        wide.push_back(static_cast<std::int32_t>(s) * 65536);
    return koevra_test::WithOtherChannels(wide, channels);
}

// The correlation of a with b shifted by `lag`, over what they share.
double CorrelationAt(const Samples& a, const Samples& b, int lag)
{
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < b.size() && i + lag < a.size(); ++i) {
        const double x = a[i + lag], y = b[i];
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return ab / std::sqrt(aa * bb);
}

class MediaFileTest : public ::testing::TestWithParam<MediaCase>
{
protected:
    void SetUp() override
    {
        const MediaCase& c = GetParam();
        m_source = Sound(c.rate);
        m_wav = koevra_test::TempPath(std::string(c.name) + ".wav");
        m_path = koevra_test::TempPath(c.name);
        ASSERT_TRUE(koevra_test::WriteSoundFile(m_wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, c.rate,
                                                c.channels, AtTop(m_source, c.channels)));
        std::vector<std::string> arguments{"-i", m_wav};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        ASSERT_TRUE(koevra_test::RunFfmpeg(arguments, m_path, c.toPipe)) << "ffmpeg made no " << c.name;
    }
    void TearDown() override
    {
        std::remove(m_wav.c_str());
        std::remove(m_path.c_str());
    }

    DecodedPart Decode(long long firstFrame, int maxFrames) const
    {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        DecodedPart part = DecodeSoundFile(fd, firstFrame, maxFrames);
        ::close(fd);
        return part;
    }

    Samples m_source;
    std::string m_wav;
    std::string m_path;
};

TEST_P(MediaFileTest, ReadsTheSoundWithItsLengthAndCode)
{
    const MediaCase& c = GetParam();
    CWavPara wave;
    ASSERT_EQ(wave.ReadWave(m_path.c_str()), WAVE_OK) << static_cast<int>(wave.m_refusal.reason) << wave.m_refusal.code;
    EXPECT_EQ(wave.m_refusal.reason, RefusalReason::NotRefused);
    EXPECT_EQ(wave.m_sampleRate, c.rate);
    EXPECT_EQ(wave.m_channels, c.channels);
    EXPECT_STREQ(wave.m_conversion.codeName, c.code);
    EXPECT_FALSE(wave.m_video);
    const long long frames = static_cast<long long>(m_source.size()) + c.delay;
    EXPECT_GE(wave.m_framesInFile, frames - c.lengthShort);
    EXPECT_LE(wave.m_framesInFile, frames + c.lengthSlack);
    ASSERT_EQ(wave.m_numSamples, std::min<long long>(wave.m_framesInFile, kMaxSamples));

    const Samples read(wave.m_samples.get(), wave.m_samples.get() + wave.m_numSamples);
    if (*c.code == '\0') {
        EXPECT_TRUE(std::equal(m_source.begin(), m_source.end(), read.begin())) << "lossless, yet changed";
    } else {
        EXPECT_GE(CorrelationAt(read, m_source, c.delay), 0.99);
        EXPECT_LT(CorrelationAt(read, m_source, c.delay + 30), 0.9) << "the sound is not where it was";
    }
}

// A part read on its own, by a seek before it, holds the very samples a
// decode from the start gives there: from the middle, across the end of
// the first second, and up to the end.
TEST_P(MediaFileTest, PartsEqualTheWholeDecode)
{
    const DecodedPart whole = Decode(0, 1 << 24);
    ASSERT_TRUE(whole.decoded);
    const long long length = whole.framesInFile;
    ASSERT_EQ(static_cast<long long>(whole.samples.size()), length);
    const int rate = GetParam().rate;
    for (const long long first : {static_cast<long long>(rate) / 3, length / 2 + 777, length - 5000, length - 1}) {
        SCOPED_TRACE("part from frame " + std::to_string(first));
        const DecodedPart part = Decode(first, 20000);
        ASSERT_TRUE(part.decoded);
        EXPECT_EQ(part.framesInFile, length);
        const long long count = std::min<long long>(20000, length - first);
        ASSERT_EQ(static_cast<long long>(part.samples.size()), count);
        const auto from = whole.samples.begin() + first;
        const auto differing = std::mismatch(part.samples.begin(), part.samples.end(), from);
        EXPECT_EQ(differing.first, part.samples.end())
            << "differs at frame " << first + (differing.first - part.samples.begin());
    }
    EXPECT_EQ(Decode(length, 100).refusal.reason, RefusalReason::Truncated);
}

std::string CaseName(const char* file)
{
    std::string name = file;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Formats, MediaFileTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<MediaCase>& info) { return CaseName(info.param.name); });

// The sound of a video is read, its video left alone.
TEST(MediaVideoTest, ReadsTheSoundOfAVideo)
{
    const int rate = 44100;
    const Samples source = Sound(rate);
    const std::string wav = koevra_test::TempPath("video_sound.wav");
    const std::string path = koevra_test::TempPath("video.mp4");
    ASSERT_TRUE(koevra_test::WriteSoundFile(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, AtTop(source, 1)));
    ASSERT_TRUE(koevra_test::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-i", wav,
                                        "-c:v", "mpeg4", "-c:a", "aac", "-aac_pns", "0", "-shortest"},
                                       path));
    CWavPara wave;
    ASSERT_EQ(wave.ReadWave(path.c_str()), WAVE_OK);
    EXPECT_TRUE(wave.m_video);
    EXPECT_STREQ(wave.m_conversion.codeName, "AAC");
    EXPECT_EQ(wave.m_sampleRate, rate);
    const Samples read(wave.m_samples.get(), wave.m_samples.get() + wave.m_numSamples);
    EXPECT_GE(CorrelationAt(read, source, 0), 0.99);
    std::remove(wav.c_str());
    std::remove(path.c_str());
}

// Media files that give no sound, each refused with the reason that holds.
struct RefusedMedia
{
    const char* name;
    std::vector<std::string> arguments; // ffmpeg's, after the test's sound as its input
    double keptFraction;                // of the file's bytes; the rest is cut off
    RefusalReason reason;
    const char* code;
};

void PrintTo(const RefusedMedia& c, std::ostream* os) { *os << c.name; }

class RefusedMediaTest : public ::testing::TestWithParam<RefusedMedia>
{
};

TEST_P(RefusedMediaTest, SaysWhy)
{
    const RefusedMedia& c = GetParam();
    const std::string wav = koevra_test::TempPath(std::string(c.name) + ".wav");
    const std::string path = koevra_test::TempPath(c.name);
    ASSERT_TRUE(koevra_test::WriteSoundFile(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1,
                                            AtTop(Sound(48000), 1)));
    std::vector<std::string> arguments{"-i", wav};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ASSERT_TRUE(koevra_test::RunFfmpeg(arguments, path));
    koevra_test::Bytes bytes = koevra_test::ReadBytes(path);
    bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * c.keptFraction));
    koevra_test::WriteBytes(path, bytes);

    CWavPara wave;
    EXPECT_EQ(wave.ReadWave(path.c_str()), WAVE_ERR_FORMAT);
    EXPECT_EQ(wave.m_refusal.reason, c.reason);
    EXPECT_EQ(wave.m_refusal.code, c.code);
    std::remove(wav.c_str());
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Media, RefusedMediaTest,
    ::testing::Values(
        RefusedMedia{"ac3.mp4", {"-c:a", "ac3"}, 1.0, RefusalReason::Undecodable, "AC3"},
        RefusedMedia{"pcm.mkv", {"-c:a", "pcm_s16le"}, 1.0, RefusalReason::Undecodable, "PCM_S16LE"},
        RefusedMedia{"no_sound.mp4",
                     {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-map", "1:v", "-t", "1", "-c:v", "mpeg4"},
                     1.0, RefusalReason::NoSound, ""},
        RefusedMedia{"cut.m4a", {"-c:a", "aac", "-movflags", "+faststart"}, 0.6, RefusalReason::Truncated, ""},
        RefusedMedia{"cut.webm", {"-c:a", "libopus"}, 0.6, RefusalReason::Truncated, ""},
        RefusedMedia{"index_lost.m4a", {"-c:a", "aac"}, 0.6, RefusalReason::NotSound, ""},
        RefusedMedia{"head_only.m4a", {"-c:a", "aac", "-movflags", "+faststart"}, 0.002, RefusalReason::NotSound, ""}),
    [](const ::testing::TestParamInfo<RefusedMedia>& info) { return CaseName(info.param.name); });

// A stream whose length no header states ends where its sound ends: a live
// recording cut short is read to its last whole packet, not refused.
TEST(MediaLiveTest, ALiveRecordingCutShortIsReadToItsEnd)
{
    const std::string wav = koevra_test::TempPath("live.wav");
    const std::string path = koevra_test::TempPath("live.webm");
    ASSERT_TRUE(koevra_test::WriteSoundFile(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1,
                                            AtTop(Sound(48000), 1)));
    ASSERT_TRUE(koevra_test::RunFfmpeg({"-i", wav, "-c:a", "libopus", "-f", "webm"}, path, true));
    CWavPara whole;
    ASSERT_EQ(whole.ReadWave(path.c_str()), WAVE_OK);
    koevra_test::Bytes bytes = koevra_test::ReadBytes(path);
    bytes.resize(bytes.size() / 2);
    koevra_test::WriteBytes(path, bytes);
    CWavPara cut;
    ASSERT_EQ(cut.ReadWave(path.c_str()), WAVE_OK);
    EXPECT_GT(cut.m_framesInFile, whole.m_framesInFile / 3);
    EXPECT_LT(cut.m_framesInFile, whole.m_framesInFile * 2 / 3);
    EXPECT_TRUE(std::equal(cut.m_samples.get(), cut.m_samples.get() + cut.m_numSamples, whole.m_samples.get()));
    std::remove(wav.c_str());
    std::remove(path.c_str());
}

} // namespace
