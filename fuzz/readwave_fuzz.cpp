// Feeds arbitrary bytes to the WAV reader as a file.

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
    const int result = sound.ReadWave(path.c_str());
    if (result == WAVE_OK && sound.m_numSamples > 0) {
        // Touch every stored sample so a wrong count shows as a bad access.
        long long sum = 0;
        for (int i = 0; i < sound.m_numSamples; ++i)
            sum += sound.m_samples[i] + static_cast<long long>(sound.m_dblSamples[i]);
        if (sum == 1)
            std::fputc(0, stderr);
    }
    return 0;
}
