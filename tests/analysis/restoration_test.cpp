/*
 * Compares the engine's restoreWidebandPhase and restoreFromSpectrum with the plain version in
 * ref, or with properties the result must have. Most tests go through restoreBoth, which runs both
 * versions on one frame, and then expectCloseToReference, which judges the bins relative to the
 * largest one. Further tests cover frames marked as constant, refused geometries, sensitivity 0,
 * the phase limit for tiny powers, and bit equality between narrow and wide vectors. The last test
 * checks the windowed spectrum by itself.
 */
#include "restoration.h"

#include "frame_spectrum.h"
#include "narrow_vectors.h"
#include "reference.h"
#include "signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kN = 4096;

struct Restored
{
    std::vector<double> out;
    std::vector<double> expected;
};

// Runs the engine and then the reference on the same frame. They can share re and im because the
// reference loads both arrays afresh before using them.
Restored restoreBoth(const std::vector<double>& frame, int N, int n, int bandHigh, int bandLow,
                     double x)
{
    std::vector<double> re(N), im(N);
    // The two outputs start with different fill values, so a bin that one version fails to write
    // cannot pass as equal.
    Restored r{std::vector<double>(N, 123.0), std::vector<double>(N, 456.0)};
    restoreWidebandPhase(frame.data(), re.data(), im.data(), N, n, bandHigh, bandLow, r.out.data(),
                         x);
    ref::restoreWidebandPhase(frame.data(), re.data(), im.data(), N, n, bandHigh, bandLow,
                              r.expected.data(), x);
    return r;
}

void expectCloseToReference(const Restored& r, const char* what)
{
    const double largest = *std::max_element(r.expected.begin(), r.expected.end());
    // Relative to the largest expected bin, since rounding errors in small bins scale with the
    // large ones. The clamp keeps the tolerance from going negative.
    const double tolerance = 1e-9 * std::max(largest, 0.0);
    for (std::size_t k = 0; k < r.out.size(); ++k)
        ASSERT_NEAR(r.out[k], r.expected[k], tolerance) << what << ", bin " << k;
}

// Copies N samples from start on; start + N must not exceed the number of samples.
std::vector<double> frameOf(const std::vector<double>& samples, int start, int N)
{
    return std::vector<double>(samples.begin() + start, samples.begin() + start + N);
}

TEST(Restoration, NearlyConstantFrameIsMarked)
{
    std::vector<double> frame(kN);
    for (int i = 0; i < kN; ++i)
        frame[i] = (i * 7) % 5 - 2.0; // -2 ... 2: peak-to-peak 4
    const Restored r = restoreBoth(frame, kN, 4, 1, 0, 0.001);
    // The mark covers the lower half only, and the upper half must be 0 rather than the fill
    // value.
    for (int k = 0; k < kN; ++k)
        ASSERT_EQ(r.out[k], k < kN / 2 ? -1.0 : 0.0) << "bin " << k;
    EXPECT_EQ(r.out, r.expected);
}

// The limit is strict: a frame is marked below 5, so a spread of exactly 105 - 100 = 5 still goes
// through the restoration.
TEST(Restoration, PeakToPeakOfExactlyFiveIsRestored)
{
    std::vector<double> frame(kN, 100.0);
    frame[1000] = 105.0;
    const Restored r = restoreBoth(frame, kN, 4, 1, 0, 0.001);
    EXPECT_EQ(r.out[0], 0.0);
    EXPECT_GT(*std::max_element(r.out.begin() + 1, r.out.begin() + kN / 2), 0.0);
    EXPECT_TRUE(std::none_of(r.out.begin(), r.out.end(), [](double v) { return v < 0; }));
    expectCloseToReference(r, "peak-to-peak 5");
}

// The output sums power spectra of real series, in which bins k and N-k have equal power. The tiny
// constant in the tolerance leaves room when a bin is 0.
TEST(Restoration, UpperHalfMirrorsTheLowerHalf)
{
    const std::vector<double> samples = koevra_test::SpeechLike(20000, 44100, 3);
    const Restored r = restoreBoth(frameOf(samples, 0, kN), kN, 4, 1, 0, 0.001);
    for (int k = 1; k < kN / 2; ++k)
        ASSERT_NEAR(r.out[kN - k], r.out[k], 1e-12 * r.out[k] + 1e-300) << "bin " << k;
}

struct FrameCase
{
    const char* what;
    int start;
    double x;
};

TEST(Restoration, SpeechLikeFramesMatchTheReference)
{
    const int count = 80000;
    const std::vector<double> samples = koevra_test::SpeechLike(count, 44100, 11);
    // The last three starts are set so that a frame of 4096 samples straddles a boundary or holds
    // an event. With 80000 samples the fourth begins at 28000, 2000 before the three-eighths mark,
    // and the fifth at 49700, 1000 before sample 50700.
    const FrameCase cases[] = {
        {"voiced", 2000, 0.001},
        {"voiced, low sensitivity", 12000, 0.1},
        {"voiced, high sensitivity", 20000, 1e-7},
        {"voiced into silence", count * 3 / 8 - 2000, 0.001},
        {"click in near silence", count * 5 / 8 + 700 - 1000, 0.001},
        {"near silence into voiced", count * 6 / 8 - 1500, 0.00316},
    };
    for (const FrameCase& c : cases)
        expectCloseToReference(restoreBoth(frameOf(samples, c.start, kN), kN, 4, 1, 0, c.x),
                               c.what);
}

