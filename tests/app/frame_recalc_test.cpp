// Re-analysing without a voiceprint run: narrowing the span to the waveform
// selection and back, the sensitivity steps, and switching the shown variant.
#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas_panel.h"
#include "command_test.h"
#include "my_frame.h"
#include "panel_feeds.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

// One second of sound at this rate: 44100 samples hold 78 frames, a span of 43520 samples.
constexpr int kRate = 44100;
constexpr int kSamples = 44100;

// Span length of the frames that fit in a stretch of samples: 4096 samples,
// then 512 more for every further frame.
int SpanLength(int stretch)
{
    // Integer division drops a started frame, and the first frame is counted only from 4609
    // samples on. A stretch of 22050 gives 17953 / 512 = 35 frames and a span of 4096 + 512 * 34 =
    // 21504. Below 4609 the count is 0 and the result no longer means anything, so callers pass
    // longer stretches.
    const int frames = (stretch - 4097) / 512;
    return 4096 + 512 * (frames - 1);
}

// The restored spectrum of the first frame of a span, worked out on a work
// memory of its own.
std::vector<double> FirstFrameDb(const std::vector<short>& samples, int offset, int length,
                                 float sensitivity)
{
    CWavPara sound;
    // The allocation takes no size, so the sample count has to be in place before it.
    sound.m_numSamples = static_cast<int>(samples.size());
    sound.m_sampleRate = kRate;
    sound.AllocSampleBuffers();
    std::copy(samples.begin(), samples.end(), sound.m_samples.get());
    std::copy(samples.begin(), samples.end(), sound.m_dblSamples.get());
    CWorkMemory work;
    if (!work.setAnalysisSpan(sound, offset, length))
        return {};
    // Runs on a separate work memory, so the expected values cannot come from the buffers under
    // test.
    analyzeFirstFrame(work, sensitivity);
    // The values are copied out because the work memory ends with this function.
    return std::vector<double>(work.m_firstRestDb.get(), work.m_firstRestDb.get() + 2048);
}

// Starts each test with a one-second ramp loaded and an empty log, so that the log checks see only
// what the tested commands write. The tests call the frame's command methods directly, then
// compare the frame, the sound, the work memory and both panels.
class RecalcTest : public CommandTest
{
protected:
    RecalcTest() : CommandTest(Pace::RealTime) {}

    void SetUp() override
    {
        CommandTest::SetUp();
        m_samples = Ramp(kSamples);
        Load(m_samples, kRate);
        // A fatal failure here keeps the test body from running on a frame without a sound.
        ASSERT_TRUE(frame->Feeds().SoundReady());
        ClearLog();
    }

    myCanvasPanel& WavePanel() const { return *frame->m_canvasPanelUp; }
    myCanvasPanel& Panel() const { return *frame->m_canvasPanel; }
    CWorkMemory& Work() const { return *frame->m_workPara; }
    CWavPara& Wave() const { return *frame->m_wavePara; }

    // Sets the selection fields directly, without mouse events. The start counts from the
    // beginning of the span now shown, not from the beginning of the sound.
    void Select(int start, int length) const
    {
        WavePanel().m_playStart = start;
        WavePanel().m_playLength = length;
    }

    // The span begins at the given sample of the sound, and both panels show
    // it afresh: its waveform above, its first frame's spectrum below.
    void ExpectSpanAt(int offset, int spanLen) const
    {
        EXPECT_EQ(frame->m_spanOffset, offset);
        EXPECT_EQ(Wave().m_analysisOffset, offset);
        EXPECT_EQ(Work().m_spanLen, spanLen);
        // Checking both ends against the loaded samples ties the content of the span to its offset
        // as well as to its length.
        EXPECT_EQ(Work().m_span[0], m_samples[offset]);
        EXPECT_EQ(Work().m_span[spanLen - 1], m_samples[offset + spanLen - 1]);
        // The addresses are compared: the panel draws from the work memory's own buffer, so it
        // must be pointed at the current one after every new span.
        EXPECT_EQ(WavePanel().m_waveData, Work().m_span.get());
        EXPECT_EQ(WavePanel().m_waveCount, spanLen);
        // The old selection counted from the old span, so a new span starts out selected as a
        // whole.
        EXPECT_EQ(WavePanel().m_playStart, 0);
        EXPECT_EQ(WavePanel().m_playLength, spanLen);
        // Kind 1 is the spectrum of the first frame, kind 2 the voiceprint matrix that a run
        // leaves. Mode 2 is the restored variant, mode 1 the standard one.
        EXPECT_EQ(Panel().m_contentKind, 1);
        EXPECT_EQ(Panel().m_displayMode, 2);
        EXPECT_EQ(Panel().m_spectrumData, Work().m_firstRestDb.get());
    }

