#ifndef KOEVRA_SOUND_SDL_SOUND_BACKEND_H
#define KOEVRA_SOUND_SDL_SOUND_BACKEND_H

#include "sdl_audio_subsystem.h"

#include <wx/sound.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// Plays the toolkit's sounds through SDL's audio output. The toolkit's own
// Unix backend knows only the old /dev/dsp interface, which current systems
// lack; through SDL the sound reaches whatever the desktop uses.
//
// A sound is queued on an output device opened in its own rate, sample width
// and channel count (reopened when these change) and plays on SDL's audio
// thread. Play returns at once unless synchronous play is asked for. Looping
// is not offered: a looped sound plays once.
class SdlSoundBackend : public wxSoundBackend
{
public:
    SdlSoundBackend() = default;
    ~SdlSoundBackend() override;

    wxString GetName() const override;
    int GetPriority() const override;
    bool IsAvailable() const override;
    bool HasNativeAsyncPlayback() const override { return true; }
    bool Play(wxSoundData* data, unsigned flags, volatile wxSoundPlaybackStatus* status) override;
    void Stop() override;
    bool IsPlaying() const override;

    // The output device's settings for one sound.
    struct OutputSpec
    {
        int rate = 0;
        std::uint16_t format = 0;
        int channels = 0;
    };

private:
    bool EnsureAudio() const;
    bool OpenFor(const OutputSpec& spec);
    void CloseDevice();
    bool StopRequested(volatile wxSoundPlaybackStatus* status) const;
    void WaitUntilPlayed(volatile wxSoundPlaybackStatus* status) const;

    mutable std::mutex m_mutex;
    // Started on first use; a failed start is retried at the next use.
    mutable std::unique_ptr<SdlAudioSubsystem> m_audio;
    std::uint32_t m_device = 0;
    OutputSpec m_spec;
    std::atomic<bool> m_stopRequested{false};
};

#endif
