/*
 * Sets count and rate before allocating, since AllocSampleBuffers takes no arguments; a failed
 * allocation returns false before any sample is written.
 */
#include "load_into.h"

#include "wav_para.h"
#include "work_memory.h"

namespace signals {

bool loadInto(const std::vector<double>& samples, int rate, CWavPara& sound, CWorkMemory& work)
{
    sound.m_numSamples = static_cast<int>(samples.size());
    sound.m_sampleRate = rate;
    if (!sound.AllocSampleBuffers())
        return false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Drops the fraction, 1.9 becoming 1; values must fit 16 bits.
        sound.m_samples[i] = static_cast<short>(samples[i]);
        sound.m_dblSamples[i] = samples[i];
    }
    return work.setAnalysisSpan(sound, 0, sound.m_numSamples);
}

} // namespace signals
