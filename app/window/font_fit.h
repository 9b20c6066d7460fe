#ifndef KOEVRA_APP_FONT_FIT_H
#define KOEVRA_APP_FONT_FIT_H

#include <wx/gdicmn.h>

class wxWindow;

// A control's minimum size for the desktop's font. The window's sizes were
// chosen for the toolkit's default font; with a larger one a control grows
// taller in proportion to its text's line height, and never narrower than
// its text needs, so no label, choice or log line is cut. At the default
// font the designed size stays exactly as it is (a height of -1 stays the
// toolkit's own).
wxSize FitToFont(const wxWindow& control, wxSize designed);

#endif
