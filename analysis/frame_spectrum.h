#ifndef KOEVRA_ANALYSIS_FRAME_SPECTRUM_H
#define KOEVRA_ANALYSIS_FRAME_SPECTRUM_H

// The Hamming-windowed spectrum of one frame of N real samples (N a power of
// two, at least 8): X[k] in re[k], im[k] and its power in power[k] for
// k = 0 ... N/2, all three arrays with room for N/2 + 1 entries. The upper
// half of the spectrum is the mirror image and is not formed. Returns false,
// with nothing written, when the transform tables are unavailable.
bool windowedSpectrum(const double* frame, int N, double* re, double* im, double* power);

#endif
