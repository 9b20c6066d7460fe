#include "voiceprint.h"

#include "frame_spectrum.h"
#include "levels.h"
#include "on_threads.h"
#include "restoration.h"
#include "work_memory.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace {

bool frameReady(const CWorkMemory& w, int i)
{
    return w.m_frameLen >= 8 && w.m_span && w.m_re && w.m_im && w.m_power && w.m_restored &&
           w.m_stdPower && w.m_restPower && i >= 0 && i < w.m_frameCount;
}

// The work arrays of one frame's analysis, N doubles each: the frame's
// spectrum (re, im), its power and its restoration. The restoration turns re
// into the flattened signal and im into its band signals.
struct FrameArrays
{
    double* re;
    double* im;
    double* power;
    double* restored;
};

FrameArrays arraysOf(CWorkMemory& w)
{
    return {w.m_re.get(), w.m_im.get(), w.m_power.get(), w.m_restored.get()};
}

// The work arrays of every thread of a run, made once for the run in one
// block. Aligned as the transforms' own arrays are, so the inverse transform
// writes the flattened signal straight into re.
class ThreadArrays
{
public:
    bool allocate(int threads, int N)
    {
        m_N = static_cast<std::size_t>(N);
        m_block.reset(static_cast<double*>(::operator new[](
            sizeof(double) * m_N * 4 * static_cast<std::size_t>(threads), kAlignment,
            std::nothrow)));
        return m_block != nullptr;
    }

    FrameArrays of(int t) const
    {
        double* const base = m_block.get() + m_N * 4 * static_cast<std::size_t>(t);
        return {base, base + m_N, base + 2 * m_N, base + 3 * m_N};
    }

private:
    static constexpr std::align_val_t kAlignment{64};
    struct AlignedDelete
    {
        void operator()(double* p) const { ::operator delete[](p, kAlignment); }
    };
    std::unique_ptr<double[], AlignedDelete> m_block;
    std::size_t m_N = 0;
};

// Frame i's standard power spectrum into a.power[0 ... N/2] and its
// restoration into a.restored, with bin 0 of the restoration cleared. The
// restoration starts from the same windowed spectrum as the standard analysis.
void analyzeFrame(const CWorkMemory& w, int i, double sensitivity, const FrameArrays& a)
{
    const int N = w.m_frameLen;
    const double* const frame = w.m_span.get() + static_cast<std::size_t>(i) * w.m_shift;
    if (windowedSpectrum(frame, N, a.re, a.im, a.power)) {
        restoreFromSpectrum(frame, a.re, a.im, a.power, N, w.m_subbandLen, w.m_bandHigh,
                            w.m_bandLow, a.restored, sensitivity);
    } else {
        // Without transform tables (memory exhausted) the frame shows nothing.
        std::fill(a.power, a.power + N / 2 + 1, 0.0);
        std::fill(a.restored, a.restored + N, 0.0);
    }
    a.restored[0] = 0;
}

double* row(const std::unique_ptr<double[]>& matrix, int i, int half)
{
    return matrix.get() + static_cast<std::size_t>(i) * half;
}

// Frame i of a run in the given work arrays, stored into row i of both power
// matrices. Threads computing different frames write different rows and
// different entries of m_rowExtremes.
void computeFrame(CWorkMemory& w, int i, double sensitivity, const FrameArrays& a)
{
    const int half = w.m_frameLen / 2;
    analyzeFrame(w, i, sensitivity, a);
    a.power[0] = 0;
    double* const stdRow = row(w.m_stdPower, i, half);
    double* const restRow = row(w.m_restPower, i, half);
    std::copy(a.power, a.power + half, stdRow);
    std::copy(a.restored, a.restored + half, restRow);
    // Noted while the rows are still in the cache.
    if (static_cast<std::size_t>(i) < w.m_rowExtremes.size())
        w.m_rowExtremes[i] = {powerExtremes(stdRow, restRow, half), true};
}

// Hands the frames of a run out one at a time, in order, to whichever thread
// asks; the caller hears of each before it is computed, and may stop the
// handing out.
class FrameQueue
{
public:
    FrameQueue(int count, const VoiceprintRunCalls& calls) : m_count(count), m_calls(calls) {}

    // The next frame to compute, or -1 when there is none left or the run is
    // cancelled.
    int take()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopped || m_next >= m_count)
            return -1;
        if (m_calls.cancelled && m_calls.cancelled()) {
            m_stopped = true;
            return -1;
        }
        if (m_calls.starting)
            m_calls.starting(m_next);
        return m_next++;
    }

    int taken()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_next;
    }

    // Whether every frame was handed out and the run was not cancelled,
    // asked of the caller once, at the first call, so that every thread gets
    // the same answer. Only once no frame is left to take.
    bool completed()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_judged) {
            m_completed = !m_stopped && m_next == m_count;
            if (m_completed && m_calls.cancelled)
                m_completed = !m_calls.cancelled();
            m_judged = true;
        }
        return m_completed;
    }

private:
    std::mutex m_mutex;
    const int m_count;
    const VoiceprintRunCalls& m_calls;
    int m_next = 0;
    bool m_stopped = false;
    bool m_judged = false;
    bool m_completed = false;
};

// Rows a thread converts at a time: enough that taking them costs nothing
// beside converting them, few enough that the threads end close together.
constexpr int kRowsPerTake = 16;

