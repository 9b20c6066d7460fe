#include "sdl_audio_subsystem.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <string>

namespace
{

// SDL counts the starts of a subsystem without a lock of its own, and the
// sound output lets go of its reference on a thread of its own.
std::mutex& SubsystemMutex()
{
    static std::mutex mutex;
    return mutex;
}

// SDL's own PipeWire driver fills each cycle of the server's graph from a
// thread of normal priority, one quantum at a time, so on a busy machine it
// misses cycles and the sound has gaps, whatever its buffer. Through the
// server's PulseAudio service the stream keeps a whole device buffer in the
// server, which rides out far more of a busy machine's delays. Some SDL
// builds prefer their PipeWire driver wherever that service runs; a driver
// the user names still wins.
constexpr const char* kPreferredDriver = "pulseaudio";

bool InitAudio()
{
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

bool StartAudio()
{
    const std::lock_guard<std::mutex> lock(SubsystemMutex());
    // Starting audio also starts SDL's event handling, which by default takes
    // over SIGINT and SIGTERM to queue a quit event nobody here reads: the
    // program could then no longer be interrupted or terminated.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_GetHint(SDL_HINT_AUDIODRIVER) != nullptr)
        return InitAudio();
    // Where no PulseAudio server answers, SDL's own order of drivers.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, kPreferredDriver);
    const bool preferred = InitAudio();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return preferred || InitAudio();
}

} // namespace

bool SoundServerComesFirst()
{
    // Starting the audio names a driver for a moment.
    const std::lock_guard<std::mutex> lock(SubsystemMutex());
    const char* const named = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (named == nullptr)
        return true;
    // SDL tries the named drivers in order, matching names without regard
    // to case, and still takes this driver's old name.
    const std::string first(named, std::strcspn(named, ","));
    return SDL_strcasecmp(first.c_str(), kPreferredDriver) == 0 || SDL_strcasecmp(first.c_str(), "pulse") == 0;
}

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
