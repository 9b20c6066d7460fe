/*
 * Checks the voiceprint engine, which turns the span of a work memory into power matrices, one row
 * per frame, and these into decibel levels. The usual path is to load a generated sound, compute
 * its frames, copy the powers, make the levels and copy those too. The result is held against a
 * plain reference formulation within tolerances, and threaded or cancelled runs are held bit for
 * bit against a run made one frame at a time. The tests share one fixture with a sound and its
 * work memory, which later runs in the same test overwrite, so results are kept as copies.
 */
#include "voiceprint.h"

#include "load_into.h"
#include "narrow_vectors.h"
#include "reference.h"
#include "signals.h"
#include "wav_para.h"
#include "work_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kRate = 44100;

using Matrix = std::vector<double>;

// The copy stays valid when a later run writes over the same buffers; count must not exceed the
// elements allocated.
Matrix copyOf(const std::unique_ptr<double[]>& m, std::size_t count)
{
    return Matrix(m.get(), m.get() + count);
}

// The matrices of a whole run, computed by the engine and by the plain
// formulation.
struct RunMatrices
{
    // Each matrix is flat, row after row: bin k of frame i stands at i * half + k, so with 2048
    // bins, bin 10 of frame 3 is element 6154.
    Matrix stdPower, restPower, stdDb, restDb;
};

// Computes the frames in order on the calling thread, then the levels. The threaded and cancelled
// tests take this run as their yardstick.
RunMatrices engineRun(CWorkMemory& w, double x)
{
    const std::size_t count = static_cast<std::size_t>(w.m_frameCount) * (w.m_frameLen / 2);
    for (int i = 0; i < w.m_frameCount; ++i)
        computeVoiceprintFrame(w, i, x);
    // The level members stay empty until finishVoiceprint has written the levels they are copied
    // from.
    RunMatrices run{copyOf(w.m_stdPower, count), copyOf(w.m_restPower, count), {}, {}};
    finishVoiceprint(w);
    run.stdDb = copyOf(w.m_stdDb, count);
    run.restDb = copyOf(w.m_restDb, count);
    return run;
}

// Reads only the span and the sizes of the work memory and writes to matrices of its own, so it
// can be called before or after an engine run without affecting it.
RunMatrices referenceRun(const CWorkMemory& w, double x)
{
    const int N = w.m_frameLen, half = N / 2, frames = w.m_frameCount;
    const std::size_t count = static_cast<std::size_t>(frames) * half;
    RunMatrices run{Matrix(count), Matrix(count), Matrix(count), Matrix(count)};
    for (int i = 0; i < frames; ++i)
        ref::voiceprintFrame(w.m_span.get(), i, N, w.m_shift, x, &run.stdPower[i * half],
                             &run.restPower[i * half]);
    // The conversion gets copies to work on, so run keeps the powers as the frames gave them,
    // ready to compare with those engineRun copies before its own conversion.
    Matrix stdPower = run.stdPower, restPower = run.restPower;
    ref::toDecibelPair(stdPower.data(), run.stdDb.data(), restPower.data(), run.restDb.data(),
                       static_cast<int>(count));
    // Works on both level matrices over all frames, so it can only follow the conversion of the
    // whole run.
    ref::alignRestoredLevels(run.stdDb.data(), run.restDb.data(), frames, half);
    return run;
}

// Compares frame by frame, with a tolerance taken from the loudest expected bin of that frame. If
// that bin is 2e6, every bin of the frame may be off by 2e-3, also one near zero, since rounding
// in a transform follows the size of the whole frame and not of the single bin. A frame expected
// to be all zeros gets tolerance 0 and must match exactly. The matrix size must be a multiple of
// half, or the search for the largest bin would run past the end.
void expectPowersClose(const Matrix& actual, const Matrix& expected, int half, const char* what)
{
    for (std::size_t start = 0; start < expected.size(); start += half) {
        const double largest =
            *std::max_element(expected.begin() + start, expected.begin() + start + half);
        const double tolerance = 1e-9 * std::max(largest, 0.0);
        for (int k = 0; k < half; ++k)
            ASSERT_NEAR(actual[start + k], expected[start + k], tolerance)
                << what << ", frame " << start / half << ", bin " << k;
    }
}