struct GeometryCase
{
    int N, n, bandHigh, bandLow;
};

TEST(Restoration, OtherGeometriesMatchTheReference)
{
    const std::vector<double> samples = koevra_test::SpeechLike(40000, 16000, 5);
    // The cases vary the bands as well as the lengths. Band 0 counts with weight one half, so the
    // ranges 0-0, 1-1 and 2-5 show separately whether that weight goes to band 0 and to no other.
    const GeometryCase cases[] = {
        {4096, 4, 0, 0}, {4096, 4, 1, 1}, {4096, 4, 3, 0},  {1024, 8, 3, 0},
        {512, 16, 5, 2}, {8, 4, 1, 0},    {32768, 4, 1, 0},
    };
    for (const GeometryCase& g : cases) {
        SCOPED_TRACE("N " + std::to_string(g.N) + " n " + std::to_string(g.n) + " bands " +
                     std::to_string(g.bandLow) + "-" + std::to_string(g.bandHigh));
        std::vector<double> frame = frameOf(samples, 3000, g.N);
        // The shortest frame is written out by hand; its values span 400, far above the limit of
        // 5, so it is sure to be restored.
        if (g.N == 8)
            frame = {0, 100, -50, 20, 7, -300, 44, 1};
        expectCloseToReference(restoreBoth(frame, g.N, g.n, g.bandHigh, g.bandLow, 0.001), "");
    }
}

// The frame is constant, so a supported geometry would put -1 in the lower half. Zeros everywhere
// therefore show that the geometry is checked before the mark is set, and that out is still
// written.
TEST(Restoration, UnsupportedGeometryLeavesZeros)
{
    const std::vector<double> frame(64, 0.0);
    // In turn: N is not a power of two, N is too short, n is longer than N, and n is not a power
    // of two.
    for (const GeometryCase& g : {GeometryCase{48, 4, 1, 0}, GeometryCase{4, 4, 1, 0},
                                  GeometryCase{64, 128, 1, 0}, GeometryCase{64, 3, 1, 0}}) {
        std::vector<double> re(64), im(64), out(64, 9.0);
        restoreWidebandPhase(frame.data(), re.data(), im.data(), g.N, g.n, g.bandHigh, g.bandLow,
                             out.data(), 0.001);
        for (int k = 0; k < g.N; ++k)
            ASSERT_EQ(out[k], 0.0) << "N " << g.N << " n " << g.n;
    }
}

bool allFinite(const std::vector<double>& v)
{
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// With x = 0 the threshold vanishes, and a bin without power would give 0/0 in the gain unless it
// is handled apart.
TEST(Restoration, SensitivityZeroGivesNoNan)
{
    std::vector<double> quiet(kN, 0.0);
    quiet[10] = 3;
    quiet[2000] = -3; // peak-to-peak 6: restored, nearly no power
    std::vector<double> impulse(kN, 0.0);
    // The spread is exactly 5, the smallest that is still restored.
    impulse[kN / 2] = 5;
    std::vector<double> speech = frameOf(koevra_test::SpeechLike(20000, 44100, 8), 1000, kN);
    for (const std::vector<double>* frame : {&quiet, &impulse, &speech}) {
        const Restored r = restoreBoth(*frame, kN, 4, 1, 0, 0.0);
        EXPECT_TRUE(allFinite(r.out));
        EXPECT_TRUE(allFinite(r.expected));
    }
}

TEST(Restoration, BinsWithoutPowerHaveNoGain)
{
    // A spectrum with power in a few bins only; with sensitivity 0 every bin
    // with power is flattened to unit magnitude and the others stay silent.
    const int N = 256, h = N / 2;
    // The single 10 keeps the frame's spread above the limit of 5; the spectrum is handed over
    // separately and does not belong to this frame.
    std::vector<double> frame(N, 0.0);
    frame[0] = 10;
    std::vector<double> re(N, 0.0), im(N, 0.0), power(h + 1, 0.0), out(N);
    for (int k : {5, 17, 40}) {
        re[k] = 0.3;
        im[k] = -0.4;
        power[k] = 0.25;
    }
    restoreFromSpectrum(frame.data(), re.data(), im.data(), power.data(), N, 4, 1, 0, out.data(),
                        0.0);
    EXPECT_TRUE(allFinite(out));
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.0);
}