bool levelsReady(const CWorkMemory& w)
{
    const long long count = static_cast<long long>(w.m_frameCount) * (w.m_frameLen / 2);
    return w.m_stdPower && w.m_stdDb && w.m_restPower && w.m_restDb && w.m_frameCount > 0 &&
           w.m_frameLen / 2 > 0 && count <= std::numeric_limits<int>::max();
}

// The scale of the whole matrices' levels, from the extremes each row's frame
// noted, or when a row has none, from a pass over the matrices.
LevelScale wholeScale(const CWorkMemory& w)
{
    const int values = w.m_frameCount * (w.m_frameLen / 2);
    const bool allKnown = w.m_rowExtremes.size() == static_cast<std::size_t>(w.m_frameCount) &&
                          std::all_of(w.m_rowExtremes.begin(), w.m_rowExtremes.end(),
                                      [](const CWorkMemory::RowExtremes& r) { return r.known; });
    PowerExtremes whole;
    if (allKnown) {
        for (const CWorkMemory::RowExtremes& r : w.m_rowExtremes)
            whole = merged(whole, r.extremes);
    } else {
        whole = powerExtremes(w.m_stdPower.get(), w.m_restPower.get(), values);
    }
    return levelScaleOf(whole, w.m_restPower.get(), values);
}

// Hands the rows of the level conversion out in blocks to whichever thread
// asks, and converts them.
class RowBlocks
{
public:
    explicit RowBlocks(int rows) : m_rows(rows) {}

    int threadsWorthStarting(int threads) const
    {
        return std::min(threads, (m_rows + kRowsPerTake - 1) / kRowsPerTake);
    }

    void convert(CWorkMemory& w, const LevelScale& scale)
    {
        const int cols = w.m_frameLen / 2;
        for (int first = m_next.fetch_add(kRowsPerTake); first < m_rows;
             first = m_next.fetch_add(kRowsPerTake)) {
            const int end = std::min(first + kRowsPerTake, m_rows);
            toAlignedDecibelRows(scale, w.m_stdPower.get(), w.m_stdDb.get(), w.m_restPower.get(),
                                 w.m_restDb.get(), cols, first, end);
        }
    }

private:
    const int m_rows;
    std::atomic<int> m_next{0};
};

// A run's frames on `threads` threads and, when `levels` is set and the run
// completes, its levels on the same threads: a thread that runs out of
// frames waits only for the others' last frames, each at most one frame's
// time away, and goes on to the rows.
int runOnThreads(CWorkMemory& w, double sensitivity, int threads, const VoiceprintRunCalls& calls,
                 bool levels)
{
    if (!frameReady(w, 0))
        return 0;
    threads = std::clamp(threads, 1, w.m_frameCount);
    ThreadArrays arrays;
    while (!arrays.allocate(threads, w.m_frameLen)) {
        if (threads == 1)
            return 0; // memory exhausted: no frame can be computed
        threads = 1;
    }
    levels = levels && levelsReady(w);
    FrameQueue queue(w.m_frameCount, calls);
    std::atomic<int> computed{0};
    RowBlocks rows(w.m_frameCount);
    // The threads are the run's own: each also makes its transform workspace
    // (fft/fft_plan.h) at its first frame, so that is made once a run per
    // thread, never per frame, and goes with the thread.
    onThreads(threads, [&](int t) {
        const FrameArrays a = arrays.of(t);
        for (int i = queue.take(); i >= 0; i = queue.take()) {
            computeFrame(w, i, sensitivity, a);
            computed.fetch_add(1, std::memory_order_release);
        }
        if (!levels)
            return;
        // No frame is handed out any more, so the count taken is final.
        const int taken = queue.taken();
        while (computed.load(std::memory_order_acquire) < taken)
            std::this_thread::yield();
        if (!queue.completed())
            return;
        // Each thread works the scale out for itself, so that none waits for
        // another: from the rows' extremes, every one of them noted in a run,
        // it is a matter of microseconds.
        rows.convert(w, wholeScale(w));
    });
    return queue.taken();
}

} // namespace

int voiceprintThreads()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void analyzeFirstFrame(CWorkMemory& w, double sensitivity)
{
    if (!frameReady(w, 0) || !w.m_firstStdDb || !w.m_firstRestDb)
        return;
    const int half = w.m_frameLen / 2;
    analyzeFrame(w, 0, sensitivity, arraysOf(w));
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
    if (frameReady(w, i))
        computeFrame(w, i, sensitivity, arraysOf(w));
}

int computeVoiceprintFrames(CWorkMemory& w, double sensitivity, int threads,
                            const VoiceprintRunCalls& calls)
{
    return runOnThreads(w, sensitivity, threads, calls, false);
}

int runVoiceprint(CWorkMemory& w, double sensitivity, int threads, const VoiceprintRunCalls& calls)
{
    return runOnThreads(w, sensitivity, threads, calls, true);
}

void finishVoiceprint(CWorkMemory& w, int threads)
{
    if (!levelsReady(w))
        return;
    const LevelScale scale = wholeScale(w);
    RowBlocks rows(w.m_frameCount);
    onThreads(rows.threadsWorthStarting(threads), [&](int) { rows.convert(w, scale); });
}