void expectLevelsClose(const Matrix& actual, const Matrix& expected, int half, const char* what)
{
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A level of -160 dB is a power ratio of 1e-16, about the relative precision of a double.
        // Down there the logarithm blows up rounding errors, so such bins are not compared.
        if (expected[i] > -160.0) {
            ASSERT_NEAR(actual[i], expected[i], 1e-6)
                << what << ", frame " << i / half << ", bin " << i % half;
        }
    }
}

// Infinities fail as well as NaN, so the logarithm of a zero power would be noticed too.
bool allFinite(const Matrix& m)
{
    return std::all_of(m.begin(), m.end(), [](double v) { return std::isfinite(v); });
}

// Googletest builds a new fixture for each test, so no test sees the sound or the matrices of
// another.
class VoiceprintTest : public ::testing::Test
{
protected:
    // Returns void because the fatal assertions of googletest can only be used in functions
    // without a result.
    void load(const std::vector<double>& samples)
    {
        ASSERT_TRUE(signals::loadInto(samples, kRate, sound, work));
    }

    CWavPara sound;
    CWorkMemory work;
};

TEST_F(VoiceprintTest, WholeRunMatchesThePlainFormulation)
{
    // Eighths of 6000 samples: voiced, silence, near-silence with a click.
    load(koevra_test::SpeechLike(48000, kRate, 21));
    const int half = work.m_frameLen / 2;
    const RunMatrices expected = referenceRun(work, 0.001);
    const RunMatrices actual = engineRun(work, 0.001);
    expectPowersClose(actual.stdPower, expected.stdPower, half, "standard power");
    expectPowersClose(actual.restPower, expected.restPower, half, "restored power");
    expectLevelsClose(actual.stdDb, expected.stdDb, half, "standard level");
    expectLevelsClose(actual.restDb, expected.restDb, half, "restored level");
}

// The levels after a run come from the extremes noted row by row; they must
// be those of a pass over the whole matrices, also when a row was written
// otherwise afterwards (the first-frame analysis normalises row 0 in place).
TEST_F(VoiceprintTest, NotedRowExtremesGiveTheLevelsOfAWholePass)
{
    load(koevra_test::SpeechLike(30000, kRate, 5));
    const std::size_t count = static_cast<std::size_t>(work.m_frameCount) * (work.m_frameLen / 2);
    const auto levelsFromAWholePass = [&] {
        // With every row marked as not known, finishVoiceprint cannot use the noted extremes and
        // has to find them from the powers.
        for (CWorkMemory::RowExtremes& row : work.m_rowExtremes)
            row.known = false;
        finishVoiceprint(work);
        return std::make_pair(copyOf(work.m_stdDb, count), copyOf(work.m_restDb, count));
    };

    const RunMatrices run = engineRun(work, 0.001);
    const auto whole = levelsFromAWholePass();
    // Exact equality is meant: both ways start from the same powers, so a wrongly noted extreme is
    // the difference to look for, however small.
    EXPECT_EQ(run.stdDb, whole.first);
    EXPECT_EQ(run.restDb, whole.second);

    // The lambda cleared the marks, so the frames are computed again to have their extremes noted
    // before the first-frame analysis changes row 0.
    engineRun(work, 0.001);
    analyzeFirstFrame(work, 0.001);
    finishVoiceprint(work);
    const Matrix stdDb = copyOf(work.m_stdDb, count), restDb = copyOf(work.m_restDb, count);
    const auto afterFirstFrame = levelsFromAWholePass();
    EXPECT_EQ(stdDb, afterFirstFrame.first);
    EXPECT_EQ(restDb, afterFirstFrame.second);
    // If the analysis left row 0 as it was, the two comparisons above would pass without testing
    // the case they are for.
    EXPECT_NE(stdDb, run.stdDb) << "the first-frame analysis changed nothing to test with";
}

TEST_F(VoiceprintTest, StoredRowsHaveNoBinZero)
{
    load(koevra_test::SpeechLike(20000, kRate, 1));
    engineRun(work, 0.001);
    // finishVoiceprint normalised the power matrices in place; bin 0 stays 0.
    for (int i = 0; i < work.m_frameCount; ++i) {
        // 2048 is half the frame length of 4096, so i * 2048 is the first bin of row i.
        EXPECT_EQ(work.m_stdPower[i * 2048], 0.0);
        EXPECT_EQ(work.m_restPower[i * 2048], 0.0);
    }
}

