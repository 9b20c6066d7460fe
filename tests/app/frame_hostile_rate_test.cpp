// Every command of the frame on sounds whose files state absurd sampling
// rates. Nothing may hang or crash; where a rate leaves a command without
// meaning, the command does nothing or refuses with its own line. The sound
// output goes through SDL's disk driver, as the program's own output does.
#include <climits>
#include <string>
#include <vector>


#include <wx/timer.h>

#include "canvas_panel.h"
#include "command_test.h"
#include "ids.h"
#include "my_frame.h"
#include "panel_feeds.h"
#include "wav_para.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

// Gives the window tones whose stated rate is zero, negative, tiny or huge, and checks what the
// commands leave behind. The parameterised fixture groups the commands into helpers; its two tests
// run the whole sequence on a new window and again over a sound that was already analysed. The
// later tests pin exact results at single rates: the refusal line, the frequency bounds and the
// pitch. Everything acts on the one frame of the fixture, so the order of calls decides which
// state the next command meets.
const char* const kRefused = "non-correct param relation.";

class HostileRateTest : public CommandTest, public ::testing::WithParamInterface<int>
{
protected:
    HostileRateTest() : CommandTest(Pace::RealTime) {}

    myCanvasPanel& WavePanel() const { return *frame->m_canvasPanelUp; }
    myCanvasPanel& Panel() const { return *frame->m_canvasPanel; }
    CWavPara& Wave() const { return *frame->m_wavePara; }
    CWorkMemory& Work() const { return *frame->m_workPara; }

    // The panels draw only from the arrays the work memory holds now.
    void ExpectNothingDangles() const
    {
        const myCanvasPanel& up = WavePanel();
        // Only addresses are compared and nothing is read through them, so a stale pointer fails
        // the check instead of touching freed memory. Null passes: the panel then holds no array.
        EXPECT_TRUE(up.m_waveData == nullptr || up.m_waveData == Work().m_span.get());
        const myCanvasPanel& down = Panel();
        EXPECT_TRUE(down.m_spectrumData == nullptr ||
                    down.m_spectrumData == Work().m_firstRestDb.get());
        // Either of two arrays may be the one on show, depending on the command that last set the
        // panel.
        EXPECT_TRUE(down.m_vpData == nullptr || down.m_vpData == Work().m_stdDb.get() ||
                    down.m_vpData == Work().m_restDb.get());
        EXPECT_TRUE(down.m_pitchHzData == nullptr || down.m_pitchHzData == Work().m_pitchHz.get());
    }

    // Grows the window and presses redraw, so both panels draw again from
    // whatever they hold.
    void ResizeAndRedraw()
    {
        const wxSize size = frame->GetClientSize();
        // The growth is relative to the present size, so a second call asks for a new size again.
        // The pump lets the resize be handled before the button is pressed.
        frame->SetClientSize(size.x + 40, size.y + 30);
        koevra_test::Pump();
        Click(ID_REDRAW);
        koevra_test::Pump();
    }

    void MoveEveryBound()
    {
        // Each bound goes up and then down, and each group of four ends with its reset. Nothing is
        // compared here: the calls only have to return, with or without a sound loaded.
        for (void (MyFrame::*move)() :
             {&MyFrame::ProcFreqUpperUp, &MyFrame::ProcFreqUpperDown, &MyFrame::ProcFreqLowerUp,
              &MyFrame::ProcFreqLowerDown, &MyFrame::ProcFreqRangeReset,
              &MyFrame::ProcPowerUpperUp, &MyFrame::ProcPowerUpperDown,
              &MyFrame::ProcPowerLowerUp, &MyFrame::ProcPowerLowerDown,
              &MyFrame::ProcPowerRangeReset})
            (frame->*move)();
    }

    void StepTheSensitivity()
    {
        frame->ProcSensitivityDown();
        frame->ProcSensitivityUp();
        frame->ProcSensitivityReset();
    }

    void SelectAndNarrow()
    {
        // The selection is written straight into the panel's fields, without a mouse. The same two
        // numbers are used whatever was loaded, even after a refused load.
        WavePanel().m_playStart = 2000;
        WavePanel().m_playLength = 30000;
        frame->ProcSetRange();
    }

    // Plays and lets the play line move a little, then stops.
    void PlayAWhile()
    {
        Click(ID_PLAY);
        koevra_test::Pump(std::chrono::milliseconds(150));
        Click(ID_STOP);
        // Holds also when play was refused, since the timer then never started; this lets the
        // helper run after any load.
        EXPECT_FALSE(frame->m_refreshTimer->IsRunning());
    }

    void RunEveryCommand()
    {
        MoveEveryBound();
        StepTheSensitivity();
        SelectAndNarrow();
        frame->ProcResetRange();
        // Narrowed a second time, so that the run below meets a narrowed range and the later reset
        // has something to undo.
        SelectAndNarrow();
        const bool ran = RunVoiceprint();
        // A run has to take place exactly when a sound is ready. The commands below follow in both
        // cases, so they are also tried with no run behind them.
        EXPECT_EQ(ran, frame->Feeds().SoundReady());
        frame->ProcShowStandard();
        // Pitch is asked for after each of the two displays, as the panel may hold a different
        // array each time.
        frame->ProcPitch();
        frame->ProcShowRestored();
        frame->ProcPitch();
        MoveEveryBound();
        PlayAWhile();
        StepTheSensitivity();
        frame->ProcResetRange();
        PlayAWhile();
        ResizeAndRedraw();
        ExpectNothingDangles();
    }
};