    std::vector<short> m_samples;
};

TEST_F(RecalcTest, ASelectionNarrowsTheSpan)
{
    Select(4410, 22050);
    frame->ProcSetRange();
    ExpectSpanAt(4410, SpanLength(22050));
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
}

TEST_F(RecalcTest, NestedSelectionsAddTheirOffsets)
{
    Select(4410, 22050);
    frame->ProcSetRange();
    // This start lies inside the span that begins at 4410, so the new offset is 4410 + 1000 =
    // 5410.
    Select(1000, 15000);
    frame->ProcSetRange();
    ExpectSpanAt(5410, SpanLength(15000));
}

TEST_F(RecalcTest, ASelectionPastTheEndIsShortened)
{
    // 20000 samples from 30000 would end at 50000; only 14100 are left.
    Select(30000, 20000);
    frame->ProcSetRange();
    // The 14100 samples left hold 19 frames, a span of 13312 samples.
    ExpectSpanAt(30000, SpanLength(kSamples - 30000));
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
}

TEST_F(RecalcTest, ASelectionOfTenFramesIsTheShortestTaken)
{
    // (9217 - 4097) / 512 is exactly 10; one sample less gives 9 frames, which the next test shows
    // to be refused.
    Select(100, 9217);
    frame->ProcSetRange();
    ExpectSpanAt(100, 4096 + 512 * 9);
}

TEST_F(RecalcTest, ATooShortSelectionLeavesEverythingAsItWas)
{
    const int spanLen = Work().m_spanLen;
    const double* const span = Work().m_span.get();
    const wxImage above = koevra_test::CanvasImage(WavePanel());
    const wxImage below = koevra_test::CanvasImage(Panel());
    Select(1000, 9216);
    frame->ProcSetRange();
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"data length not enough."});
    EXPECT_EQ(frame->m_spanOffset, 0);
    EXPECT_EQ(Wave().m_analysisOffset, 0);
    EXPECT_EQ(Work().m_spanLen, spanLen);
    // The same address shows that the refusal comes before the span buffer is replaced.
    EXPECT_EQ(Work().m_span.get(), span);
    EXPECT_EQ(WavePanel().m_playStart, 1000);
    EXPECT_EQ(WavePanel().m_playLength, 9216);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(WavePanel()), above));
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(Panel()), below));
}

TEST_F(RecalcTest, ATooShortSelectionKeepsTheVoiceprint)
{
    ASSERT_TRUE(RunVoiceprint());
    const double* const shown = Panel().m_vpData;
    ASSERT_NE(shown, nullptr);
    // 5000 samples hold a single frame, far below the ten needed.
    Select(1000, 5000);
    ClearLog();
    frame->ProcSetRange();
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"data length not enough."});
    EXPECT_EQ(Panel().m_contentKind, 2);
    EXPECT_EQ(Panel().m_vpData, shown);
    EXPECT_TRUE(frame->Feeds().VoiceprintReady());
}

TEST_F(RecalcTest, WithoutASubRangeNothingHappens)
{
    const double* const span = Work().m_span.get();
    const wxImage above = koevra_test::CanvasImage(WavePanel());
    // The whole span selected, wherever its start: the length alone decides.
    for (const int start : {0, 500}) {
        // A length equal to the shown count is no sub-range, so even a start of 500 leads to
        // neither a new span nor a log line.
        Select(start, WavePanel().m_waveCount);
        frame->ProcSetRange();
        EXPECT_EQ(frame->m_spanOffset, 0);
        EXPECT_EQ(Work().m_span.get(), span);
    }
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(WavePanel()), above));
}

TEST_F(RecalcTest, ResetReturnsToTheWholeSound)
{
    Select(4410, 22050);
    frame->ProcSetRange();
    Select(1000, 15000);
    frame->ProcSetRange();
    // One reset goes from offset 5410 straight to 0; it does not step back through the nested
    // selections.
    frame->ProcResetRange();
    ExpectSpanAt(0, SpanLength(kSamples));
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
}

