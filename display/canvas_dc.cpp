/*
 * Turns off anti-aliasing where a graphics context backs the drawing.
 */
#include "canvas_dc.h"

#include <wx/graphics.h>

CanvasDC::CanvasDC(wxBitmap& bitmap) : wxMemoryDC(bitmap)
{
    if (wxGraphicsContext* gc = GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
}
