#ifndef KOEVRA_DISPLAY_CANVAS_DC_H
#define KOEVRA_DISPLAY_CANVAS_DC_H

#include <wx/affinematrix2d.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>

// A memory device context on a panel's bitmap that draws whole pixels. Where
// the toolkit draws through an anti-aliasing graphics context (GTK 3), lines
// would otherwise bleed into grey neighbours and corners, and the pictures are
// meant to be exact to the pixel.
class CanvasDC : public wxMemoryDC
{
public:
    explicit CanvasDC(wxBitmap& bitmap);
};

// Puts the strokes drawn while it lives on the pixels their coordinates name.
// On a bitmap of scale 1 the toolkit moves a 1-pixel line half a pixel onto
// the pixel it names; on a scaled one it moves only pens of an odd width in
// device pixels, so a 1-pixel line at x, 2 device pixels wide at scale 2,
// would cover half of x - 1 and half of x. This moves lines and outlines half
// a logical pixel right and down, which at every scale puts them where scale
// 1 puts them, in device pixels. Fills, points and text already stand on
// whole pixels and are drawn outside it. At scale 1 it does nothing.
class PixelStrokes
{
public:
    explicit PixelStrokes(wxDC& dc);
    ~PixelStrokes();
    PixelStrokes(const PixelStrokes&) = delete;
    PixelStrokes& operator=(const PixelStrokes&) = delete;

private:
    wxDC& m_dc;
    const wxAffineMatrix2D m_before;
    const bool m_moved;
};

// The context in which a plot is drawn: the bitmap's background white, the
// plot area framed in black and filled with `fill` where it has width and
// height, and the strokes drawn while it lives on whole pixels. A plot that
// covers its whole panel clears the bitmap first; one laid over what the
// panel shows keeps the pixels outside the plot area as they were.
class PlotDC : public CanvasDC
{
public:
    enum class Margin { Cleared, Kept };

    PlotDC(wxBitmap& bitmap, const wxRect& plot, const wxBrush& fill, Margin margin);

    // The plot area has room for anything.
    bool HasArea() const { return m_hasArea; }

private:
    // The context with its background set, and cleared where `margin` says.
    static wxDC& Prepared(wxDC& dc, Margin margin);

    const bool m_hasArea;
    const PixelStrokes m_strokes;
};

#endif