TEST_F(VoiceprintTest, NoLevelAboveZero)
{
    load(koevra_test::SpeechLike(30000, kRate, 2));
    const RunMatrices run = engineRun(work, 0.001);
    EXPECT_LE(*std::max_element(run.stdDb.begin(), run.stdDb.end()), 0.0);
    EXPECT_LE(*std::max_element(run.restDb.begin(), run.restDb.end()), 0.0);
    // The standard levels must also reach 0 exactly, while the restored ones need only not exceed
    // it.
    EXPECT_EQ(*std::max_element(run.stdDb.begin(), run.stdDb.end()), 0.0);
}

TEST_F(VoiceprintTest, SensitivityZeroGivesNoNanAnywhere)
{
    load(koevra_test::SpeechLike(48000, kRate, 3));
    // 85 raises of the sensitivity end at 0 in single precision.
    float x = 0.001f;
    // Each step divides by the root of 10, so 85 steps take 1e-3 to about 3e-46. That is less than
    // half the smallest float, 1.4e-45, and rounds to 0. The cast in every step is what makes this
    // happen: in double precision the value would stay above 0.
    for (int raise = 0; raise < 85; ++raise)
        x = static_cast<float>(x / std::sqrt(10.0));
    ASSERT_EQ(x, 0.0f);
    const RunMatrices run = engineRun(work, x);
    EXPECT_TRUE(allFinite(run.stdPower));
    EXPECT_TRUE(allFinite(run.restPower));
    EXPECT_TRUE(allFinite(run.stdDb));
    EXPECT_TRUE(allFinite(run.restDb));
    analyzeFirstFrame(work, x);
    EXPECT_TRUE(allFinite(copyOf(work.m_firstRestDb, 2048)));
}

TEST_F(VoiceprintTest, DigitalSilenceGivesNoNan)
{
    std::vector<double> samples(20000, 0.0);
    samples[15000] = 2; // one frame sees a tiny step, still below the silence limit
    load(samples);
    // Zero powers and a zero sensitivity meet here, the combination in which a quotient 0 / 0 or
    // the logarithm of 0 would show as NaN or infinity.
    for (double x : {0.001, 0.0}) {
        const RunMatrices run = engineRun(work, x);
        EXPECT_TRUE(allFinite(run.stdDb));
        EXPECT_TRUE(allFinite(run.restDb));
    }
}

TEST_F(VoiceprintTest, FirstFrameMatchesThePlainFormulation)
{
    load(koevra_test::SpeechLike(20000, kRate, 4));
    const int N = 4096, half = N / 2;
    analyzeFirstFrame(work, 0.001);

    // re starts as the first frame of the span and im as zeros; the transform replaces both in
    // place before the powers are taken from them.
    std::vector<double> re(work.m_span.get(), work.m_span.get() + N), im(N, 0.0), power(N),
        phase(N), restored(N), reRest(N), imRest(N);
    int h = 0;
    ref::applyHammingWindow(re.data(), N);
    ref::fftComplex(re.data(), im.data(), N, 0);
    ref::calcPowerPhase(re.data(), im.data(), power.data(), phase.data(), N, h);
    // The restored row is computed from the span itself, not from re, which by now holds the
    // windowed and transformed frame.
    ref::restoreWidebandPhase(work.m_span.get(), reRest.data(), imRest.data(), N, 4, 1, 0,
                              restored.data(), 0.001);
    restored[0] = 0; // bin 0 of the standard row is kept
    std::vector<double> stdDb(half), restDb(half);
    ref::toDecibelPair(power.data(), stdDb.data(), restored.data(), restDb.data(), half);

    expectLevelsClose(copyOf(work.m_firstStdDb, half), stdDb, half, "first standard level");
    expectLevelsClose(copyOf(work.m_firstRestDb, half), restDb, half, "first restored level");
    // Row 0 of the standard matrix keeps its bin 0 (normalised in place).
    EXPECT_NEAR(work.m_stdPower[0], power[0], 1e-12);
}

