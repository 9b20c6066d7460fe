#include "pitch.h"

#include "bin_of.h"
#include "work_memory.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The level that stands for none: no pitch, no harmonic, no power.
constexpr double kNoLevelDb = -160.0;
// The levels the frame and harmonic powers are scaled over to 0 ... 1.
constexpr double kLevelRangeDb = 160.0;
constexpr double kLoudFrame = -30.0;
constexpr double kOctaveTolerance = 40.0;
constexpr double kNoiseLevel = -40.0;
constexpr double kRestoredHarmonicDrop = 20.0;
constexpr double kStandardHarmonicDrop = 6.0;
constexpr double kLevelTop = 0.98;

double amplitude(double db) { return std::pow(10.0, db / 20); }

// Index of the first largest value in [from, to), or -1 for an empty range.
int firstMaximum(const double* v, int from, int to)
{
    if (from >= to)
        return -1;
    return static_cast<int>(std::max_element(v + from, v + to) - v);
}

// Largest value of v over the bins centre-1 ... centre+1 that lie in
// [0, half); false when none does.
bool neighbourhoodMax(const double* v, int centre, int half, double& largest)
{
    bool any = false;
    for (int k = std::max(centre - 1, 0); k <= centre + 1 && k < half; ++k) {
        largest = any ? std::max(largest, v[k]) : v[k];
        any = true;
    }
    return any;
}

struct Geometry
{
    double binHz;
    int half;
    int lo;        // bin of 100 Hz
    int hi1;       // bin of 500 Hz, at most half
    int hi2;       // bin of 8000 Hz, at most half
    double top;    // 2000 Hz in bins
    int noiseFrom; // bin of 6000 Hz
};

Geometry geometryAt(int sampleRate, int frameLen)
{
    Geometry g{};
    g.binHz = static_cast<double>(sampleRate) / frameLen;
    g.half = frameLen / 2;
    g.lo = binOf(100, g.binHz);
    g.hi1 = std::min(binOf(500, g.binHz), g.half);
    g.hi2 = std::min(binOf(8000, g.binHz), g.half);
    g.top = 2000 / g.binHz;
    g.noiseFrom = binOf(6000, g.binHz);
    return g;
}

// Sum of 10^(S/20) over the harmonics P, 2P, ... below half that rise above
// the threshold, S being the largest standard level around each harmonic.
double harmonicPower(const double* restored, const double* standard, int P, int half,
                     HarmonicLevels countOn)
{
    const bool onRestored = countOn == HarmonicLevels::Restored;
    const double threshold =
        onRestored ? restored[P] - kRestoredHarmonicDrop : standard[P] - kStandardHarmonicDrop;
    double sum = 0;
    for (int h = P; h < half; h += P) {
        double S = 0, R = 0;
        neighbourhoodMax(standard, h, half, S);
        neighbourhoodMax(restored, h, half, R);
        if ((onRestored ? R : S) > threshold)
            sum += amplitude(S);
    }
    return sum;
}

void pitchOfFrame(CWorkMemory& w, int f, const Geometry& g, HarmonicLevels countOn)
{
    const double* const restored = w.m_restDb.get() + static_cast<std::size_t>(f) * g.half;
    const double* const standard = w.m_stdDb.get() + static_cast<std::size_t>(f) * g.half;

    int P = firstMaximum(restored, g.lo, g.hi1);
    double K = P >= 0 ? restored[P] : kNoLevelDb;
    P = std::max(P, 0);
    const int Q = firstMaximum(restored, g.lo, g.hi2);
    if (Q > g.top) {
        P = 0;
        K = kNoLevelDb;
    }
    // Down by octaves while the bin at half the frequency is nearly as strong.
    // Bin 0 ends the walk: halving it leads back to itself.
    for (int M = P / 2; M >= g.lo; M /= 2) {
        if (!(restored[M] > K - kOctaveTolerance))
            break;
        K = restored[M];
        P = M;
        if (M == 0)
            break;
    }
    // A second harmonic above the top of the spectrum cannot confirm the pitch.
    double H = 0;
    if (!neighbourhoodMax(restored, 2 * P, g.half, H) || H <= K - kOctaveTolerance)
        return;

    w.m_pitchHz[f] = P * g.binHz;
    w.m_pitchLevel[f] = standard[P];
    if (P != 0)
        w.m_harmonicPower[f] = harmonicPower(restored, standard, P, g.half, countOn);

    if (g.noiseFrom < g.half && std::any_of(restored + g.noiseFrom, restored + g.half,
                                            [](double v) { return v >= kNoiseLevel; })) {
        w.m_pitchHz[f] = 0;
        w.m_pitchLevel[f] = kNoLevelDb;
        w.m_harmonicPower[f] = kNoLevelDb;
    }
}

