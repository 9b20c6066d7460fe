#ifndef KOEVRA_TESTS_ANALYSIS_TEST_SIGNALS_H
#define KOEVRA_TESTS_ANALYSIS_TEST_SIGNALS_H

#include <vector>

class CWavPara;
class CWorkMemory;

namespace signals {

// Samples as raw 16-bit values held in double: voiced stretches (harmonics of
// a gliding fundamental, falling with the harmonic number, plus noise), a
// silent stretch of exact zeros, a nearly silent stretch of +-1 noise, and a
// single click.
std::vector<double> speechLike(int count, int rate, unsigned seed);

// A stationary harmonic tone: harmonics 1 ... count of f0 with the given
// amplitudes (first entry: the fundamental), plus a little noise.
std::vector<double> harmonicTone(int count, int rate, double f0, const std::vector<double>& amps,
                                 unsigned seed);

// Puts samples into a sound (16-bit and double copies) and sets up the work
// memory over all of them; false when the span could not be set up.
bool loadInto(const std::vector<double>& samples, int rate, CWavPara& sound, CWorkMemory& work);

} // namespace signals

#endif