using NoSoundTest = CommandTest;

TEST_F(NoSoundTest, TheSpanCommandsDoNothing)
{
    // 9000 samples hold only 9 frames, and no earlier sound is there to fall back on.
    frame->LoadWave(WriteWav("short.wav", Ramp(9000), kRate));
    ASSERT_FALSE(frame->Feeds().SoundReady());
    ClearLog();
    frame->m_canvasPanelUp->m_playStart = 0;
    // With a sound ready, so short a selection would log "data length not enough."; the empty log
    // shows that the command stops before it looks at the length.
    frame->m_canvasPanelUp->m_playLength = 4000;
    frame->ProcSetRange();
    frame->ProcResetRange();
    frame->ProcSensitivityUp();
    frame->ProcSensitivityDown();
    frame->ProcSensitivityReset();
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
}

class SensitivityTest : public RecalcTest
{
protected:
    void SetUp() override
    {
        // Skips RecalcTest's own SetUp, which would load the ramp. m_samples must hold the tone
        // that is loaded instead, because ExpectSpanAt compares against it.
        CommandTest::SetUp();
        m_samples = HarmonicTone(20000, kRate, 180, {1, 0.6, 0.4, 0.2});
        Load(m_samples, kRate);
        ClearLog();
    }

    // After a sensitivity step the first frame is analysed again with the
    // new value and shown.
    void ExpectReanalysedAt(float sensitivity) const
    {
        EXPECT_EQ(Wave().m_sensitivity, sensitivity);
        ExpectSpanAt(0, SpanLength(20000));
        const std::vector<double> expected = FirstFrameDb(m_samples, 0, 20000, sensitivity);
        // An empty result from FirstFrameDb would make std::equal succeed without comparing
        // anything, so the size is asserted first.
        ASSERT_EQ(expected.size(), 2048u);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Work().m_firstRestDb.get()));
    }
};

// What a step stores: the step worked out in double, kept as a float.
float Lowered(float s) { return static_cast<float>(std::sqrt(10.0) * s); }
// Raising the sensitivity makes the stored number smaller. Two steps change it by a factor of ten.
float Raised(float s) { return static_cast<float>(s / std::sqrt(10.0)); }

TEST_F(SensitivityTest, LoweringWorksThreeTimesFromTheDefault)
{
    const double expected[] = {0.003162278, 0.010000001, 0.03162278};
    float s = 0.001f;
    for (const double value : expected) {
        frame->ProcSensitivityDown();
        // Each step starts from the rounded float of the one before, so the expected value has to
        // be rounded along the way too: the second step gives 0.010000001, not 0.01.
        s = Lowered(s);
        // The written-out numbers check the step itself; the exact comparison that follows relies
        // on Lowered using the same arithmetic.
        EXPECT_NEAR(Wave().m_sensitivity, value, value * 1e-6);
        ExpectReanalysedAt(s);
    }
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});

    // sqrt(10) times the stored 0.031622779 is just above 0.1.
    const wxImage before = koevra_test::CanvasImage(Panel());
    frame->ProcSensitivityDown();
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"improper sensitivity param."});
    // A refused step stores nothing, so the value stays at that of the third step.
    EXPECT_EQ(Wave().m_sensitivity, s);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(Panel()), before));
}

TEST_F(SensitivityTest, RaisingHasNoLimit)
{
    const double expected[] = {0.000316228, 0.0001};
    float s = 0.001f;
    for (const double value : expected) {
        frame->ProcSensitivityUp();
        s = Raised(s);
        EXPECT_NEAR(Wave().m_sensitivity, value, value * 1e-6);
        ExpectReanalysedAt(s);
    }
    // The float runs out after 85 raises.
    for (int i = 2; i < 84; ++i)
        frame->ProcSensitivityUp();
    // Two raises above and 82 in the loop make 84. The value is then about 1.4e-45, the smallest a
    // float can hold; the next division falls below half of that and rounds to zero.
    EXPECT_GT(Wave().m_sensitivity, 0.0f);
    frame->ProcSensitivityUp();
    EXPECT_EQ(Wave().m_sensitivity, 0.0f);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
}

