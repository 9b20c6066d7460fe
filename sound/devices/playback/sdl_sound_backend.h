#ifndef KOEVRA_SOUND_SDL_SOUND_BACKEND_H
#define KOEVRA_SOUND_SDL_SOUND_BACKEND_H

#include "playback/sound_output.h"

#include <wx/sound.h>

#include <atomic>

// Plays the toolkit's sounds through SDL's audio output. The toolkit's own
// Unix backend knows only the old /dev/dsp interface, which current systems
// lack; through SDL the sound reaches whatever the desktop uses.
//
// A sound plays on SDL's audio thread from a device opened in its own rate,
// sample width and channel count (SoundOutput: reopened when these change,
// closed when idle). Play returns at once unless synchronous play is asked
// for. Looping is not offered: a looped sound plays once. A sound output that
// goes away while a sound plays is reported in the log.
class SdlSoundBackend : public wxSoundBackend
{
public:
    SdlSoundBackend();

    wxString GetName() const override;
    int GetPriority() const override;
    bool IsAvailable() const override;
    bool HasNativeAsyncPlayback() const override { return true; }
    bool Play(wxSoundData* data, unsigned flags, volatile wxSoundPlaybackStatus* status) override;
    void Stop() override;
    bool IsPlaying() const override;

private:
    bool StopRequested(volatile wxSoundPlaybackStatus* status) const;
    void WaitUntilPlayed(volatile wxSoundPlaybackStatus* status) const;

    // The toolkit asks for availability through a const member.
    mutable SoundOutput m_output;
    std::atomic<bool> m_stopRequested{false};
};

#endif
