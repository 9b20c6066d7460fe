#ifndef KOEVRA_TESTS_ANALYSIS_LOAD_INTO_H
#define KOEVRA_TESTS_ANALYSIS_LOAD_INTO_H

#include <vector>

class CWavPara;
class CWorkMemory;

namespace signals {

// Puts samples into a sound (16-bit and double copies) and sets up the work
// memory over all of them; false when the span could not be set up.
bool loadInto(const std::vector<double>& samples, int rate, CWavPara& sound, CWorkMemory& work);

} // namespace signals

#endif
