#include "sdl_audio_subsystem.h"

#include <SDL.h>

SdlAudioSubsystem::SdlAudioSubsystem()
    : m_ok(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
{
}

SdlAudioSubsystem::~SdlAudioSubsystem()
{
    if (m_ok)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
