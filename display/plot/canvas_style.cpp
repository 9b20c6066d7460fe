/*
 * Supplies named colours, pens and label text settings, and measures how far drawn text really
 * reaches. Names are looked up in the toolkit's colour database. InkWidth measures with the
 * context's current font, so for labels UseLabelStyle must run first.
 */
#include "canvas_style.h"

#include <cmath>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "plot/canvas_dc.h"

wxColour NamedColour(const char* name)
{
    return wxTheColourDatabase->Find(name);
}

wxPen NamedPen(const char* name, int width)
{
    return wxPen(NamedColour(name), width, wxPENSTYLE_SOLID);
}

wxPen FramePen(const wxColour& colour)
{
    wxPen pen(colour, 1, wxPENSTYLE_SOLID);
    // Projecting caps and mitred joins keep a frame's corners square.
    pen.SetCap(wxCAP_PROJECTING);
    pen.SetJoin(wxJOIN_MITER);
    return pen;
}

void UseLabelStyle(wxDC& dc, const char* colourName)
{
    dc.SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_DEFAULT)));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(NamedColour(colourName));
}

// Draws the text white on black in a scratch bitmap, then scans its columns from the right for the
// first ink.
int InkWidth(const wxDC& dc, const wxString& text)
{
    const wxSize extent = dc.GetTextExtent(text);
    if (extent.x <= 0 || extent.y <= 0)
        return 0;
    // Room for letters that reach past the advance width: a letter box
    // more than enough. The text is drawn at the context's scale, where its
    // letters have the shapes they will have.
    const double scale = dc.GetContentScaleFactor();
    wxBitmap scratch;
    scratch.CreateWithDIPSize(wxSize(extent.x + extent.y, extent.y), scale, 24);
    {
        // The block ends this context before the bitmap is read back.
        CanvasDC scratchDc(scratch);
        scratchDc.SetBackground(*wxBLACK_BRUSH);
        scratchDc.Clear();
        scratchDc.SetFont(dc.GetFont());
        scratchDc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        scratchDc.SetTextForeground(*wxWHITE);
        scratchDc.DrawText(text, 0, 0);
    }
    const wxImage image = scratch.ConvertToImage();
    const unsigned char* const rgb = image.GetData();
    for (int x = image.GetWidth() - 1; x >= 0; --x)
        for (int y = 0; y < image.GetHeight(); ++y) {
            const unsigned char* const p = rgb + 3 * (static_cast<long>(y) * image.GetWidth() + x);
            // Faint smoothed edges count too. At scale 2, x = 10 gives 11 / 2 = 5.5, rounded up to
            // 6.
            if (p[0] || p[1] || p[2])
                return static_cast<int>(std::ceil((x + 1) / scale));
        }
    return 0;
}

void PreloadLabelFont(double scale)
{
    wxBitmap scratch;
    if (!scratch.CreateWithDIPSize(wxSize(160, 20), scale, 24))
        return;
    CanvasDC dc(scratch);
    UseLabelStyle(dc, "WHITE");
    // The bitmap is dropped; what can last is the font the toolkit loaded.
    dc.DrawText("0123456789Hz", 0, 0);
}
