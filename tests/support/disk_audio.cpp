/*
 * Sets the environment variables that SDL's disk audio driver reads, so call these before the
 * audio is opened.
 */
#include "disk_audio.h"

#include <cstdlib>

namespace koevra_test {

void UseDiskAudio(Pace pace)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // Real time removes any delay set earlier, leaving SDL's own pacing.
    if (pace == Pace::Instant)
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    else if (pace == Pace::Fast)
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    else
        unsetenv("SDL_DISKAUDIODELAY");
}

void PlayInto(const std::string& path)
{
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
}

void CaptureFrom(const std::string& path)
{
    setenv("SDL_DISKAUDIOFILEIN", path.c_str(), 1);
}

} // namespace koevra_test