TEST_F(VoiceprintTest, FrameOutsideTheRunDoesNothing)
{
    load(koevra_test::SpeechLike(20000, kRate, 5));
    const std::size_t count = static_cast<std::size_t>(work.m_frameCount) * 2048;
    // A marker in every bin makes a write to any row of the matrix visible. The two indices tried
    // next are the nearest ones outside the run on either side.
    std::fill(work.m_stdPower.get(), work.m_stdPower.get() + count, 7.0);
    computeVoiceprintFrame(work, -1, 0.001);
    computeVoiceprintFrame(work, work.m_frameCount, 0.001);
    EXPECT_TRUE(std::all_of(work.m_stdPower.get(), work.m_stdPower.get() + count,
                            [](double v) { return v == 7.0; }));
}

// A run with its frames and levels on several threads, and the frames in the
// order the run reported them.
struct ThreadedRun
{
    RunMatrices matrices;
    std::vector<int> started;
};

// How a run is made: its frames, then its levels, each on threads of their
// own; or both on the same threads.
enum class Steps { Apart, Together };

// Makes one run in the given way and copies its four matrices at the end. Both ways must report
// every frame as computed; with the steps apart, finishVoiceprint has to come second, because it
// makes the levels from the powers of the frames.
ThreadedRun threadedRun(CWorkMemory& w, double x, int threads, Steps steps)
{
    const std::size_t count = static_cast<std::size_t>(w.m_frameCount) * (w.m_frameLen / 2);
    // Levels left from an earlier run must not pass for this one's.
    std::fill(w.m_stdDb.get(), w.m_stdDb.get() + count, 1.0);
    // No level exceeds 0, so a 1.0 that is left over cannot be taken for a result.
    std::fill(w.m_restDb.get(), w.m_restDb.get() + count, 1.0);
    ThreadedRun run;
    VoiceprintRunCalls calls;
    // Appends without a lock, so this relies on the run reporting its frames one at a time,
    // whichever thread takes them.
    calls.starting = [&run](int i) { run.started.push_back(i); };
    if (steps == Steps::Together) {
        EXPECT_EQ(runVoiceprint(w, x, threads, calls), w.m_frameCount);
    } else {
        EXPECT_EQ(computeVoiceprintFrames(w, x, threads, calls), w.m_frameCount);
        finishVoiceprint(w, threads);
    }
    run.matrices = {copyOf(w.m_stdPower, count), copyOf(w.m_restPower, count),
                    copyOf(w.m_stdDb, count), copyOf(w.m_restDb, count)};
    return run;
}

