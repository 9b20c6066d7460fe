#include "voiceprint.h"

#include "frame_spectrum.h"
#include "levels.h"
#include "restoration.h"
#include "work_memory.h"

#include <algorithm>
#include <cstddef>

namespace {

bool frameReady(const CWorkMemory& w, int i)
{
    return w.m_frameLen >= 8 && w.m_span && w.m_re && w.m_im && w.m_power && w.m_restored &&
           w.m_stdPower && w.m_restPower && i >= 0 && i < w.m_frameCount;
}

// Frame i's standard power spectrum into m_power[0 ... N/2] and its
// restoration into m_restored, with bin 0 of the restoration cleared. The
// restoration starts from the same windowed spectrum as the standard analysis.
void analyseFrame(CWorkMemory& w, int i, double sensitivity)
{
    const int N = w.m_frameLen;
    const double* const frame = w.m_span.get() + static_cast<std::size_t>(i) * w.m_shift;
    if (windowedSpectrum(frame, N, w.m_re.get(), w.m_im.get(), w.m_power.get())) {
        restoreFromSpectrum(frame, w.m_re.get(), w.m_im.get(), w.m_power.get(), N, w.m_subbandLen,
                            w.m_bandHigh, w.m_bandLow, w.m_restored.get(), sensitivity);
    } else {
        // Without transform tables (memory exhausted) the frame shows nothing.
        std::fill(w.m_power.get(), w.m_power.get() + N / 2 + 1, 0.0);
        std::fill(w.m_restored.get(), w.m_restored.get() + N, 0.0);
    }
    w.m_restored[0] = 0;
}

double* row(const std::unique_ptr<double[]>& matrix, int i, int half)
{
    return matrix.get() + static_cast<std::size_t>(i) * half;
}

} // namespace

void analyzeFirstFrame(CWorkMemory& w, double sensitivity)
{
    if (!frameReady(w, 0) || !w.m_firstStdDb || !w.m_firstRestDb)
        return;
    const int half = w.m_frameLen / 2;
    analyseFrame(w, 0, sensitivity);
    double* const stdRow = row(w.m_stdPower, 0, half);
    double* const restRow = row(w.m_restPower, 0, half);
    std::copy(w.m_power.get(), w.m_power.get() + half, stdRow);
    std::copy(w.m_restored.get(), w.m_restored.get() + half, restRow);
    toDecibelPair(stdRow, w.m_firstStdDb.get(), restRow, w.m_firstRestDb.get(), half);
    // The row now holds normalised values, not what a run stores.
    if (!w.m_rowExtremes.empty())
        w.m_rowExtremes[0].known = false;
}

void computeVoiceprintFrame(CWorkMemory& w, int i, double sensitivity)
{
    if (!frameReady(w, i))
        return;
    const int half = w.m_frameLen / 2;
    analyseFrame(w, i, sensitivity);
    w.m_power[0] = 0;
    double* const stdRow = row(w.m_stdPower, i, half);
    double* const restRow = row(w.m_restPower, i, half);
    std::copy(w.m_power.get(), w.m_power.get() + half, stdRow);
    std::copy(w.m_restored.get(), w.m_restored.get() + half, restRow);
    // Noted while the rows are still in the cache.
    if (static_cast<std::size_t>(i) < w.m_rowExtremes.size())
        w.m_rowExtremes[i] = {powerExtremes(stdRow, restRow, half), true};
}

void finishVoiceprint(CWorkMemory& w)
{
    const int rows = w.m_frameCount, cols = w.m_frameLen / 2;
    const bool allKnown = rows > 0 && w.m_rowExtremes.size() == static_cast<std::size_t>(rows) &&
                          std::all_of(w.m_rowExtremes.begin(), w.m_rowExtremes.end(),
                                      [](const CWorkMemory::RowExtremes& r) { return r.known; });
    if (!allKnown) {
        toAlignedDecibels(w.m_stdPower.get(), w.m_stdDb.get(), w.m_restPower.get(), w.m_restDb.get(),
                          rows, cols);
        return;
    }
    PowerExtremes whole;
    for (const CWorkMemory::RowExtremes& r : w.m_rowExtremes)
        whole = merged(whole, r.extremes);
    toAlignedDecibels(w.m_stdPower.get(), w.m_stdDb.get(), w.m_restPower.get(), w.m_restDb.get(), rows,
                      cols, whole);
}
