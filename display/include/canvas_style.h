#ifndef KOEVRA_DISPLAY_CANVAS_STYLE_H
#define KOEVRA_DISPLAY_CANVAS_STYLE_H

#include <wx/colour.h>
#include <wx/pen.h>
#include <wx/string.h>

class wxDC;

// The colours and the one font of everything the panels write and draw.

// A colour of the toolkit's own colour database. Constructing wxColour from a
// name asks the platform first, and GTK knows several of the names with other
// values (its CORAL, for one, is not the database's 255, 127, 0).
wxColour NamedColour(const char* name);

// A solid pen of a named colour.
wxPen NamedPen(const char* name, int width);

// The 1-pixel pen of a plot's frame, its axis lines and their ticks: square
// at its ends and corners, so every line covers whole logical pixels at every
// scale. Round ends, the toolkit's own, leave out the corner device pixels of
// a pen several device pixels wide.
wxPen FramePen(const wxColour& colour);

// Prepares the context for text: the 8-point default font in the named
// colour, on a transparent background.
void UseLabelStyle(wxDC& dc, const char* colourName);

// How many columns the text covers, from where it is drawn to the last
// column its letters colour, in the context's font; on a scaled context a
// logical column counts when its letters colour any of its device pixels. A
// letter may reach past the advance width the toolkit reports, so the text
// is drawn once to see.
int InkWidth(const wxDC& dc, const wxString& text);

// Draws the letters of the panels' labels once, off screen, at the given
// scale: loading the font and shaping its letters the first time costs more
// than a whole picture, and would otherwise fall on the first voiceprint.
void PreloadLabelFont(double scale);

#endif
