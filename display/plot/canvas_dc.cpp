/*
 * Sets up drawing contexts without antialiasing and shifts strokes by half a logical pixel while a
 * PixelStrokes lives, then puts the earlier transform back.
 */
#include "plot/canvas_dc.h"

#include <wx/graphics.h>

#include "canvas_style.h"

CanvasDC::CanvasDC(wxBitmap& bitmap) : wxMemoryDC(bitmap)
{
    if (wxGraphicsContext* gc = GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

PixelStrokes::PixelStrokes(wxDC& dc)
    : m_dc(dc), m_before(dc.GetTransformMatrix()),
      m_moved(dc.GetContentScaleFactor() != 1 && dc.CanUseTransformMatrix())
{
    if (!m_moved)
        return;
    wxAffineMatrix2D moved = m_before;
    moved.Translate(0.5, 0.5);
    m_dc.SetTransformMatrix(moved);
}

PixelStrokes::~PixelStrokes()
{
    if (m_moved)
        m_dc.SetTransformMatrix(m_before);
}

// Building m_strokes through Prepared clears the bitmap before the shift takes effect. As a member
// it is destroyed before the base context, which its destructor still needs.
PlotDC::PlotDC(wxBitmap& bitmap, const wxRect& plot, const wxBrush& fill, Margin margin)
    : CanvasDC(bitmap), m_hasArea(plot.width > 0 && plot.height > 0),
      m_strokes(Prepared(*this, margin))
{
    SetPen(FramePen(*wxBLACK));
    SetBrush(fill);
    if (m_hasArea)
        DrawRectangle(plot);
}

wxDC& PlotDC::Prepared(wxDC& dc, Margin margin)
{
    dc.SetBackground(*wxWHITE_BRUSH);
    if (margin == Margin::Cleared)
        dc.Clear();
    return dc;
}
