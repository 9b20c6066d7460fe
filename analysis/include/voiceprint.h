#ifndef KOEVRA_ANALYSIS_VOICEPRINT_H
#define KOEVRA_ANALYSIS_VOICEPRINT_H

#include <functional>

class CWorkMemory;

// A voiceprint run on the work memory's span. Frame i starts at sample
// i * shift of the span; its rows in the power matrices hold bins
// 0 ... N/2 - 1. The route of a run:
//   1. computeVoiceprintFrames hands the frames out in order to as many
//      threads as it is given (on_threads.h), each with work arrays of its
//      own (re, im, power, restored: N doubles each).
//   2. On its thread, each frame's Hamming-windowed spectrum
//      (windowedSpectrum, frame_spectrum.h): one real-input transform
//      (fft/real_fft.h) of the frame times the window (hamming.h); its power
//      is the frame's standard row.
//   3. The restoration of the same spectrum (restoreFromSpectrum,
//      restoration.h): the magnitudes flattened, one inverse transform, and
//      one real-input transform for each sub-band signal, of which only the
//      power is kept and summed into the restored row.
//   4. The extremes of both rows, noted while they are in the cache
//      (power_extremes.h).
//   5. The levels (finishVoiceprint): the rows' extremes merged into those
//      of the whole matrices, then every row's levels and their alignment
//      (toAlignedDecibelRows, levels.h), rows again shared among threads.
//      runVoiceprint takes both on the same threads, which go from their
//      last frame straight on to the rows.
// Every transform executes the FftPlan of its length (fft/fft_plan.h, which
// also states the scaling of every transform); the loops over whole vectors
// are in simd/. spectral.h holds the plain steps that these must equal.

// The threads a run takes when not told otherwise: one per core the machine
// has, at least 1.
int voiceprintThreads();

// Frame 0's standard and restored spectra: row 0 of both power matrices
// (bin 0 of the standard row kept), and their levels in m_firstStdDb and
// m_firstRestDb. Works in the work memory's m_re, m_im, m_power and
// m_restored.
void analyzeFirstFrame(CWorkMemory& w, double sensitivity);

// Frame i of a run: Hamming-windowed power spectrum into row i of m_stdPower,
// restored power spectrum into row i of m_restPower, bin 0 of both set to 0,
// and the extremes of both rows noted in m_rowExtremes[i]. Works in the work
// memory's m_re, m_im, m_power and m_restored. An index outside the frames
// does nothing.
void computeVoiceprintFrame(CWorkMemory& w, int i, double sensitivity);

// What a run tells its caller while it works, and how the caller stops it.
// Both are called under one lock, so never two at once, from whichever of
// the run's threads is about to take a frame.
struct VoiceprintRunCalls
{
    // Before frame i is computed, for i = 0, 1, ... in order.
    std::function<void(int i)> starting;
    // Asked before each frame is taken; once true, no further frame starts,
    // and each thread ends when the frame it is computing is done.
    std::function<bool()> cancelled;
};

// Every frame of a run, as computeVoiceprintFrame computes it, on `threads`
// threads at once (the calling thread one of them), each with its own work
// arrays, so the results are the same to the bit on any number of threads.
// Returns once every thread has ended, with the number of frames computed:
// frames 0 ... that number - 1, the others untouched. The work memory's own
// m_re, m_im, m_power and m_restored are left as they were.
int computeVoiceprintFrames(CWorkMemory& w, double sensitivity, int threads,
                            const VoiceprintRunCalls& calls);

// A whole run: computeVoiceprintFrames and then, when every frame was
// computed and calls.cancelled (asked once more after the last frame) does
// not hold, the levels as finishVoiceprint converts them, on the same
// threads. Returns the number of frames computed; the dB matrices are left
// as they were unless that is every frame and the run was not cancelled.
int runVoiceprint(CWorkMemory& w, double sensitivity, int threads, const VoiceprintRunCalls& calls);

// After every frame: both whole matrices to dB (m_stdDb, m_restDb), then each
// restored row aligned with its standard row, the rows shared among `threads`
// threads. The power matrices keep the powers of the run. The extremes the
// conversion needs come from those computeVoiceprintFrame noted for each row
// (m_rowExtremes); when a row has none, from a pass over the matrices.
void finishVoiceprint(CWorkMemory& w, int threads = voiceprintThreads());

#endif
