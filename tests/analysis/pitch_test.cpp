#include "pitch.h"

#include "load_into.h"
#include "signals.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kBinHz = 44100.0 / 4096; // bins at 44100 Hz: 100 Hz = 9, 500 Hz = 46,
                                          // 2000 Hz = 185.76, 6000 Hz = 557
constexpr int kHalf = 2048;

// A work memory whose dB matrices are written by hand: every level -100 dB
// unless a test says otherwise.
class PitchRows : public ::testing::Test
{
protected:
    void frames(int count)
    {
        ASSERT_EQ(work.Setup(4096, 4096 + 512 * (count - 1), 512, count), 0);
        std::fill(work.m_stdDb.get(), work.m_stdDb.get() + count * kHalf, -100.0);
        std::fill(work.m_restDb.get(), work.m_restDb.get() + count * kHalf, -100.0);
    }
    double& restored(int f, int k) { return work.m_restDb[f * kHalf + k]; }
    double& standard(int f, int k) { return work.m_stdDb[f * kHalf + k]; }

    CWorkMemory work;
};

TEST_F(PitchRows, StrongestLowComponentIsThePitch)
{
    frames(1);
    restored(0, 30) = -10;
    restored(0, 60) = -30; // its second harmonic
    standard(0, 30) = -7;
    computePitchTracks(work, kRate, HarmonicLevels::Restored);
    EXPECT_DOUBLE_EQ(work.m_pitchHz[0], 30 * kBinHz);
    EXPECT_DOUBLE_EQ(work.m_framePower[0], 1.0);
    // One pitched frame: its level is the only one, so the track is all 0.
    EXPECT_EQ(work.m_pitchLevel[0], 0.0);
    EXPECT_DOUBLE_EQ(work.m_harmonicPower[0], 1.0);
}

TEST_F(PitchRows, FirstOfEqualMaximaWins)
{
    frames(1);
    restored(0, 30) = -10;
    restored(0, 40) = -10;
    restored(0, 60) = -10;
    computePitchTracks(work, kRate, HarmonicLevels::Restored);
    EXPECT_DOUBLE_EQ(work.m_pitchHz[0], 30 * kBinHz);
}

struct OctaveCase
{
    double halfLevel, quarterLevel;
    int pitchBin;
};

TEST_F(PitchRows, OctaveWalkMovesDownWhileWithinFortyDecibels)
{
    const OctaveCase cases[] = {
        {-49.9, -100, 20}, // half the bin within 40 dB of the peak at 40
        {-50.0, -100, 40}, // exactly 40 dB down: stays
        {-45, -80, 10},    // and on down to 10, still at or above the 100 Hz bin (9)
        {-45, -86, 20},    // 10 more than 40 dB below the new level at 20
    };
    for (const OctaveCase& c : cases) {
        frames(1);
        restored(0, 40) = -10;
        restored(0, 80) = -10;
        restored(0, 20) = c.halfLevel;
        restored(0, 10) = c.quarterLevel;
        restored(0, 5) = 0; // below the 100 Hz bin: never reached
        restored(0, 21) = -30;
        restored(0, 41) = -30;
        computePitchTracks(work, kRate, HarmonicLevels::Restored);
        EXPECT_DOUBLE_EQ(work.m_pitchHz[0], c.pitchBin * kBinHz)
            << c.halfLevel << " " << c.quarterLevel;
    }
}

TEST_F(PitchRows, MissingSecondHarmonicMeansNoPitch)
{
    frames(2);
    for (int f : {0, 1}) {
        restored(f, 30) = -10;
        standard(f, 30) = -20;
    }
    restored(0, 61) = -49.9; // within 40 dB of the peak
    restored(1, 62) = -20;   // not in the neighbourhood 59 ... 61
    computePitchTracks(work, kRate, HarmonicLevels::Restored);
    EXPECT_DOUBLE_EQ(work.m_pitchHz[0], 30 * kBinHz);
    EXPECT_EQ(work.m_pitchHz[1], 0.0);
    // Levels: -20 for frame 0, -160 (none) for frame 1, scaled to 0 ... 0.98.
    EXPECT_DOUBLE_EQ(work.m_pitchLevel[0], 0.98);
    EXPECT_DOUBLE_EQ(work.m_pitchLevel[1], 0.0);
    EXPECT_EQ(work.m_harmonicPower[1], 0.0);
}

