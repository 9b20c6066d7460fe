// Feeds arbitrary bytes to the reader as a file: the program's own WAV
// reader and libsndfile's decoders behind it, the first part and a later one.

#include "wav_para.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Touches every stored sample, so a wrong count shows as a bad access.
void TouchEverySample(const CWavPara& sound)
{
    long long sum = 0;
    for (int i = 0; i < sound.m_numSamples; ++i)
        sum += sound.m_samples[i] + static_cast<long long>(sound.m_dblSamples[i]);
    if (sum == 1)
        std::fputc(0, stderr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An anonymous temporary file, opened again by the reader through its
    // descriptor's path, so no file is left behind.
    const std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    if (!file || std::fwrite(data, 1, size, file.get()) != size || std::fflush(file.get()) != 0)
        return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fileno(file.get()));
    CWavPara sound;
    if (sound.ReadWave(path.c_str()) != WAVE_OK)
        return 0;
    TouchEverySample(sound);
    // A later part, from a seek into the middle of the file.
    if (sound.m_framesInFile > 1) {
        CWavPara part;
        if (part.ReadWave(path.c_str(), sound.m_framesInFile / 2) == WAVE_OK)
            TouchEverySample(part);
    }
    return 0;
}
