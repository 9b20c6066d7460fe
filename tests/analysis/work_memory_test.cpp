/*
 * Checks how a work memory takes over a stretch of a sound: which lengths it accepts, the sizes it
 * derives and how single frames are loaded from the span. The samples are numbered, so a value
 * read back tells the position it came from, and the captured log shows whether a refusal was
 * reported. A refused request must keep the earlier set-up whole while a failed allocation must
 * leave nothing, so the tests look at the state left behind as well as at the result.
 */
#include "work_memory.h"

#include "analysis_log.h"
#include "wav_para.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Captures the analysis log for the life of a test.
class WorkMemoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setAnalysisLogSink([this](const std::string& line) { log.push_back(line); });
    }
    // The sink holds a pointer to this fixture, so it must be removed before the fixture goes, or
    // a later message would be written to a dead vector.
    void TearDown() override { setAnalysisLogSink(nullptr); }

    // A sound of `count` samples whose sample i has the value i % 30000.
    void makeSound(int count)
    {
        // Count and rate come first because AllocSampleBuffers takes no arguments and goes by what
        // the sound already holds.
        sound.m_numSamples = count;
        sound.m_sampleRate = 44100;
        ASSERT_TRUE(sound.AllocSampleBuffers());
        for (int i = 0; i < count; ++i) {
            // The remainder stays below 30000 and so fits a short, whose limit is 32767; both
            // copies hold equal values.
            sound.m_samples[i] = static_cast<short>(i % 30000);
            sound.m_dblSamples[i] = i % 30000;
        }
    }

    std::vector<std::string> log;
    CWavPara sound;
    CWorkMemory work;
};

void expectEmpty(const CWorkMemory& w)
{
    // The list holds addresses because a unique_ptr cannot be copied into it.
    for (const std::unique_ptr<double[]>* buffer :
         {&w.m_harmonicPower, &w.m_framePower, &w.m_pitchLevel, &w.m_pitchHz, &w.m_span, &w.m_re,
          &w.m_im, &w.m_power, &w.m_phase, &w.m_restored, &w.m_stdPower, &w.m_firstStdDb,
          &w.m_restPower, &w.m_firstRestDb, &w.m_stdDb, &w.m_restDb})
        EXPECT_EQ(buffer->get(), nullptr);
    for (int size : {w.m_frameLen, w.m_sampleCount, w.m_spanLen, w.m_subbandLen, w.m_bandHigh,
                     w.m_bandLow, w.m_shift, w.m_frameCount})
        EXPECT_EQ(size, 0);
}

TEST_F(WorkMemoryTest, StartsEmpty) { expectEmpty(work); }

TEST_F(WorkMemoryTest, ShortestSoundGivesTenFrames)
{
    makeSound(9217);
    ASSERT_TRUE(work.setAnalysisSpan(sound, 0, 9217));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(work.m_frameCount, 10);
    // Ten frames start 512 samples apart, so they cover 4096 + 9 * 512 = 8704 samples; the rest of
    // the 9217 belongs to no frame.
    EXPECT_EQ(work.m_spanLen, 8704);
    EXPECT_EQ(work.m_frameLen, 4096);
    EXPECT_EQ(work.m_shift, 512);
    EXPECT_EQ(work.m_sampleCount, 9217);
    EXPECT_EQ(work.m_subbandLen, 4);
    EXPECT_EQ(work.m_bandLow, 0);
    EXPECT_EQ(work.m_bandHigh, 1);
    for (int i = 0; i < work.m_spanLen; ++i)
        ASSERT_EQ(work.m_span[i], sound.m_dblSamples[i]);
}

TEST_F(WorkMemoryTest, OneSampleLessIsRefusedAndKeepsTheSetUp)
{
    makeSound(20000);
    ASSERT_TRUE(work.setAnalysisSpan(sound, 100, 19000));
    const double* const span = work.m_span.get();
    const int frames = work.m_frameCount;
    EXPECT_EQ(work.m_span[0], 100.0);

    EXPECT_FALSE(work.setAnalysisSpan(sound, 0, 9216));
    EXPECT_EQ(log, std::vector<std::string>{"data length not enough."});
    // The same address shows that the refusal came before any buffer was replaced.
    EXPECT_EQ(work.m_span.get(), span);
    EXPECT_EQ(work.m_frameCount, frames);
}

