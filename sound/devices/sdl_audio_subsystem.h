#ifndef KOEVRA_SOUND_SDL_AUDIO_SUBSYSTEM_H
#define KOEVRA_SOUND_SDL_AUDIO_SUBSYSTEM_H

// One reference on SDL's audio subsystem. SDL counts the initialisations of
// each subsystem, so playback and capture each hold their own reference and
// the subsystem shuts down only when the last holder goes away. A failed
// initialisation holds nothing and releases nothing. References may be taken
// and given back on any thread.
class SdlAudioSubsystem
{
public:
    SdlAudioSubsystem();
    ~SdlAudioSubsystem();
    SdlAudioSubsystem(const SdlAudioSubsystem&) = delete;
    SdlAudioSubsystem& operator=(const SdlAudioSubsystem&) = delete;

    bool IsOk() const { return m_ok; }

private:
    const bool m_ok;
};

// True when SDL's audio goes to the PulseAudio server first: no driver is
// named (the program then prefers that one), or the first one named is it.
bool SoundServerComesFirst();

#endif
