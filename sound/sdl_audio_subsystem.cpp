#include "sdl_audio_subsystem.h"

#include <SDL.h>

#include <mutex>

namespace
{

// SDL counts the starts of a subsystem without a lock of its own, and the
// sound output lets go of its reference on a thread of its own.
std::mutex& SubsystemMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool StartAudio()
{
    const std::lock_guard<std::mutex> lock(SubsystemMutex());
    // Starting audio also starts SDL's event handling, which by default takes
    // over SIGINT and SIGTERM to queue a quit event nobody here reads: the
    // program could then no longer be interrupted or terminated.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

} // namespace

SdlAudioSubsystem::SdlAudioSubsystem()
    : m_ok(StartAudio())
{
}

SdlAudioSubsystem::~SdlAudioSubsystem()
{
    if (!m_ok)
        return;
    const std::lock_guard<std::mutex> lock(SubsystemMutex());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
