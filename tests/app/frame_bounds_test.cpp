// Moving the frequency and power bounds of the voiceprint display: which
// moves are taken, what they log, and what they redraw.
#include <vector>

#include "canvas_panel.h"
#include "command_test.h"
#include "my_frame.h"
#include "wav_para.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

using Operation = void (MyFrame::*)();

// The four display bounds as one value, so that a test can set, compare and print them in a single
// step. Frequencies are whole Hz and powers are dB. The cases fill it by position, as in {0, 8000,
// -160, 0}, so changing the order of the fields would silently change what every case means.
struct Bounds
{
    int freqLow;
    int freqHigh;
    double powerLow;
    double powerHigh;
};

// The powers are compared exactly, without a tolerance. That holds because the tests use whole
// numbers of dB moved in steps of 10, which a double represents without rounding.
bool operator==(const Bounds& a, const Bounds& b)
{
    return a.freqLow == b.freqLow && a.freqHigh == b.freqHigh && a.powerLow == b.powerLow &&
           a.powerHigh == b.powerHigh;
}

// GoogleTest finds this operator by argument lookup and prints a failed comparison with it, for
// example "[0, 8000] Hz [-160, 0] dB", instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Bounds& b)
{
    return out << "[" << b.freqLow << ", " << b.freqHigh << "] Hz [" << b.powerLow << ", "
               << b.powerHigh << "] dB";
}

// Takes a copy of the bounds, so the result keeps its values when a later move changes the wave.
Bounds BoundsOf(const CWavPara& wave)
{
    return {wave.m_freqLow, wave.m_freqHigh, wave.m_powerLow, wave.m_powerHigh};
}

// All refusals log this same line, whichever bound or limit was hit, so the text alone does not
// tell which rule applied; the cases therefore check the bounds as well.
const char* const kRefused = "non-correct param relation.";

// One move: the bounds it starts from, the bounds it must leave, and the only line it may log. The
// logged text is compared whole, so the padding of the power values counts: each is at least six
// characters wide, giving "   0.0" and " -30.0", while -1000.0 needs seven and simply runs wider.
struct MoveCase
{
    const char* name;
    Operation operation;
    Bounds before;
    Bounds after; // equal to before when refused
    const char* logged;
};

// At 44100 Hz, so the highest frequency bound is 22050 Hz.
const MoveCase kMoves[] = {
    {"upper freq up", &MyFrame::ProcFreqUpperUp, {0, 8000, -160, 0}, {0, 9000, -160, 0},
     "set bound of Freq [ 0 - 9000 ] Hz"},
    {"upper freq up to 22000", &MyFrame::ProcFreqUpperUp, {0, 21000, -160, 0}, {0, 22000, -160, 0},
     "set bound of Freq [ 0 - 22000 ] Hz"},
    {"upper freq up past 22050", &MyFrame::ProcFreqUpperUp, {0, 22000, -160, 0},
     {0, 22000, -160, 0}, kRefused},
    {"upper freq down", &MyFrame::ProcFreqUpperDown, {1000, 8000, -160, 0}, {1000, 7000, -160, 0},
     "set bound of Freq [ 1000 - 7000 ] Hz"},
    {"upper freq down onto 0", &MyFrame::ProcFreqUpperDown, {0, 1000, -160, 0}, {0, 1000, -160, 0},
     kRefused},
    {"upper freq down onto the lower", &MyFrame::ProcFreqUpperDown, {3000, 4000, -160, 0},
     {3000, 4000, -160, 0}, kRefused},
    {"lower freq up", &MyFrame::ProcFreqLowerUp, {0, 2000, -160, 0}, {1000, 2000, -160, 0},
     "set bound of Freq [ 1000 - 2000 ] Hz"},
    {"lower freq up onto the upper", &MyFrame::ProcFreqLowerUp, {1000, 2000, -160, 0},
     {1000, 2000, -160, 0}, kRefused},
    {"lower freq down", &MyFrame::ProcFreqLowerDown, {1000, 2000, -160, 0}, {0, 2000, -160, 0},
     "set bound of Freq [ 0 - 2000 ] Hz"},
    {"lower freq down below 0", &MyFrame::ProcFreqLowerDown, {0, 2000, -160, 0},
     {0, 2000, -160, 0}, kRefused},
    {"freq reset", &MyFrame::ProcFreqRangeReset, {3000, 5000, -100, -20}, {0, 8000, -100, -20},
     "set bound of Freq [ 0 - 8000 ] Hz"},
    {"upper power up to 0", &MyFrame::ProcPowerUpperUp, {0, 8000, -160, -10}, {0, 8000, -160, 0},
     "set bound of Power [ -160.0 -    0.0 ] dB"},
    {"upper power up past 0", &MyFrame::ProcPowerUpperUp, {0, 8000, -160, 0}, {0, 8000, -160, 0},
     kRefused},
    {"upper power down", &MyFrame::ProcPowerUpperDown, {0, 8000, -160, 0}, {0, 8000, -160, -10},
     "set bound of Power [ -160.0 -  -10.0 ] dB"},
    {"upper power down near the lower", &MyFrame::ProcPowerUpperDown, {0, 8000, -30, -10},
     {0, 8000, -30, -20}, "set bound of Power [  -30.0 -  -20.0 ] dB"},
    {"upper power down onto the lower", &MyFrame::ProcPowerUpperDown, {0, 8000, -20, -10},
     {0, 8000, -20, -10}, kRefused},
    {"lower power up", &MyFrame::ProcPowerLowerUp, {0, 8000, -160, 0}, {0, 8000, -150, 0},
     "set bound of Power [ -150.0 -    0.0 ] dB"},
    {"lower power up to -10", &MyFrame::ProcPowerLowerUp, {0, 8000, -20, 0}, {0, 8000, -10, 0},
     "set bound of Power [  -10.0 -    0.0 ] dB"},
    {"lower power up onto the upper", &MyFrame::ProcPowerLowerUp, {0, 8000, -10, 0},
     {0, 8000, -10, 0}, kRefused},
    {"lower power down", &MyFrame::ProcPowerLowerDown, {0, 8000, -160, 0}, {0, 8000, -170, 0},
     "set bound of Power [ -170.0 -    0.0 ] dB"},
    {"lower power down far", &MyFrame::ProcPowerLowerDown, {0, 8000, -990, -10},
     {0, 8000, -1000, -10}, "set bound of Power [ -1000.0 -  -10.0 ] dB"},
    {"power reset", &MyFrame::ProcPowerRangeReset, {3000, 5000, -100, -20}, {3000, 5000, -160, 0},
     "set bound of Power [ -160.0 -    0.0 ] dB"},
};

