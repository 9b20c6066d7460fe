/*
 * Decodes the embedded PNGs from memory into one icon bundle; wxWidgets' PNG image handler must be
 * registered before the call.
 */
#include "window/window_icon.h"

#include <wx/image.h>
#include <wx/mstream.h>

wxIconBundle KoevraIcons()
{
    wxIconBundle icons;
    for (std::size_t i = 0; i < kWindowIconPngsCount; ++i) {
        wxMemoryInputStream png(kWindowIconPngs[i].bytes, kWindowIconPngs[i].size);
        const wxImage image(png, wxBITMAP_TYPE_PNG);
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        icons.AddIcon(icon);
    }
    return icons;
}
