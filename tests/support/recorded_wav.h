#ifndef KOEVRA_TESTS_SUPPORT_RECORDED_WAV_H
#define KOEVRA_TESTS_SUPPORT_RECORDED_WAV_H

// A WAV file the program recorded, read back with its header checked.

#include "wav_bytes.h"

#include <cstdint>
#include <string>

namespace koevra_test {

// The sound data of the 16-bit PCM WAV file at the path, after checking that
// its header describes exactly them at the rate and channel count given and
// that they are whole frames; none when the file is too short for a header.
// Failed checks fail the running test.
Bytes RecordedWavData(const std::string& path, std::uint32_t rate, std::uint16_t channels);

} // namespace koevra_test

#endif