TEST_P(HostileRateTest, EveryCommandOnAFreshWindow)
{
    const int rate = GetParam();
    // The tone is built for 44100 Hz in every case; only the rate passed to Load varies.
    Load(HarmonicTone(44100, 44100, 120, {1, 0.5, 0.3}), rate);
    // A rate below 1 Hz leaves no frequency range to show: the load is refused.
    EXPECT_EQ(frame->Feeds().SoundReady(), rate > 0);
    RunEveryCommand();
}

TEST_P(HostileRateTest, EveryCommandAfterAGoodSound)
{
    Load(HarmonicTone(44100, 44100, 120, {1, 0.5, 0.3}), 44100);
    // The run and the pitch fill the work arrays first, so the next load has earlier results to
    // replace or drop. Without them the pointer check after that load would prove little.
    ASSERT_TRUE(RunVoiceprint());
    frame->ProcPitch();
    Load(HarmonicTone(30000, 44100, 200, {1, 0.5}), GetParam());
    // Checked right after the load, before a redraw or another command can set the pointers anew.
    ExpectNothingDangles();
    ResizeAndRedraw();
    RunEveryCommand();
}

INSTANTIATE_TEST_SUITE_P(Rates, HostileRateTest,
                         ::testing::Values(0, 1, 2, 8000, 500000, -44100, INT_MAX, INT_MIN),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test names may not hold a minus sign, so it is spelled out: -44100
                             // becomes minus44100. The value is widened before std::abs because
                             // the magnitude of INT_MIN, 2147483648, does not fit an int.
                             const int rate = info.param;
                             return (rate < 0 ? "minus" : "") + std::to_string(std::abs(
                                                                    static_cast<long long>(rate)));
                         });

// What the rates make of the commands that depend on them.
class RateTest : public CommandTest
{
protected:
    RateTest() : CommandTest(Pace::RealTime) {}
};

TEST_F(RateTest, WithoutARateNothingIsLoaded)
{
    ClearLog();
    Load(HarmonicTone(44100, 44100, 120, {1}), 0);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{kRefused});
    EXPECT_FALSE(frame->Feeds().SoundReady());
    // Cleared after the load's own refusal, so the empty log below shows that the two handlers add
    // no line. They are called directly, which leaves the state of the buttons out of it.
    ClearLog();
    wxCommandEvent event;
    frame->OnVoiceprint(event);
    frame->OnPlay(event);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning());
    EXPECT_EQ(frame->m_dlgProgress, nullptr);
}

TEST_F(RateTest, AtOneHertzNoFrequencyBoundMovesAndNoPitchIsFound)
{
    Load(HarmonicTone(44100, 44100, 120, {1, 0.5}), 1);
    ASSERT_TRUE(frame->Feeds().SoundReady());
    EXPECT_EQ(frame->m_wavePara->m_freqLow, 0);
    // Agrees with half the rate in whole hertz: 1 / 2 gives 0, as 8000 gives 4000 in the last
    // test. With both bounds at 0, each of the four moves is refused.
    EXPECT_EQ(frame->m_wavePara->m_freqHigh, 0);
    for (void (MyFrame::*move)() : {&MyFrame::ProcFreqUpperUp, &MyFrame::ProcFreqUpperDown,
                                    &MyFrame::ProcFreqLowerUp, &MyFrame::ProcFreqLowerDown}) {
        // Cleared for each move, so one move must log exactly one refusal.
        ClearLog();
        (frame->*move)();
        EXPECT_EQ(LogTexts(), std::vector<wxString>{kRefused});
    }
    ASSERT_TRUE(RunVoiceprint());
    frame->ProcPitch();
    const CWorkMemory& w = *frame->m_workPara;
    for (int f = 0; f < w.m_frameCount; ++f)
        EXPECT_EQ(w.m_pitchHz[f], 0.0) << f;
}

TEST_F(RateTest, ANegativeRateIsRefusedAndNothingRunsOrPlays)
{
    Load(HarmonicTone(44100, 44100, 120, {1, 0.5}), -44100);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{kRefused});
    EXPECT_FALSE(frame->Feeds().SoundReady());
    EXPECT_FALSE(RunVoiceprint());
    Click(ID_PLAY);
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning());
}

TEST_F(RateTest, At8000HertzTheVoiceKeepsItsPitch)
{
    // Here the tone is built at the same rate as the file states, so its 120 Hz stays true.
    Load(HarmonicTone(44100, 8000, 120, {1, 0.8, 0.6, 0.4}), 8000);
    EXPECT_EQ(frame->m_wavePara->m_freqHigh, 4000);
    ClearLog();
    // The upper bound already stands at 4000, half the rate, so there is no room to raise it.
    frame->ProcFreqUpperUp();
    EXPECT_EQ(LogTexts(), std::vector<wxString>{kRefused});
    ASSERT_TRUE(RunVoiceprint());
    frame->ProcPitch();
    const CWorkMemory& w = *frame->m_workPara;
    int voiced = 0;
    for (int f = 0; f < w.m_frameCount; ++f) {
        if (w.m_pitchHz[f] == 0)
            continue;
        ++voiced;
        // The tolerance is 8000 / 4096, about 1.95 Hz, so a pitch from roughly 118.05 to 121.95
        // passes.
        EXPECT_NEAR(w.m_pitchHz[f], 120.0, 8000 / 4096.0) << f;
    }
    // Frames with a pitch of 0 are skipped above, so without this count a result with no pitch at
    // all would pass.
    EXPECT_GE(voiced, w.m_frameCount / 2);
}

} // namespace
} // namespace app_test
