#include "sdl_audio_subsystem.h"

#include <SDL.h>

namespace
{

bool StartAudio()
{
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
    if (m_ok)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