// Each move and both resets, for the test that runs them without a sound. The list is kept by
// hand, so a new operation has to be added here to be covered there.
const Operation kAllOperations[] = {
    &MyFrame::ProcFreqUpperUp,  &MyFrame::ProcFreqUpperDown,  &MyFrame::ProcFreqLowerUp,
    &MyFrame::ProcFreqLowerDown, &MyFrame::ProcFreqRangeReset, &MyFrame::ProcPowerUpperUp,
    &MyFrame::ProcPowerUpperDown, &MyFrame::ProcPowerLowerUp, &MyFrame::ProcPowerLowerDown,
    &MyFrame::ProcPowerRangeReset,
};

class BoundsTest : public CommandTest
{
protected:
    BoundsTest() : CommandTest(Pace::RealTime) {}

    CWavPara& Wave() const { return *frame->m_wavePara; }
    // Sets the bounds on the wave itself instead of stepping there with moves, so a case can start
    // anywhere. Both checks are needed: the range must be accepted, and the values read back must
    // be the ones asked for. A failed ASSERT leaves only this helper, not the test that called it.
    void SetBounds(const Bounds& b) const
    {
        ASSERT_EQ(Wave().SetRange(b.freqLow, b.freqHigh, b.powerLow, b.powerHigh), RANGE_OK);
        ASSERT_EQ(BoundsOf(Wave()), b);
    }
    // Runs one operation and returns what it logged.
    std::vector<wxString> Run(Operation operation)
    {
        // Clearing first makes the returned lines those of this operation alone, so comparing the
        // whole vector also catches a line too many.
        ClearLog();
        (frame->*operation)();
        return LogTexts();
    }
};

TEST_F(BoundsTest, EachMoveIsTakenOrRefusedWithItsLine)
{
    // One sound serves all cases, because each case sets all four bounds before its move and so
    // does not depend on the one before it.
    Load(HarmonicTone(20000, 44100, 200, {1, 0.5}), 44100);
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(c.name);
        SetBounds(c.before);
        EXPECT_EQ(Run(c.operation), std::vector<wxString>{c.logged});
        EXPECT_EQ(BoundsOf(Wave()), c.after);
    }
}

TEST_F(BoundsTest, UpperFrequencyClimbsTo22000At44100Hz)
{
    Load(HarmonicTone(20000, 44100, 200, {1}), 44100);
    // Loading leaves the upper bound at 8000, so the first move gives 9000 and the fourteenth
    // gives 22000.
    for (int high = 9000; high <= 22000; high += 1000) {
        EXPECT_EQ(Run(&MyFrame::ProcFreqUpperUp),
                  std::vector<wxString>{wxString::Format("set bound of Freq [ 0 - %d ] Hz", high)});
        EXPECT_EQ(Wave().m_freqHigh, high);
    }
    // One more step would be 23000, above the 22050 Hz that half of the sample rate allows.
    EXPECT_EQ(Run(&MyFrame::ProcFreqUpperUp), std::vector<wxString>{kRefused});
    EXPECT_EQ(Wave().m_freqHigh, 22000);
}

