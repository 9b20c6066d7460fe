// Pitch extraction from the frame: refused until a voiceprint is shown, then
// tracks of the voiced sound laid over the voiceprint.
#include <vector>

#include "canvas_panel.h"
#include "command_test.h"
#include "my_frame.h"
#include "panel_feeds.h"
#include "plot/canvas_geometry.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

// Each test loads a synthetic voice into the frame, usually runs the voiceprint, then calls
// ProcPitch and looks at what the lower panel holds. Results are checked in three places: the
// arrays in the work memory, the panel's pointers into them, and the pixels drawn. ProcPitch needs
// a voiceprint on the panel, so RunVoiceprint has to come first. The later tests change the view,
// the span or the loaded file in between, to see which results survive.
constexpr int kRate = 44100;
constexpr double kF0 = 120.0;
// About 10.77 Hz, the tolerance for both the pitch values and the rows searched in the picture.
constexpr double kBinHz = kRate / 4096.0;

// 1.2 s of a 120 Hz voice whose upper harmonics grow louder halfway through,
// so the harmonics that count differ between the two views.
std::vector<short> Voice()
{
    // 1.2 s at 44100 Hz. The halves join at sample 26460, which is 0.6 s or exactly 72 periods of
    // 120 Hz.
    const int count = 52920;
    const std::vector<short> soft = HarmonicTone(count, kRate, kF0, {1, 0.8, 0.6, 0.4, 0.3, 0.2});
    const std::vector<short> bright = HarmonicTone(count, kRate, kF0, {1, 0.8, 0.6, 0.8, 0.8, 0.8});
    std::vector<short> voice(soft.begin(), soft.begin() + count / 2);
    voice.insert(voice.end(), bright.begin() + count / 2, bright.end());
    return voice;
}

// Holds copies, because the next ProcPitch writes its results to the work memory again and two
// runs could not be compared there.
struct Tracks
{
    std::vector<double> pitchHz;
    std::vector<double> pitchLevel;
    std::vector<double> framePower;
    std::vector<double> harmonicPower;
};

Tracks TracksOf(const CWorkMemory& w)
{
    const auto copy = [&](const std::unique_ptr<double[]>& track) {
        return std::vector<double>(track.get(), track.get() + w.m_frameCount);
    };
    // The order must follow the fields of Tracks: all four have one type, so a swap would still
    // compile.
    return {copy(w.m_pitchHz), copy(w.m_pitchLevel), copy(w.m_framePower),
            copy(w.m_harmonicPower)};
}

bool IsCoral(const wxImage& image, int x, int y)
{
    // Only the exact colour counts; a pixel blended with the voiceprint does not.
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 127 && image.GetBlue(x, y) == 0;
}

class PitchTest : public CommandTest
{
protected:
    PitchTest() : CommandTest(Pace::RealTime) {}

    void SetUp() override
    {
        CommandTest::SetUp();
        Load(Voice(), kRate);
        // A fatal failure here keeps the test body from running without a sound.
        ASSERT_TRUE(frame->Feeds().SoundReady());
    }
    myCanvasPanel& Panel() const { return *frame->m_canvasPanel; }
    CWorkMemory& Work() const { return *frame->m_workPara; }
};

TEST_F(PitchTest, NothingHappensWhileASpectrumIsShown)
{
    ASSERT_EQ(Panel().m_contentKind, 1);
    // Taken before the call, so that even a stray redraw would show up.
    const wxImage before = koevra_test::CanvasImage(Panel());
    ClearLog();
    frame->ProcPitch();
    EXPECT_EQ(Panel().m_pitchHzData, nullptr);
    EXPECT_EQ(Panel().m_contentKind, 1);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(Panel()), before));
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
}

