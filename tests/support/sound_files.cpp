/*
 * Turns a vector of interleaved samples into a sound file through libsndfile. Both overloads pass
 * their samples to one template, along with the libsndfile call for that sample type, and the
 * template opens the file, feeds it block by block and closes it on return.
 */
#include "sound_files.h"

#include <algorithm>
#include <memory>

#include <sndfile.h>

namespace koevra_test {

namespace {

struct Closer
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Written a block at a time: libsndfile's Vorbis encoder does not take a
// long sound in one call.
template <typename Sample, typename Write>
bool WriteBlocks(const std::string& path, int format, int rate, int channels,
                 const std::vector<Sample>& interleaved, Write write)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    const std::unique_ptr<SNDFILE, Closer> file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file)
        return false;
    constexpr sf_count_t kBlock = 4096;
    // Counts whole frames, so 7 samples in 2 channels make 3 frames and the odd sample is not
    // written.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    for (sf_count_t at = 0; at < frames; at += kBlock) {
        const sf_count_t n = std::min(kBlock, frames - at);
        // Counts are in frames but the pointer moves in samples, hence the factor; 10000 frames go
        // out as 4096, 4096 and 1808.
        if (write(file.get(), interleaved.data() + at * channels, n) != n)
            return false;
    }
    return true;
}

} // namespace

bool WriteSoundFile(const std::string& path, int format, int rate, int channels,
                    const std::vector<std::int32_t>& interleaved)
{
    return WriteBlocks(path, format, rate, channels, interleaved, sf_writef_int);
}

bool WriteSoundFile(const std::string& path, int format, int rate, int channels,
                    const std::vector<double>& interleaved)
{
    return WriteBlocks(path, format, rate, channels, interleaved, sf_writef_double);
}

} // namespace koevra_test
