#ifndef KOEVRA_ANALYSIS_LOADED_SOUND_H
#define KOEVRA_ANALYSIS_LOADED_SOUND_H

class CWavPara;
class CWorkMemory;

// How the set-up of a freshly read sound ended.
enum class SoundSetUp
{
    Ready,
    // No span of enough frames fits the sound, or its memory ran out; the
    // analysis has logged which.
    NoSpan,
    // The sound's rate leaves no frequency range for the display bounds.
    BoundsRefused,
};

// Sets a sound just read up as a loaded sound is shown: the whole sound as
// the analysis span from offset 0, kLoadedSensitivity (wav_para.h), the
// default display bounds and the spectra of the span's first frame, in that
// order. The work memory holds the span from then on. Whatever step fails
// ends the set-up there.
SoundSetUp setUpLoadedSound(CWavPara& sound, CWorkMemory& work);

#endif
