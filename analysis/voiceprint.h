#ifndef KOEVRA_ANALYSIS_VOICEPRINT_H
#define KOEVRA_ANALYSIS_VOICEPRINT_H

class CWorkMemory;

// The pieces of a voiceprint run on the work memory's span. Frame i starts at
// sample i * shift of the span; its rows in the power matrices hold bins
// 0 ... N/2 - 1. The work buffers m_re, m_im, m_power and m_restored hold
// intermediate values afterwards; m_phase is part of the work memory's layout
// but nothing here writes it (the restoration keeps each frame's phase in its
// own scratch). None of these may run while another restoration runs (that
// scratch is shared).

// Frame 0's standard and restored spectra: row 0 of both power matrices
// (bin 0 of the standard row kept), and their levels in m_firstStdDb and
// m_firstRestDb.
void analyzeFirstFrame(CWorkMemory& w, double sensitivity);

// Frame i of a run: Hamming-windowed power spectrum into row i of m_stdPower,
// restored power spectrum into row i of m_restPower, bin 0 of both set to 0,
// and the extremes of both rows noted in m_rowExtremes[i]. An index outside
// the frames does nothing.
void computeVoiceprintFrame(CWorkMemory& w, int i, double sensitivity);

// After every frame: both whole matrices to dB (m_stdDb, m_restDb), then each
// restored row aligned with its standard row. The power matrices keep the
// powers of the run. The extremes the conversion needs come from those
// computeVoiceprintFrame noted for each row (m_rowExtremes); when a row has
// none, from a pass over the matrices.
void finishVoiceprint(CWorkMemory& w);

#endif