TEST_F(PitchRows, StrongestComponentAbove2000HzGivesPitchZero)
{
    frames(2);
    restored(0, 30) = -10;
    restored(0, 60) = -10;
    restored(0, 186) = 0; // above 2000 Hz (bin 185.76)
    standard(0, 0) = -77;
    restored(1, 30) = -10;
    restored(1, 60) = -10;
    restored(1, 185) = 0; // just below
    standard(1, 30) = -20;
    computePitchTracks(work, kRate, HarmonicLevels::Restored);
    EXPECT_EQ(work.m_pitchHz[0], 0.0);
    EXPECT_DOUBLE_EQ(work.m_pitchHz[1], 30 * kBinHz);
    // Frame 0 keeps the level of bin 0 and has no harmonic power.
    EXPECT_DOUBLE_EQ(work.m_pitchLevel[0], 0.0); // -77 is the lowest level
    EXPECT_DOUBLE_EQ(work.m_pitchLevel[1], 0.98);
    EXPECT_EQ(work.m_harmonicPower[0], 0.0);
    EXPECT_DOUBLE_EQ(work.m_harmonicPower[1], 1.0);
}

TEST_F(PitchRows, NoiseAbove6000HzRemovesThePitch)
{
    frames(3);
    for (int f : {0, 1, 2}) {
        restored(f, 30) = -10;
        restored(f, 60) = -10;
    }
    restored(0, 557) = -40;     // the 6000 Hz bin, at the limit
    restored(1, 2047) = -40.01; // just below the limit
    restored(2, 556) = -20;     // below 6000 Hz
    computePitchTracks(work, kRate, HarmonicLevels::Restored);
    EXPECT_EQ(work.m_pitchHz[0], 0.0);
    EXPECT_EQ(work.m_harmonicPower[0], 0.0);
    EXPECT_DOUBLE_EQ(work.m_pitchHz[1], 30 * kBinHz);
    EXPECT_DOUBLE_EQ(work.m_pitchHz[2], 30 * kBinHz);
}

TEST_F(PitchRows, QuietFramesAreNotSearched)
{
    frames(3);
    for (int f : {0, 1, 2}) {
        restored(f, 30) = -10;
        restored(f, 60) = -10;
    }
    // Frame 0 is the loudest; frames 1 and 2 spread 29 and 31 dB less over
    // bins 1 ... 2047.
    const double loudest = 1 + 2046 * 1e-5;
    standard(0, 100) = 0;
    std::fill(&standard(1, 0), &standard(1, 0) + kHalf,
              20 * std::log10(loudest * std::pow(10, -29.0 / 20) / 2047));
    std::fill(&standard(2, 0), &standard(2, 0) + kHalf,
              20 * std::log10(loudest * std::pow(10, -31.0 / 20) / 2047));
    computePitchTracks(work, kRate, HarmonicLevels::Restored);
    EXPECT_DOUBLE_EQ(work.m_framePower[0], 1.0);
    const double db1 = work.m_framePower[1] * 160 - 160, db2 = work.m_framePower[2] * 160 - 160;
    EXPECT_NEAR(db1, -29, 1e-9);
    EXPECT_NEAR(db2, -31, 1e-9);
    EXPECT_NE(work.m_pitchHz[1], 0.0);
    EXPECT_EQ(work.m_pitchHz[2], 0.0);
}

TEST_F(PitchRows, HarmonicPowerDependsOnTheView)
{
    frames(2);
    // Frame 0: a reference whose only harmonic is 0 dB, the largest sum.
    restored(0, 20) = -10;
    restored(0, 40) = -10;
    standard(0, 20) = 0;
    // Frame 1: pitch at bin 20.
    restored(1, 20) = -45;
    restored(1, 40) = -10;
    standard(1, 20) = -20;
    standard(1, 40) = -30; // counted on the restored view only (rest -10 > -65)
    standard(1, 61) = -22; // counted on the standard view only (-22 > -26)
    computePitchTracks(work, kRate, HarmonicLevels::Restored);
    // Frame 0 counts its harmonic at bin 40 too on the restored view.
    const double restoredSum = std::pow(10, -1.0) + std::pow(10, -1.5);
    const double restoredLargest = 1 + 1e-5;
    EXPECT_NEAR(work.m_harmonicPower[1],
                (20 * std::log10(restoredSum / restoredLargest) + 160) / 160, 1e-12);
    EXPECT_DOUBLE_EQ(work.m_harmonicPower[0], 1.0);
    const double pitch = work.m_pitchHz[1], level = work.m_pitchLevel[1];
    const double power = work.m_framePower[1];

    computePitchTracks(work, kRate, HarmonicLevels::Standard);
    const double standardSum = std::pow(10, -1.0) + std::pow(10, -1.1);
    EXPECT_NEAR(work.m_harmonicPower[1], (20 * std::log10(standardSum) + 160) / 160, 1e-12);
    EXPECT_EQ(work.m_pitchHz[1], pitch);
    EXPECT_EQ(work.m_pitchLevel[1], level);
    EXPECT_EQ(work.m_framePower[1], power);
}