TEST_F(WorkMemoryTest, LongestSound)
{
    makeSound(kMaxSamples);
    ASSERT_TRUE(work.setAnalysisSpan(sound, 0, kMaxSamples));
    EXPECT_EQ(work.m_frameCount, 929);
    // The first frame starts at 0, so 929 frames need only 928 shifts: 4096 + 475136 = 479232
    // samples.
    EXPECT_EQ(work.m_spanLen, 4096 + 512 * 928);
}

TEST_F(WorkMemoryTest, SpanMustLieWithinTheSound)
{
    makeSound(10000);
    EXPECT_FALSE(work.setAnalysisSpan(sound, 1000, 10000));
    EXPECT_FALSE(work.setAnalysisSpan(sound, -1, 9500));
    CWavPara empty;
    EXPECT_FALSE(work.setAnalysisSpan(empty, 0, 10000));
    EXPECT_EQ(log, std::vector<std::string>(3, "data length not enough."));
    expectEmpty(work);
}

TEST_F(WorkMemoryTest, SetupRefusesFramesThatDoNotFit)
{
    // Ten frames need 8704 samples and only 5000 are offered, which gives the result 2, distinct
    // from the 1 of a failed allocation.
    EXPECT_EQ(work.Setup(4096, 5000, 512, 10), 2);
    expectEmpty(work);

    makeSound(9217);
    ASSERT_TRUE(work.setAnalysisSpan(sound, 0, 9217));
    const double* const span = work.m_span.get();
    EXPECT_EQ(work.Setup(4096, 5000, 512, 10), 2);
    EXPECT_EQ(work.m_span.get(), span);
    EXPECT_EQ(work.m_sampleCount, 9217);
    EXPECT_EQ(work.m_frameCount, 10);
}

TEST_F(WorkMemoryTest, FailedAllocationLeavesNothing)
{
    makeSound(9217);
    ASSERT_TRUE(work.setAnalysisSpan(sound, 0, 9217));
    // A negative frame count cannot be allocated, like a size that overflows.
    EXPECT_EQ(work.Setup(4096, 10000, 0, -5), 1);
    expectEmpty(work);
}

TEST_F(WorkMemoryTest, LoadFrameReadsItsOwnSamples)
{
    makeSound(9217);
    ASSERT_TRUE(work.setAnalysisSpan(sound, 0, 9217));
    const int last = work.m_frameCount - 1;
    for (int i : {0, 3, last}) {
        work.LoadFrame(i);
        for (int k = 0; k < work.m_frameLen; ++k) {
            // Frame i starts at i * 512, so frame 3 begins at sample 1536; the samples arrive as
            // they are, with no window applied.
            ASSERT_EQ(work.m_re[k], work.m_span[i * 512 + k]) << "frame " << i;
            ASSERT_EQ(work.m_im[k], 0.0);
        }
    }
    // The last frame ends exactly at the end of the span.
    EXPECT_EQ(last * 512 + work.m_frameLen, work.m_spanLen);
}

TEST_F(WorkMemoryTest, LoadFrameOutsideTheFramesDoesNothing)
{
    makeSound(9217);
    ASSERT_TRUE(work.setAnalysisSpan(sound, 0, 9217));
    work.LoadFrame(2);
    const std::vector<double> before(work.m_re.get(), work.m_re.get() + work.m_frameLen);
    work.LoadFrame(work.m_frameCount);
    work.LoadFrame(-1);
    EXPECT_EQ(std::vector<double>(work.m_re.get(), work.m_re.get() + work.m_frameLen), before);

    CWorkMemory empty;
    empty.LoadFrame(0);
    expectEmpty(empty);
}

TEST_F(WorkMemoryTest, FreeBuffersKeepsTheSizes)
{
    makeSound(9217);
    ASSERT_TRUE(work.setAnalysisSpan(sound, 0, 9217));
    work.FreeBuffers();
    EXPECT_EQ(work.m_span.get(), nullptr);
    EXPECT_EQ(work.m_restDb.get(), nullptr);
    // The sizes outlive the buffers, so a frame count above 0 is no sign that there is memory
    // behind it.
    EXPECT_EQ(work.m_frameCount, 10);
    EXPECT_EQ(work.m_spanLen, 8704);
}

} // namespace
