#include "wav_para.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

// Every file of the reader's fuzzing corpus (valid and broken WAV files, and
// sound files of every other format, valid and damaged) goes through the
// reader; in the sanitizer build this replays them under
// AddressSanitizer and UndefinedBehaviorSanitizer.
TEST(ReadWaveCorpus, EveryFileGivesAResultCode)
{
    const std::filesystem::path corpus = KOEVRA_READWAVE_CORPUS;
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    const std::set<int> codes = {WAVE_OK, WAVE_ERR_ALLOC, WAVE_ERR_FORMAT};
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        CWavPara sound;
        const int result = sound.ReadWave(entry.path().string().c_str());
        EXPECT_EQ(codes.count(result), 1u) << entry.path();
        EXPECT_LE(sound.m_numSamples, kMaxSamples) << entry.path();
        EXPECT_EQ(sound.m_samples == nullptr, sound.m_dblSamples == nullptr) << entry.path();
        // Sound files of every format that lost their end or were garbled
        // in the middle are damaged.
        if (entry.path().filename().string().rfind("damaged_", 0) == 0) {
            EXPECT_NE(result, WAVE_OK) << entry.path();
        }
        if (result == WAVE_OK) {
            EXPECT_NE(sound.m_samples, nullptr) << entry.path();
            EXPECT_EQ(sound.m_bitsPerSample, 16) << entry.path();
            for (int i = 0; i < sound.m_numSamples; ++i)
                ASSERT_EQ(sound.m_dblSamples[i], sound.m_samples[i]) << entry.path();
        } else {
            EXPECT_EQ(sound.m_samples, nullptr) << entry.path();
        }
    }
    EXPECT_GT(files, 0);
}

// The reader's seeds of every format it decodes are valid, short sounds.
TEST(ReadWaveCorpus, EverySeedOfAnotherFormatIsRead)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KOEVRA_FORMATS_CORPUS)) {
        ++files;
        CWavPara sound;
        ASSERT_EQ(sound.ReadWave(entry.path().string().c_str()), WAVE_OK) << entry.path();
        EXPECT_GT(sound.m_numSamples, 0) << entry.path();
    }
    EXPECT_GE(files, 10);
}

} // namespace
