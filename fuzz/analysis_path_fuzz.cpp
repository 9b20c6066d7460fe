// Feeds arbitrary bytes as a sound file through the whole path a loaded sound
// takes in the program: the reader, the set-up of a loaded sound (span,
// sensitivity, bounds, first frame), the voiceprint run on two threads with
// its levels, and the pitch tracks counted on either matrix.

#include "input_file.h"
#include "loaded_sound.h"
#include "pitch.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// Two threads, as a run on any machine of more than one core takes: the
// frames are handed out between them and the levels shared.
constexpr int kRunThreads = 2;

// Every value of a track is read, so a wrong frame count shows as a bad access.
void touch(const double* track, int count)
{
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += track[i];
    if (sum == 1.5)
        std::fputc(0, stderr);
}

void analyse(CWavPara& sound)
{
    CWorkMemory work;
    if (setUpLoadedSound(sound, work) != SoundSetUp::Ready)
        return;
    runVoiceprint(work, sound.m_sensitivity, kRunThreads, {});
    for (const HarmonicLevels countOn : {HarmonicLevels::Standard, HarmonicLevels::Restored}) {
        computePitchTracks(work, sound.m_sampleRate, countOn);
        for (const double* track : {work.m_pitchHz.get(), work.m_pitchLevel.get(),
                                    work.m_framePower.get(), work.m_harmonicPower.get()})
            touch(track, work.m_frameCount);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const InputFile file(data, size);
    if (!file.written())
        return 0;
    CWavPara sound;
    if (sound.ReadWave(file.path(), 0) == WAVE_OK)
        analyse(sound);
    return 0;
}