TEST_F(SensitivityTest, ResetReturnsToTheDefault)
{
    // A copy, since the steps below change what the work memory holds.
    const std::vector<double> atDefault(Work().m_firstRestDb.get(), Work().m_firstRestDb.get() + 2048);
    frame->ProcSensitivityDown();
    frame->ProcSensitivityDown();
    EXPECT_FALSE(std::equal(atDefault.begin(), atDefault.end(), Work().m_firstRestDb.get()))
        << "the sensitivity makes a difference to this sound";
    frame->ProcSensitivityReset();
    // Exact equality holds because the reset stores the default itself; stepping back could leave
    // a rounding error.
    EXPECT_EQ(Wave().m_sensitivity, 0.001f);
    ExpectReanalysedAt(0.001f);
    EXPECT_TRUE(std::equal(atDefault.begin(), atDefault.end(), Work().m_firstRestDb.get()));
}

TEST_F(SensitivityTest, AStepAfterARunShowsTheFirstFrameAgain)
{
    ASSERT_TRUE(RunVoiceprint());
    // A run ends in mode 2, which is also the mode expected after the step. Going to mode 1 first
    // makes the return visible.
    frame->ProcShowStandard();
    ASSERT_EQ(Panel().m_displayMode, 1);
    frame->ProcSensitivityUp();
    ExpectReanalysedAt(Raised(0.001f));
}

class ViewTest : public RecalcTest
{
};

TEST_F(ViewTest, BeforeARunTheViewsAreRefused)
{
    const wxImage below = koevra_test::CanvasImage(Panel());
    frame->ProcShowStandard();
    frame->ProcShowRestored();
    // The matrix pointer stays null until a run, and both commands leave the panel alone without
    // logging anything.
    EXPECT_EQ(Panel().m_vpData, nullptr);
    EXPECT_EQ(Panel().m_displayMode, 2);
    EXPECT_EQ(Panel().m_contentKind, 1);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(Panel()), below));
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
}

TEST_F(ViewTest, AfterARunTheViewsSwitchTheMatrix)
{
    ASSERT_TRUE(RunVoiceprint());
    ClearLog();
    ASSERT_EQ(Panel().m_vpData, Work().m_restDb.get());
    const wxImage restored = koevra_test::CanvasImage(Panel());

    frame->ProcShowStandard();
    EXPECT_EQ(Panel().m_vpData, Work().m_stdDb.get());
    EXPECT_EQ(Panel().m_displayMode, 1);
    EXPECT_EQ(Panel().m_contentKind, 2);
    // The two pictures must differ, or finding the first one again after switching back would
    // prove nothing.
    EXPECT_FALSE(SameImage(koevra_test::CanvasImage(Panel()), restored));

    frame->ProcShowRestored();
    EXPECT_EQ(Panel().m_vpData, Work().m_restDb.get());
    EXPECT_EQ(Panel().m_displayMode, 2);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(Panel()), restored));
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
}

TEST_F(ViewTest, AfterARefusedLoadTheVoiceprintStillSwitchesViews)
{
    ASSERT_TRUE(RunVoiceprint());
    const double* const shown = Panel().m_vpData;
    Load(Ramp(9000), 8000);
    // The refused load of 9 frames leaves the earlier sound and its matrices in place, unlike a
    // refused load into an empty frame.
    ASSERT_TRUE(frame->Feeds().SoundReady());
    const wxImage before = koevra_test::CanvasImage(Panel());
    frame->ProcShowStandard();
    EXPECT_NE(Panel().m_vpData, shown);
    frame->ProcShowRestored();
    EXPECT_EQ(Panel().m_vpData, shown);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(Panel()), before));
}

TEST_F(ViewTest, ANewSpanEndsTheViewsUntilTheNextRun)
{
    ASSERT_TRUE(RunVoiceprint());
    // Starts at 0 but is shorter than the shown 43520 samples, so it counts as a sub-range and
    // gives a new span.
    Select(0, 20000);
    frame->ProcSetRange();
    frame->ProcShowStandard();
    // The matrices belonged to the old span, so the new one clears the panel's pointer and the
    // view command is refused as it is before any run.
    EXPECT_EQ(Panel().m_vpData, nullptr);
    EXPECT_EQ(Panel().m_contentKind, 1);
    EXPECT_EQ(Panel().m_displayMode, 2);
}

} // namespace
} // namespace app_test