TEST_F(BoundsTest, UpperFrequencyCannotRiseAt16000Hz)
{
    Load(HarmonicTone(20000, 16000, 200, {1}), 16000);
    // Half of 16000 Hz is 8000, so the bound already stands at its highest value. Checking the
    // start first ties the refusal below to that limit.
    ASSERT_EQ(BoundsOf(Wave()), (Bounds{0, 8000, -160, 0}));
    EXPECT_EQ(Run(&MyFrame::ProcFreqUpperUp), std::vector<wxString>{kRefused});
    EXPECT_EQ(Wave().m_freqHigh, 8000);
}

TEST_F(BoundsTest, LowerFrequencyRisesToJustBelowTheUpper)
{
    Load(HarmonicTone(20000, 44100, 200, {1}), 44100);
    SetBounds({0, 2000, -160, 0});
    EXPECT_EQ(Run(&MyFrame::ProcFreqLowerUp),
              std::vector<wxString>{"set bound of Freq [ 1000 - 2000 ] Hz"});
    // Another step would put the lower bound at 2000, equal to the upper one; the lower must stay
    // strictly below it.
    EXPECT_EQ(Run(&MyFrame::ProcFreqLowerUp), std::vector<wxString>{kRefused});
    EXPECT_EQ(BoundsOf(Wave()), (Bounds{1000, 2000, -160, 0}));
}

TEST_F(BoundsTest, LowerPowerRisesStepByStepToMinus10)
{
    Load(HarmonicTone(20000, 44100, 200, {1}), 44100);
    // From -160 it takes fifteen steps of 10 to reach -10. The step after that would land on the
    // upper bound of 0 and is refused.
    for (int low = -150; low <= -10; low += 10) {
        EXPECT_EQ(Run(&MyFrame::ProcPowerLowerUp),
                  std::vector<wxString>{wxString::Format("set bound of Power [ %6.1f -    0.0 ] dB",
                                                         static_cast<double>(low))});
        EXPECT_EQ(Wave().m_powerLow, low);
    }
    EXPECT_EQ(Run(&MyFrame::ProcPowerLowerUp), std::vector<wxString>{kRefused});
    EXPECT_EQ(Wave().m_powerLow, -10);
}

TEST_F(BoundsTest, WithoutASoundEveryMoveIsRefused)
{
    // No sound is loaded, so all four bounds are 0. Even the two resets, which otherwise set fixed
    // ranges, are refused and leave the zeros in place.
    for (const Operation operation : kAllOperations) {
        EXPECT_EQ(Run(operation), std::vector<wxString>{kRefused});
        EXPECT_EQ(BoundsOf(Wave()), (Bounds{0, 0, 0, 0}));
    }
}

TEST_F(BoundsTest, AfterARefusedLoadTheMovesActOnTheSoundStillLoaded)
{
    Load(HarmonicTone(20000, 44100, 200, {1}), 44100);
    // Too short to analyse: the sound before stays in place.
    Load(HarmonicTone(9216, 44100, 200, {1}), 44100);
    // Makes sure the second load really was turned down; otherwise the checks below would say
    // nothing about the earlier sound.
    ASSERT_TRUE(WasLogged("data length not enough."));
    EXPECT_EQ(Wave().m_numSamples, 20000);
    EXPECT_EQ(Run(&MyFrame::ProcFreqUpperDown), std::vector<wxString>{"set bound of Freq [ 0 - 7000 ] Hz"});
}

TEST_F(BoundsTest, BeforeARunTheBoundsMoveButNothingIsRedrawn)
{
    Load(HarmonicTone(20000, 44100, 200, {1}), 44100);
    const myCanvasPanel& panel = *frame->m_canvasPanel;
    const wxImage before = koevra_test::CanvasImage(panel);
    EXPECT_EQ(Run(&MyFrame::ProcFreqUpperDown),
              std::vector<wxString>{"set bound of Freq [ 0 - 7000 ] Hz"});
    EXPECT_EQ(Wave().m_freqHigh, 7000);
    // Kind 1 with no voiceprint matrix is the state before a run. The move must not change it,
    // although the wave already holds the new bound.
    EXPECT_EQ(panel.m_contentKind, 1);
    EXPECT_EQ(panel.m_vpData, nullptr);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(panel), before));
}

