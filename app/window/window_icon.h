#ifndef KOEVRA_APP_WINDOW_ICON_H
#define KOEVRA_APP_WINDOW_ICON_H

#include <cstddef>

#include <wx/iconbndl.h>

// One picture of the icon as the build drew it from app/window/icons/koevra.svg.
struct EmbeddedPng
{
    const unsigned char* bytes;
    std::size_t size;
};

// Every size the build drew, smallest first (made by the build).
extern const EmbeddedPng kWindowIconPngs[];
extern const std::size_t kWindowIconPngsCount;

// Koevra's icon in every size the build drew, for the window's title bar and
// the desktop's task switcher; the same pictures as the installed icons.
wxIconBundle KoevraIcons();

#endif
