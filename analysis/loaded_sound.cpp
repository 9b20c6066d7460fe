/*
 * Prepares a sound and its work memory step by step, undoing nothing when a step fails.
 */
#include "loaded_sound.h"

#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"

SoundSetUp setUpLoadedSound(CWavPara& sound, CWorkMemory& work)
{
    // Set before either check, so both fields stay changed even after NoSpan.
    sound.m_analysisOffset = 0;
    sound.m_sensitivity = kLoadedSensitivity;
    if (!work.setAnalysisSpan(sound, 0, sound.m_numSamples))
        return SoundSetUp::NoSpan;
    if (sound.SetRange(kDefaultFreqLow, kDefaultFreqHigh, kDefaultPowerLow, kDefaultPowerHigh) !=
        RANGE_OK)
        return SoundSetUp::BoundsRefused;
    analyzeFirstFrame(work, sound.m_sensitivity);
    return SoundSetUp::Ready;
}
