/*
 * Registers PNG support, whose handler wxImage then owns, and installs the sound backend.
 */
#include "toolkit_setup.h"

#include <wx/image.h>

#include "sound_backend.h"

void SetUpToolkit()
{
    wxImage::AddHandler(new wxPNGHandler);
    InstallSoundBackend();
}
