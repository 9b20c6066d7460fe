// Feeds arbitrary bytes to the reader as a file: the program's own WAV
// reader and libsndfile's decoders behind it, the first part and a later one.

#include "input_file.h"
#include "wav_para.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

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
    const InputFile file(data, size);
    if (!file.written())
        return 0;
    CWavPara sound;
    if (sound.ReadWave(file.path()) != WAVE_OK)
        return 0;
    TouchEverySample(sound);
    // A later part, from a seek into the middle of the file.
    if (sound.m_framesInFile > 1) {
        CWavPara part;
        if (part.ReadWave(file.path(), sound.m_framesInFile / 2) == WAVE_OK)
            TouchEverySample(part);
    }
    return 0;
}