// Stricter than comparing the values: 0.0 and -0.0 are equal as numbers but differ in their bits.
// The sizes are compared first because memcmp reads the same number of bytes from both.
bool sameBits(const Matrix& a, const Matrix& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

void expectSameBits(const RunMatrices& actual, const RunMatrices& expected, const std::string& what)
{
    EXPECT_TRUE(sameBits(actual.stdPower, expected.stdPower)) << what << ": standard power";
    EXPECT_TRUE(sameBits(actual.restPower, expected.restPower)) << what << ": restored power";
    EXPECT_TRUE(sameBits(actual.stdDb, expected.stdDb)) << what << ": standard level";
    EXPECT_TRUE(sameBits(actual.restDb, expected.restDb)) << what << ": restored level";
}

// The threads of this process.
int threadsOfThisProcess()
{
    // Linux keeps one directory here for each thread of the process, the main thread included, so
    // the result is at least 1.
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// Whether the process is back to count threads within a few seconds: a
// joined thread leaves the process's list a moment after its join.
bool threadsBackTo(int count)
{
    // The steady clock is not moved by changes of the system time. The loop waits for exactly
    // count, so a number below it also runs into the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (threadsOfThisProcess() != count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Sounds whose frame counts no thread count above 1 divides: 31 frames (a
// prime) and 85 (5 x 17).
class VoiceprintThreadsTest : public VoiceprintTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(VoiceprintThreadsTest, EveryThreadCountAndWidthGivesTheBitsOfOneFrameAtATime)
{
    load(koevra_test::SpeechLike(GetParam(), kRate, 8));
    // Guards the choice of sounds: the frames must not divide evenly among the threads, as with 31
    // frames on 8 threads, 3 each and 7 left over. A change of the frame layout that made them
    // divide would otherwise quietly weaken the test.
    ASSERT_NE(work.m_frameCount % 2, 0);
    ASSERT_NE(work.m_frameCount % 3, 0);
    ASSERT_NE(work.m_frameCount % 8, 0);
    const double x = 0.001;
    const RunMatrices oneAtATime = engineRun(work, x);
    std::vector<int> inOrder(static_cast<std::size_t>(work.m_frameCount));
    std::iota(inOrder.begin(), inOrder.end(), 0);
    for (const bool narrow : {false, true}) {
        // Not used by name, but it has to live to the end of this pass so that it covers all the
        // runs in it.
        const auto hold = NarrowVectorsIf(narrow);
        for (const int threads : {1, 2, 3, 8, voiceprintThreads()}) {
            for (const Steps steps : {Steps::Apart, Steps::Together}) {
                const std::string what = std::string(narrow ? "narrow" : "wide") + " vectors, " +
                                         std::to_string(threads) + " threads, steps " +
                                         (steps == Steps::Apart ? "apart" : "together");
                const ThreadedRun run = threadedRun(work, x, threads, steps);
                // oneAtATime was computed before any narrowing, so narrow vectors must reproduce
                // the bits of the default width as well.
                expectSameBits(run.matrices, oneAtATime, what);
                EXPECT_EQ(run.started, inOrder) << what;
            }
        }
    }
    const int half = work.m_frameLen / 2;
    // The runs above are only tied to each other. Comparing the one they all equal with the plain
    // formulation covers them all.
    const RunMatrices expected = referenceRun(work, x);
    expectPowersClose(oneAtATime.stdPower, expected.stdPower, half, "standard power");
    expectPowersClose(oneAtATime.restPower, expected.restPower, half, "restored power");
    expectLevelsClose(oneAtATime.stdDb, expected.stdDb, half, "standard level");
    expectLevelsClose(oneAtATime.restDb, expected.restDb, half, "restored level");
}

INSTANTIATE_TEST_SUITE_P(Sounds, VoiceprintThreadsTest, ::testing::Values(20000, 48000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Gives names such as 20000Samples; googletest allows only letters,
                             // digits and underscores in them.
                             return std::to_string(info.param) + "Samples";
                         });

// A cancel while frame k is being taken, on more threads than the machine has
// cores: every frame up to k is completed by the thread that took it, none
// after it starts, and every thread has ended when the run returns.
TEST_F(VoiceprintTest, ACancelStopsEveryThreadAfterTheFrameItComputes)
{
    load(koevra_test::SpeechLike(48000, kRate, 9));
    const int frames = work.m_frameCount, half = work.m_frameLen / 2;
    const RunMatrices whole = engineRun(work, 0.001);
    // Negative, which a power cannot be, so a row never written can be told from a computed one.
    constexpr double kUnwritten = -12345.0;
    for (const int cancelAt : {0, 5, 40}) {
        const std::size_t count = static_cast<std::size_t>(frames) * half;
        std::fill(work.m_stdPower.get(), work.m_stdPower.get() + count, kUnwritten);
        std::fill(work.m_restPower.get(), work.m_restPower.get() + count, kUnwritten);
        std::vector<int> started;
        bool cancelled = false;
        VoiceprintRunCalls calls;
        // The cancel is raised while frame cancelAt is being reported, so that frame already
        // counts as taken and must still be completed. With cancelAt 5, frames 0 to 5 are computed
        // and the run returns 6. started and cancelled are plain variables without a lock, so the
        // test relies on the run not overlapping its calls.
        calls.starting = [&](int i) {
            started.push_back(i);
            cancelled = cancelled || i == cancelAt;
        };
        calls.cancelled = [&] { return cancelled; };
        // Taken before the run, so that threads which already exist for other reasons are not
        // counted against it.
        const int threadsBefore = threadsOfThisProcess();

        EXPECT_EQ(computeVoiceprintFrames(work, 0.001, 8, calls), cancelAt + 1);

        EXPECT_TRUE(threadsBackTo(threadsBefore)) << "a thread outlived the run";
        std::vector<int> expected(static_cast<std::size_t>(cancelAt) + 1);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(started, expected);
        for (int i = 0; i < frames; ++i) {
            const auto rowOf = [&](const std::unique_ptr<double[]>& m) {
                return Matrix(m.get() + i * half, m.get() + (i + 1) * half);
            };
            const auto wholeRowOf = [&](const Matrix& m) {
                return Matrix(m.begin() + i * half, m.begin() + (i + 1) * half);
            };
            // A frame broken off halfway would differ from the same row of the uncancelled run,
            // and a frame begun too late would have replaced the marker, so both matrices are
            // checked on either side of the cancel.
            if (i <= cancelAt) {
                EXPECT_TRUE(sameBits(rowOf(work.m_stdPower), wholeRowOf(whole.stdPower)))
                    << "cancel at " << cancelAt << ": frame " << i << " is incomplete";
                EXPECT_TRUE(sameBits(rowOf(work.m_restPower), wholeRowOf(whole.restPower)))
                    << "cancel at " << cancelAt << ": frame " << i << " is incomplete";
            } else {
                const Matrix untouched(static_cast<std::size_t>(half), kUnwritten);
                ASSERT_EQ(rowOf(work.m_stdPower), untouched)
                    << "cancel at " << cancelAt << ": frame " << i << " was started";
                ASSERT_EQ(rowOf(work.m_restPower), untouched)
                    << "cancel at " << cancelAt << ": frame " << i << " was started";
            }
        }
    }
}

// A whole run converts the levels only when it computed every frame and
// was not cancelled, also not by a cancel that comes after the last frame
// was taken: the levels then stay those of the run before.
TEST_F(VoiceprintTest, AWholeRunCancelledAtAnyPointLeavesTheLevelsAsTheyWere)
{
    load(koevra_test::SpeechLike(48000, kRate, 10));
    const int frames = work.m_frameCount;
    const std::size_t count = static_cast<std::size_t>(frames) * (work.m_frameLen / 2);
    const RunMatrices whole = engineRun(work, 0.001);
    // Stands for the levels of an earlier run; the same value everywhere makes any rewritten bin
    // show.
    constexpr double kEarlier = -7.0;
    struct Case
    {
        const char* what;
        int cancelAt; // the frame whose taking brings the cancel; -1: none
        int computed;
        bool levels;
    };
    // A cancel at frame k gives k + 1 computed frames. In the last case all frames are computed
    // and the result equals that of a full run, yet no levels are made, so the result alone does
    // not tell whether they were.
    const Case cases[] = {
        {"no cancel", -1, frames, true},
        {"cancel at the first frame", 0, 1, false},
        {"cancel in the middle", 20, 21, false},
        {"cancel with the last frame", frames - 1, frames, false},
    };
    for (const Case& c : cases) {
        std::fill(work.m_stdDb.get(), work.m_stdDb.get() + count, kEarlier);
        std::fill(work.m_restDb.get(), work.m_restDb.get() + count, kEarlier);
        bool cancelled = false;
        VoiceprintRunCalls calls;
        // Frames count from 0, so a cancelAt of -1 is never met and the run goes through.
        calls.starting = [&](int i) { cancelled = cancelled || i == c.cancelAt; };
        calls.cancelled = [&] { return cancelled; };
        const int threadsBefore = threadsOfThisProcess();

        EXPECT_EQ(runVoiceprint(work, 0.001, 8, calls), c.computed) << c.what;

        EXPECT_TRUE(threadsBackTo(threadsBefore)) << c.what << ": a thread outlived the run";
        if (c.levels) {
            EXPECT_TRUE(sameBits(copyOf(work.m_stdDb, count), whole.stdDb)) << c.what;
            EXPECT_TRUE(sameBits(copyOf(work.m_restDb, count), whole.restDb)) << c.what;
        } else {
            const Matrix earlier(count, kEarlier);
            EXPECT_EQ(copyOf(work.m_stdDb, count), earlier) << c.what;
            EXPECT_EQ(copyOf(work.m_restDb, count), earlier) << c.what;
        }
    }
}

TEST(VoiceprintEmpty, EmptyWorkMemoryDoesNothing)
{
    // With no frames and no buffers, each call has to return before it reaches for a row.
    CWorkMemory empty;
    computeVoiceprintFrame(empty, 0, 0.001);
    VoiceprintRunCalls calls;
    calls.starting = [](int i) { ADD_FAILURE() << "frame " << i << " started"; };
    EXPECT_EQ(computeVoiceprintFrames(empty, 0.001, 4, calls), 0);
    EXPECT_EQ(runVoiceprint(empty, 0.001, 4, calls), 0);
    analyzeFirstFrame(empty, 0.001);
    finishVoiceprint(empty);
    // Making the levels of nothing must not allocate anything either.
    EXPECT_EQ(empty.m_stdDb.get(), nullptr);
}

} // namespace
