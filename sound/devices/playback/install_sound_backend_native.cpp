#include "sound_backend.h"

// The toolkit's native sound output works on this platform.
void InstallSoundBackend()
{
}
