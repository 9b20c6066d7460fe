#ifndef KOEVRA_DISPLAY_CANVAS_DC_H
#define KOEVRA_DISPLAY_CANVAS_DC_H

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

// A memory device context on a panel's bitmap that draws whole pixels. Where
// the toolkit draws through an anti-aliasing graphics context (GTK 3), lines
// would otherwise bleed into grey neighbours and corners, and the pictures are
// meant to be exact to the pixel.
class CanvasDC : public wxMemoryDC
{
public:
    explicit CanvasDC(wxBitmap& bitmap);
};

#endif
