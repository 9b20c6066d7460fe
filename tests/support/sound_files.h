#ifndef KOEVRA_TESTS_SUPPORT_SOUND_FILES_H
#define KOEVRA_TESTS_SUPPORT_SOUND_FILES_H

// Sound files of every format the program reads, written at test time with
// libsndfile, so that no binary file needs to be kept for them.

#include <cstdint>
#include <string>
#include <vector>

namespace koevra_test {

// Writes interleaved samples, each a 32-bit integer with the sample's bits at
// the top (as libsndfile counts them), in a libsndfile format (container |
// code); false when libsndfile cannot write it.
bool WriteSoundFile(const std::string& path, int format, int rate, int channels,
                    const std::vector<std::int32_t>& interleaved);
// The same for floating-point samples, full scale ±1.0.
bool WriteSoundFile(const std::string& path, int format, int rate, int channels,
                    const std::vector<double>& interleaved);

// Every channel but the first given its own sound, so a reader that takes
// another channel shows: channel c of frame i is first[i] scaled by -(c + 1)/8.
template <typename Sample>
std::vector<Sample> WithOtherChannels(const std::vector<Sample>& first, int channels)
{
    std::vector<Sample> out;
    out.reserve(first.size() * static_cast<std::size_t>(channels));
    for (const Sample s : first) {
        out.push_back(s);
        for (int c = 1; c < channels; ++c)
            out.push_back(static_cast<Sample>(s / -8 * (c + 1)));
    }
    return out;
}

} // namespace koevra_test

#endif