// Sum of the standard amplitudes of bins 1 ... half-1, then in dB below the
// loudest frame (-160 where nothing).
void framePowers(CWorkMemory& w, int frames, int half)
{
    double* const power = w.m_framePower.get();
    for (int f = 0; f < frames; ++f) {
        const double* const standard = w.m_stdDb.get() + static_cast<std::size_t>(f) * half;
        double sum = 0;
        for (int k = 1; k < half; ++k)
            sum += amplitude(standard[k]);
        power[f] = sum;
    }
    const double pmax = *std::max_element(power, power + frames);
    if (pmax > 0) {
        for (int f = 0; f < frames; ++f) {
            const double ratio = power[f] / pmax;
            power[f] = ratio > 0 ? 20 * std::log10(ratio) : kNoLevelDb;
        }
    }
}

void normaliseHarmonicPowers(double* harmonic, int frames)
{
    const double hmax = *std::max_element(harmonic, harmonic + frames);
    for (int f = 0; f < frames; ++f) {
        const double ratio = hmax > 0 ? harmonic[f] / hmax : 0.0;
        const double db = ratio > 0 ? 20 * std::log10(ratio) : kNoLevelDb;
        harmonic[f] = (db + kLevelRangeDb) / kLevelRangeDb;
    }
}

// Equal levels everywhere (for instance no pitch in any frame) leave no range
// to scale by; they all become 0.
void normaliseLevels(double* level, int frames)
{
    const auto range = std::minmax_element(level, level + frames);
    const double lmin = *range.first, lmax = *range.second;
    if (!(lmin < 0))
        return;
    for (int f = 0; f < frames; ++f)
        level[f] = lmax > lmin ? kLevelTop * (level[f] - lmin) / (lmax - lmin) : 0.0;
}

} // namespace

void computePitchTracks(CWorkMemory& w, int sampleRate, HarmonicLevels countOn)
{
    const int frames = w.m_frameCount;
    const int half = w.m_frameLen / 2;
    if (frames <= 0 || half < 1 || !w.m_pitchHz || !w.m_pitchLevel || !w.m_framePower ||
        !w.m_harmonicPower || !w.m_stdDb || !w.m_restDb)
        return;
    std::fill(w.m_pitchHz.get(), w.m_pitchHz.get() + frames, 0.0);
    std::fill(w.m_pitchLevel.get(), w.m_pitchLevel.get() + frames, kNoLevelDb);
    std::fill(w.m_harmonicPower.get(), w.m_harmonicPower.get() + frames, kNoLevelDb);
    framePowers(w, frames, half);

    if (sampleRate > 0) {
        const Geometry g = geometryAt(sampleRate, w.m_frameLen);
        for (int f = 0; f < frames; ++f) {
            if (w.m_framePower[f] > kLoudFrame)
                pitchOfFrame(w, f, g, countOn);
        }
    }

    for (int f = 0; f < frames; ++f)
        w.m_framePower[f] = (w.m_framePower[f] + kLevelRangeDb) / kLevelRangeDb;
    normaliseHarmonicPowers(w.m_harmonicPower.get(), frames);
    normaliseLevels(w.m_pitchLevel.get(), frames);
}
