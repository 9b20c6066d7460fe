#ifndef KOEVRA_ANALYSIS_BIN_OF_H
#define KOEVRA_ANALYSIS_BIN_OF_H

// The bin that holds a frequency on a scale of hzPerBin hertz per bin:
// hz / hzPerBin truncated toward zero, kept within int so the conversion is
// always defined. A scale without width (a sound without a sampling rate, a
// frame without bins) has no bins to speak of and answers 0.
int binOf(double hz, double hzPerBin);

#endif