TEST_F(PitchTest, AVoicedSoundGetsItsPitchDrawnOverTheVoiceprint)
{
    ASSERT_TRUE(RunVoiceprint());
    ClearLog();
    frame->ProcPitch();
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});

    const CWorkMemory& w = Work();
    const int frames = w.m_frameCount;
    // Addresses are compared, not values: the panel draws from the work memory's own arrays, so
    // these must outlive their use there.
    EXPECT_EQ(Panel().m_pitchHzData, w.m_pitchHz.get());
    EXPECT_EQ(Panel().m_powerOnPitchData, w.m_pitchLevel.get());
    EXPECT_EQ(Panel().m_totalPowerData, w.m_framePower.get());
    EXPECT_EQ(Panel().m_powerOnHarmonicsData, w.m_harmonicPower.get());
    EXPECT_EQ(Panel().m_pitchCount, frames);
    EXPECT_EQ(Panel().m_pitchTop, 800.0);
    EXPECT_EQ(Panel().m_pitchBottom, 0.0);

    // Every frame of a steady voice is voiced, within a bin of its pitch.
    int voiced = 0;
    for (int f = 0; f < frames; ++f) {
        // Zero marks an unvoiced frame, which has no pitch to compare.
        if (w.m_pitchHz[f] == 0)
            continue;
        ++voiced;
        EXPECT_NEAR(w.m_pitchHz[f], kF0, kBinHz) << "frame " << f;
    }
    // A tenth of the frames may be unvoiced; with 100 frames, 90 must be voiced.
    EXPECT_GE(voiced, frames * 9 / 10);

    // The pitch curve crosses the voiceprint on the rows of 120 Hz, in the
    // middle half of the picture, away from the legend.
    const wxImage image = koevra_test::CanvasImage(Panel());
    const int pw = image.GetWidth() - 4;
    const int ph = image.GetHeight() - 4;
    const int drawWidth = VoiceprintDrawWidth(frames, w.m_shift, 2048, pw);
    const int left = 2 + (pw - drawWidth) / 2;
    // Rows grow downwards: 0 Hz lies at 2 + ph and 800 Hz at row 2. With ph = 400, 120 Hz falls on
    // row 342.
    const auto rowOf = [&](double hz) { return static_cast<int>(2 + ph - hz * ph / 800); };
    // The higher frequency gives the smaller row. With ph = 400 the band runs from row 334 to 349,
    // two rows of slack included.
    const int top = rowOf(kF0 + kBinHz) - 2;
    const int bottom = rowOf(kF0 - kBinHz) + 2;
    int crossed = 0, columns = 0;
    for (int x = left + drawWidth / 4; x < left + 3 * drawWidth / 4; ++x, ++columns) {
        bool coral = false;
        for (int y = top; y <= bottom && !coral; ++y)
            coral = IsCoral(image, x, y);
        crossed += coral;
    }
    // Without this, an empty range would pass the next check as 0 == 0.
    EXPECT_GT(columns, 0);
    EXPECT_EQ(crossed, columns);
    // Nowhere else in that middle half is the pitch colour.
    for (int x = left + drawWidth / 4; x < left + 3 * drawWidth / 4; ++x) {
        for (int y = 3; y < image.GetHeight() - 3; ++y) {
            if (y < top || y > bottom) {
                ASSERT_FALSE(IsCoral(image, x, y)) << x << ", " << y;
            }
        }
    }
}

TEST_F(PitchTest, TheStandardViewChangesOnlyTheHarmonicPower)
{
    ASSERT_TRUE(RunVoiceprint());
    frame->ProcPitch();
    // Must be copied before the second ProcPitch below.
    const Tracks restored = TracksOf(Work());
    frame->ProcShowStandard();
    ASSERT_EQ(Panel().m_displayMode, 1);
    frame->ProcPitch();
    const Tracks standard = TracksOf(Work());
    EXPECT_EQ(standard.pitchHz, restored.pitchHz);
    EXPECT_EQ(standard.pitchLevel, restored.pitchLevel);
    EXPECT_EQ(standard.framePower, restored.framePower);
    // Holds if even one frame differs; the voice's louder upper harmonics are there to bring this
    // about.
    EXPECT_NE(standard.harmonicPower, restored.harmonicPower);
    EXPECT_EQ(Panel().m_pitchHzData, Work().m_pitchHz.get());
}

TEST_F(PitchTest, ANewSpanEndsThePitchUntilTheNextRun)
{
    ASSERT_TRUE(RunVoiceprint());
    frame->ProcPitch();
    ASSERT_NE(Panel().m_pitchHzData, nullptr);
    frame->m_canvasPanelUp->m_playStart = 0;
    // Shorter than the 52920 samples loaded, so the span really changes.
    frame->m_canvasPanelUp->m_playLength = 30000;
    frame->ProcSetRange();
    EXPECT_EQ(Panel().m_pitchHzData, nullptr);
    // The new span has no voiceprint yet, so this call must be refused.
    frame->ProcPitch();
    EXPECT_EQ(Panel().m_pitchHzData, nullptr);
    EXPECT_EQ(Panel().m_contentKind, 1);
}

TEST_F(PitchTest, AfterARefusedLoadTheVoiceprintStillGetsItsPitch)
{
    ASSERT_TRUE(RunVoiceprint());
    // Too short to analyse, and at another rate: the sound before stays.
    Load(HarmonicTone(9000, 8000, 120, {1}), 8000);
    ASSERT_TRUE(frame->Feeds().SoundReady());
    // The refused load must leave the voiceprint on the panel too, as ProcPitch depends on it.
    ASSERT_EQ(Panel().m_contentKind, 2);
    frame->ProcPitch();
    EXPECT_NE(Panel().m_pitchHzData, nullptr);
}

} // namespace
} // namespace app_test