TEST(Restoration, BinOfAtMostTinyPowerCountsAsPhaseZero)
{
    // With sensitivity 0 every bin with power keeps unit magnitude, so the
    // phase given to a bin of power 1e-16 shows in the output: it must be the
    // phase of (1, 0), not that of (-0.6, 0.8).
    const int N = 256, h = N / 2;
    std::vector<double> frame(N, 0.0);
    frame[0] = 10;
    // Bin 3 stays fixed as a partner for bin 7, so that a change in the phase of bin 7 changes the
    // shape of the restored signal.
    auto restoreWithBin7 = [&](double re7, double im7) {
        std::vector<double> re(N, 0.0), im(N, 0.0), power(h + 1, 0.0), out(N);
        re[3] = 0.5;
        power[3] = 0.25;
        re[7] = re7;
        im[7] = im7;
        power[7] = re7 * re7 + im7 * im7;
        restoreFromSpectrum(frame.data(), re.data(), im.data(), power.data(), N, 4, 1, 0,
                            out.data(), 0.0);
        return out;
    };
    const std::vector<double> tiny = restoreWithBin7(-6e-9, 8e-9); // power exactly 1e-16
    const std::vector<double> alongReal = restoreWithBin7(1e-8, 0);
    // Same direction as the tiny bin but with power 1e-14, above the limit, so its own phase
    // counts.
    const std::vector<double> otherPhase = restoreWithBin7(-6e-8, 8e-8);
    double difference = 0;
    for (int k = 0; k < N; ++k) {
        ASSERT_NEAR(tiny[k], alongReal[k], 1e-12) << "bin " << k;
        difference = std::max(difference, std::abs(tiny[k] - otherPhase[k]));
    }
    // Without this the comparison above would prove nothing, as it would also pass if the phase
    // never reached the output.
    EXPECT_GT(difference, 1e-6);
}

TEST(Restoration, NarrowAndWideVectorsGiveTheSameBins)
{
    // Frames whose bins all have power, and frames where bins of no or tiny
    // power fall on every lane of a vector, at lengths whose bins fill whole
    // wide vectors and leave none over for the loops' tails.
    const std::vector<double> speech = koevra_test::SpeechLike(40000, 44100, 6);
    std::vector<std::vector<double>> frames = {frameOf(speech, 1000, kN),
                                               frameOf(speech, 20000, kN),
                                               frameOf(speech, 3000, 8),
                                               frameOf(speech, 3000, 16)};
    for (int N : {kN, 256}) {
        // Impulses every 64 samples with the values -33, 7 and 47 in turn, a spread of 80, so
        // these frames are restored and not marked.
        std::vector<double> sparse(N, 0.0);
        for (int i = 0; i < N; i += 64)
            sparse[i] = 40.0 * ((i / 64) % 3 - 1) + 7;
        frames.push_back(sparse);
    }
    for (const std::vector<double>& frame : frames) {
        const int N = static_cast<int>(frame.size());
        for (double x : {0.001, 0.0}) {
            std::vector<double> re(N), im(N), wide(N), narrow(N);
            restoreWidebandPhase(frame.data(), re.data(), im.data(), N, 4, 1, 0, wide.data(), x);
            {
                // The braces end the lifetime of hold, so the next round computes its wide result
                // without it.
                const NarrowVectors hold;
                restoreWidebandPhase(frame.data(), re.data(), im.data(), N, 4, 1, 0, narrow.data(),
                                     x);
            }
            for (int k = 0; k < N; ++k)
                ASSERT_EQ(std::memcmp(&wide[k], &narrow[k], sizeof(double)), 0)
                    << "N " << N << " x " << x << " bin " << k << ": " << wide[k] << " vs "
                    << narrow[k];
        }
    }
}

TEST(FrameSpectrum, MatchesTheStandardAnalysis)
{
    const std::vector<double> frame = frameOf(koevra_test::SpeechLike(20000, 44100, 2), 5000, kN);
    std::vector<double> re(kN), im(kN), power(kN / 2 + 1);
    ASSERT_TRUE(windowedSpectrum(frame.data(), kN, re.data(), im.data(), power.data()));
    std::vector<double> eRe = frame, eIm(kN, 0.0), ePower(kN), ePhase(kN);
    int half = 0;
    ref::applyHammingWindow(eRe.data(), kN);
    ref::fftComplex(eRe.data(), eIm.data(), kN, 0);
    ref::calcPowerPhase(eRe.data(), eIm.data(), ePower.data(), ePhase.data(), kN, half);
    const double largest = *std::max_element(ePower.begin(), ePower.end());
    for (int k = 0; k <= kN / 2; ++k) {
        ASSERT_NEAR(power[k], ePower[k], 1e-12 * largest) << "bin " << k;
        // Power is the square of a magnitude, so the bound for re and im scales with the square
        // root of the largest power.
        ASSERT_NEAR(re[k], eRe[k], 1e-12 * std::sqrt(largest)) << "bin " << k;
        ASSERT_NEAR(im[k], eIm[k], 1e-12 * std::sqrt(largest)) << "bin " << k;
    }
}

} // namespace
