// The media files of the fuzzing corpora, each read or refused as it is
// meant to be: the media decoder's seeds, valid files of every container and
// code it reads and three it gives no sound from, and the damaged media files
// of the reader's hostile corpus, each refused for what it lost. A file
// refused for another reason would no longer take the fuzzing where it was
// meant to.
#include "wav_para.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace {

struct CorpusMedia
{
    const char* corpus;
    const char* file;
    RefusalReason reason; // NotRefused: read
    const char* code;     // the code refused, or the code read as the log names it
    bool video = false;
};

void PrintTo(const CorpusMedia& c, std::ostream* os) { *os << c.file; }

constexpr const char* kSeeds = KOEVRA_MEDIA_CORPUS;
constexpr const char* kHostile = KOEVRA_READWAVE_CORPUS;

const CorpusMedia kFiles[] = {
    {kSeeds, "aac_mono.m4a", RefusalReason::NotRefused, "AAC"},
    {kSeeds, "aac_stereo.m4a", RefusalReason::NotRefused, "AAC"},
    {kSeeds, "alac.m4a", RefusalReason::NotRefused, ""},
    {kSeeds, "mp3.mp4", RefusalReason::NotRefused, "MP3"},
    {kSeeds, "opus.webm", RefusalReason::NotRefused, "Opus"},
    {kSeeds, "opus_live.webm", RefusalReason::NotRefused, "Opus"},
    {kSeeds, "vorbis.mkv", RefusalReason::NotRefused, "Vorbis"},
    {kSeeds, "adts.aac", RefusalReason::NotRefused, "AAC"},
    {kSeeds, "video_aac.mp4", RefusalReason::NotRefused, "AAC", true},
    {kSeeds, "ac3.mp4", RefusalReason::Undecodable, "AC3"},
    {kSeeds, "video_silent.mp4", RefusalReason::NoSound, ""},
    // Cut within the sound a header at the start describes.
    {kHostile, "damaged_m4a_cut.m4a", RefusalReason::Truncated, ""},
    {kHostile, "damaged_mp4_video_cut.mp4", RefusalReason::Truncated, ""},
    {kHostile, "damaged_webm_cut.webm", RefusalReason::Truncated, ""},
    {kHostile, "damaged_mkv_cut.mkv", RefusalReason::Truncated, ""},
    // Cut within the header at the end, after the video's track and before
    // the sound's.
    {kHostile, "damaged_mp4_video_header_cut.mp4", RefusalReason::Truncated, ""},
    // Cut before the index that QuickTime files keep at their end.
    {kHostile, "damaged_m4a_index_lost.m4a", RefusalReason::NotSound, ""},
    // Garbled in the sound's packets, or in the Vorbis set-up the decoder
    // starts from.
    {kHostile, "damaged_m4a_garbled.m4a", RefusalReason::Undecodable, "AAC"},
    {kHostile, "damaged_mp4_video_garbled.mp4", RefusalReason::Undecodable, "AAC"},
    {kHostile, "damaged_adts_garbled.aac", RefusalReason::Undecodable, "AAC"},
    {kHostile, "damaged_mkv_garbled.mkv", RefusalReason::Undecodable, "Vorbis"},
    // Garbled in a cluster: no packet after it is found, so the sound found
    // ends before the duration the header states.
    {kHostile, "damaged_webm_garbled.webm", RefusalReason::Truncated, ""},
    // ADTS states no length: a file cut within a frame ends before it.
    {kHostile, "adts_cut.aac", RefusalReason::NotRefused, "AAC"},
};

class CorpusMediaTest : public ::testing::TestWithParam<CorpusMedia>
{
};

TEST_P(CorpusMediaTest, IsReadOrRefusedAsMeant)
{
    const CorpusMedia& c = GetParam();
    const std::string path = (std::filesystem::path(c.corpus) / c.file).string();
    CWavPara wave;
    const int result = wave.ReadWave(path.c_str());
    EXPECT_EQ(wave.m_refusal.reason, c.reason) << wave.m_refusal.code;
    if (c.reason == RefusalReason::NotRefused) {
        ASSERT_EQ(result, WAVE_OK);
        EXPECT_GT(wave.m_numSamples, 0);
        EXPECT_STREQ(wave.m_conversion.codeName, c.code);
        EXPECT_EQ(wave.m_video, c.video);
    } else {
        EXPECT_EQ(result, WAVE_ERR_FORMAT);
        EXPECT_EQ(wave.m_refusal.code, c.code);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpora, CorpusMediaTest, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<CorpusMedia>& info) {
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// Every media file the corpora hold has its row above.
TEST(CorpusMediaTable, HoldsEveryMediaFile)
{
    const std::set<std::string> media = {".m4a", ".mp4", ".webm", ".mkv", ".aac"};
    std::set<std::string> listed;
    for (const CorpusMedia& c : kFiles)
        listed.insert((std::filesystem::path(c.corpus) / c.file).string());
    for (const char* corpus : {kSeeds, kHostile})
        for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
            if (media.count(entry.path().extension().string()) == 1) {
                EXPECT_EQ(listed.count(entry.path().string()), 1u) << entry.path();
            }
        }
    for (const std::string& path : listed)
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}

} // namespace
