#include "playback/sdl_sound_backend.h"
#include "sound_backend.h"

namespace
{

// The toolkit keeps its backend in a class-wide member that only its own
// subclasses may set.
class SoundBackendSlot : public wxSound
{
public:
    static void Install(wxSoundBackend* backend)
    {
        UnloadBackend();
        ms_backend = backend;
    }
};

} // namespace

void InstallSoundBackend()
{
    // The toolkit owns the backend from here on and deletes it at exit.
    SoundBackendSlot::Install(new SdlSoundBackend);
}