TEST_F(PitchRows, FramePowerScale)
{
    frames(3);
    std::fill(&standard(0, 0), &standard(0, 0) + kHalf, -400.0);
    standard(0, 10) = 0;
    std::fill(&standard(1, 0), &standard(1, 0) + kHalf, -400.0);
    standard(1, 10) = -160; // 160 dB below frame 0 (within rounding)
    std::fill(&standard(2, 0), &standard(2, 0) + kHalf, -400.0);
    standard(2, 10) = -200;
    computePitchTracks(work, kRate, HarmonicLevels::Restored);
    EXPECT_DOUBLE_EQ(work.m_framePower[0], 1.0);
    EXPECT_NEAR(work.m_framePower[1], 0.0, 1e-4);
    EXPECT_LT(work.m_framePower[2], 0.0);
}

// A rate so high that the 100 Hz bin is bin 0: the octave walk reaches bin 0
// and must end there.
TEST_F(PitchRows, OctaveWalkEndsAtBinZero)
{
    frames(2);
    std::fill(&restored(0, 0), &restored(0, 0) + 2 * kHalf, -10.0);
    computePitchTracks(work, 500000, HarmonicLevels::Restored);
    EXPECT_EQ(work.m_pitchHz[0], 0.0);
    EXPECT_EQ(work.m_pitchHz[1], 0.0);
}

// At 1000 Hz the 500 Hz limit is beyond the row: a pitch near the row end
// has its second harmonic above the top of the spectrum.
TEST_F(PitchRows, SecondHarmonicBeyondTheRowIsLeftOut)
{
    frames(2);
    for (int f : {0, 1}) {
        restored(f, 2047) = -10; // pitch candidate of the last frame at the row end
        standard(f, 2047) = -10;
    }
    restored(0, 2047) = -20;
    restored(0, 1024) = -10; // second harmonic bins 2047 ... 2049: only 2047 exists
    computePitchTracks(work, 1000, HarmonicLevels::Restored);
    EXPECT_EQ(work.m_pitchHz[1], 0.0); // nothing in the row can confirm it
    EXPECT_DOUBLE_EQ(work.m_pitchHz[0], 1024 * 1000.0 / 4096);
}

TEST_F(PitchRows, EqualLevelsGiveAFlatZeroTrack)
{
    frames(3);
    for (int f : {0, 1, 2}) {
        restored(f, 30) = -10;
        restored(f, 60) = -10;
        standard(f, 30) = -25;
    }
    computePitchTracks(work, kRate, HarmonicLevels::Restored);
    for (int f : {0, 1, 2}) {
        EXPECT_EQ(work.m_pitchLevel[f], 0.0);
        EXPECT_DOUBLE_EQ(work.m_pitchHz[f], 30 * kBinHz);
    }
}

TEST_F(PitchRows, NoPitchAnywhere)
{
    frames(4);
    for (int f = 0; f < 4; ++f)
        restored(f, 1000) = 0; // every frame noisy above 6000 Hz
    computePitchTracks(work, kRate, HarmonicLevels::Restored);
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(work.m_pitchHz[f], 0.0);
        EXPECT_EQ(work.m_pitchLevel[f], 0.0);
        EXPECT_EQ(work.m_harmonicPower[f], 0.0);
        EXPECT_DOUBLE_EQ(work.m_framePower[f], 1.0);
    }
}

TEST(PitchEmpty, EmptyWorkMemoryIsLeftAlone)
{
    CWorkMemory empty;
    computePitchTracks(empty, kRate, HarmonicLevels::Restored);
    EXPECT_EQ(empty.m_pitchHz.get(), nullptr);
}

bool finite(const std::unique_ptr<double[]>& v, int count)
{
    return std::all_of(v.get(), v.get() + count, [](double x) { return std::isfinite(x); });
}

// Voiceprint runs over synthetic sounds, then the pitch tracks.
class PitchOfSound : public ::testing::Test
{
protected:
    void run(const std::vector<double>& samples)
    {
        ASSERT_TRUE(signals::loadInto(samples, kRate, sound, work));
        for (int i = 0; i < work.m_frameCount; ++i)
            computeVoiceprintFrame(work, i, 0.001);
        finishVoiceprint(work);
    }