// Starts each test with a finished voiceprint run on show. If an ASSERT fails in SetUp, GoogleTest
// skips the test body, so the tests can rely on a voiceprint being there.
class BoundsAfterRunTest : public BoundsTest
{
protected:
    void SetUp() override
    {
        // This override replaces the inherited set-up, so that has to be called explicitly, and
        // before the frame is put to use.
        BoundsTest::SetUp();
        Load(HarmonicTone(30000, 44100, 150, {1, 0.7, 0.5, 0.3}), 44100);
        ASSERT_TRUE(RunVoiceprint());
        ASSERT_EQ(Panel().m_contentKind, 2);
    }
    myCanvasPanel& Panel() const { return *frame->m_canvasPanel; }
    const CWorkMemory& Work() const { return *frame->m_workPara; }
};

TEST_F(BoundsAfterRunTest, AMoveRedrawsTheShownMatrixOverTheNewAxis)
{
    // The order matters: a run leaves the panel in mode 2, and ProcShowStandard then switches it
    // to mode 1. Nothing here switches back, so starting with 1 would fail on the second pass.
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        if (mode == 1)
            frame->ProcShowStandard();
        const double* const matrix = mode == 2 ? Work().m_restDb.get() : Work().m_stdDb.get();
        ASSERT_EQ(Panel().m_vpData, matrix);
        const wxImage shown = koevra_test::CanvasImage(Panel());

        EXPECT_EQ(Run(&MyFrame::ProcFreqUpperDown),
                  std::vector<wxString>{"set bound of Freq [ 0 - 7000 ] Hz"});
        // Comparing pointers shows that the redraw still uses the array owned by the work memory;
        // a move changes the axis, not the data or the mode.
        EXPECT_EQ(Panel().m_vpData, matrix);
        EXPECT_EQ(Panel().m_displayMode, mode);
        EXPECT_EQ(Panel().m_contentKind, 2);
        EXPECT_EQ(Panel().m_freqLow, 0);
        EXPECT_EQ(Panel().m_freqHigh, 7000);
        EXPECT_EQ(Panel().m_sampleRate, 44100);
        EXPECT_EQ(Panel().m_vpFrames, Work().m_frameCount);
        EXPECT_EQ(Panel().m_vpBins, 2048);
        EXPECT_FALSE(SameImage(koevra_test::CanvasImage(Panel()), shown));

        EXPECT_EQ(Run(&MyFrame::ProcPowerLowerUp),
                  std::vector<wxString>{"set bound of Power [ -150.0 -    0.0 ] dB"});
        EXPECT_EQ(Panel().m_powerLow, -150);

        // Back at the first bounds the very same picture is drawn again.
        Run(&MyFrame::ProcFreqRangeReset);
        // Each reset restores only its own pair of bounds, so both are needed to get back to 0 -
        // 8000 Hz and -160 - 0 dB. This also gives the next mode the same starting point.
        Run(&MyFrame::ProcPowerRangeReset);
        EXPECT_TRUE(SameImage(koevra_test::CanvasImage(Panel()), shown));
    }
}

TEST_F(BoundsAfterRunTest, AnUnknownDisplayModeMovesTheBoundsWithoutRedrawing)
{
    // The panel draws the matrices under modes 1 and 2, so 0 matches neither of them.
    Panel().m_displayMode = 0;
    const wxImage shown = koevra_test::CanvasImage(Panel());
    // The complaint about the mode comes before the line that reports the move, and the move is
    // still taken.
    EXPECT_EQ(Run(&MyFrame::ProcFreqUpperDown),
              (std::vector<wxString>{"result type bad.", "set bound of Freq [ 0 - 7000 ] Hz"}));
    EXPECT_EQ(Wave().m_freqHigh, 7000);
    // The panel keeps bounds of its own, which follow the wave only on a redraw: the wave is at
    // 7000 here while the panel stays at 8000.
    EXPECT_EQ(Panel().m_freqHigh, 8000);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(Panel()), shown));

    EXPECT_EQ(Run(&MyFrame::ProcPowerUpperDown),
              (std::vector<wxString>{"result type bad.", "set bound of Power [ -160.0 -  -10.0 ] dB"}));
    EXPECT_EQ(Wave().m_powerHigh, -10);
    EXPECT_EQ(Panel().m_powerHigh, 0);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(Panel()), shown));

    // A refused move logs only its refusal, whatever the mode.
    Wave().SetRange(0, 1000, -160, 0);
    // From 1000 the step down would reach 0, the lower bound, so the move is refused. The single
    // expected line shows that the mode is not complained about in that case.
    EXPECT_EQ(Run(&MyFrame::ProcFreqUpperDown), std::vector<wxString>{kRefused});
}

} // namespace
} // namespace app_test
