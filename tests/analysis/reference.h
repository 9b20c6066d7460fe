#ifndef KOEVRA_TESTS_ANALYSIS_REFERENCE_H
#define KOEVRA_TESTS_ANALYSIS_REFERENCE_H

// The analysis written the plain way: every step as the algorithm reads, no
// cached tables, no shortcuts. The engine's fast code is checked against it.
namespace ref {

int fftComplex(double* re, double* im, int n, int inverse);
void calcPowerPhase(const double* re, const double* im, double* power, double* phase, int n,
                    int& half);
void applyHammingWindow(double* v, int n);

void restoreWidebandPhase(const double* src, double* re, double* im, int N, int n, int bandHigh,
                          int bandLow, double* out, double x);
void toDecibelPair(double* stdPower, double* stdDb, double* rest, double* restDb, int count);
void alignRestoredLevels(const double* stdDb, double* restDb, int rows, int cols);

// Frame i of a voiceprint run: the standard and the restored power rows of
// N/2 bins each, bin 0 cleared.
void voiceprintFrame(const double* span, int i, int N, int shift, double x, double* stdRow,
                     double* restRow);

} // namespace ref

#endif