    std::vector<double> tone(double f0, int harmonics, int count)
    {
        std::vector<double> amps;
        for (int h = 1; h <= harmonics; ++h)
            amps.push_back(8000.0 / h);
        return koevra_test::NoisyHarmonicTone(count, kRate, f0, amps, 7);
    }

    CWavPara sound;
    CWorkMemory work;
};

TEST_F(PitchOfSound, VoicedFramesOf120HzGiveAbout120Hz)
{
    std::vector<double> samples = tone(120, 12, 30000);
    std::fill(samples.begin(), samples.begin() + 6000, 0.0);
    run(samples);
    for (const HarmonicLevels view : {HarmonicLevels::Restored, HarmonicLevels::Standard}) {
        computePitchTracks(work, kRate, view);
        int voiced = 0;
        for (int f = 0; f < work.m_frameCount; ++f) {
            if (f * 512 < 6000)
                continue; // frames reaching into the leading silence
            EXPECT_NEAR(work.m_pitchHz[f], 120.0, kBinHz) << "frame " << f;
            ++voiced;
        }
        EXPECT_GT(voiced, 30);
        EXPECT_EQ(work.m_pitchHz[0], 0.0); // silence
        EXPECT_TRUE(finite(work.m_harmonicPower, work.m_frameCount));
        EXPECT_TRUE(finite(work.m_pitchLevel, work.m_frameCount));
    }
}

TEST_F(PitchOfSound, StrongComponentAbove2000HzGivesNoPitchFrequency)
{
    // A 2500 Hz tone far stronger than a weak 150 Hz series.
    std::vector<double> amps(17, 0.0);
    amps[0] = 300;
    amps[1] = 300;
    amps[16] = 20000; // 17 x 150 Hz = 2550 Hz
    run(koevra_test::NoisyHarmonicTone(20000, kRate, 150, amps, 9));
    computePitchTracks(work, kRate, HarmonicLevels::Restored);
    for (int f = 0; f < work.m_frameCount; ++f)
        EXPECT_EQ(work.m_pitchHz[f], 0.0) << "frame " << f;
}

struct WeakFundamentalCase
{
    double amplitude; // of the fundamental, relative to the second harmonic
    double pitchHz;
};

TEST_F(PitchOfSound, ComponentAnOctaveBelowWithinFortyDecibelsWins)
{
    // Harmonics of 110 Hz with a weak fundamental: the strongest restored
    // component lies at 220 Hz. At a tenth of the amplitude the fundamental's
    // restored level is within 40 dB and the walk moves down to it; at 3 %
    // it is not and the pitch stays at 220 Hz.
    for (const WeakFundamentalCase c :
         {WeakFundamentalCase{0.1, 110}, WeakFundamentalCase{0.03, 220}}) {
        const std::vector<double> amps = {8000 * c.amplitude, 8000, 4000, 2000, 1000};
        run(koevra_test::NoisyHarmonicTone(20000, kRate, 110, amps, 3));
        computePitchTracks(work, kRate, HarmonicLevels::Restored);
        for (int f = 0; f < work.m_frameCount; ++f) {
            const double* const rest = work.m_restDb.get() + f * kHalf;
            const int peak = static_cast<int>(std::max_element(rest + 9, rest + 46) - rest);
            EXPECT_NEAR(peak * kBinHz, 220.0, kBinHz) << "frame " << f;
            EXPECT_NEAR(work.m_pitchHz[f], c.pitchHz, kBinHz) << "frame " << f;
        }
    }
}

TEST_F(PitchOfSound, HostileRatesNeitherHangNorReadOutside)
{
    run(koevra_test::SpeechLike(30000, kRate, 13));
    for (int rate : {1, 8000, 500000, 409600, 409601, -44100, 0, INT_MAX, INT_MIN, 2000, 1999}) {
        computePitchTracks(work, rate, HarmonicLevels::Restored);
        const int F = work.m_frameCount;
        EXPECT_TRUE(finite(work.m_pitchHz, F)) << rate;
        EXPECT_TRUE(finite(work.m_pitchLevel, F)) << rate;
        EXPECT_TRUE(finite(work.m_framePower, F)) << rate;
        EXPECT_TRUE(finite(work.m_harmonicPower, F)) << rate;
        if (rate <= 0) {
            for (int f = 0; f < F; ++f) {
                EXPECT_EQ(work.m_pitchHz[f], 0.0);
                EXPECT_EQ(work.m_pitchLevel[f], 0.0);
                EXPECT_EQ(work.m_harmonicPower[f], 0.0);
            }
            EXPECT_DOUBLE_EQ(
                *std::max_element(work.m_framePower.get(), work.m_framePower.get() + F), 1.0);
        }
    }
}

} // namespace
