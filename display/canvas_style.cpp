/*
 * Builds the panels' pens and label text style from colours in the toolkit's database.
 */
#include "canvas_style.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

wxColour NamedColour(const char* name)
{
    // A name the database lacks yields an invalid colour.
    return wxTheColourDatabase->Find(name);
}

wxPen NamedPen(const char* name, int width)
{
    return wxPen(NamedColour(name), width, wxPENSTYLE_SOLID);
}

void UseLabelStyle(wxDC& dc, const char* colourName)
{
    dc.SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_DEFAULT)));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(NamedColour(colourName));
}
