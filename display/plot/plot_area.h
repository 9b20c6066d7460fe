#ifndef KOEVRA_DISPLAY_PLOT_AREA_H
#define KOEVRA_DISPLAY_PLOT_AREA_H

#include <wx/gdicmn.h>

// The plot of a panel `size` large: 2 pixels in from the left and top edges,
// 4 narrower and 4 lower than the panel, its frame on its outermost pixels.
// A panel that small has a plot without width or height.
inline wxRect PlotAreaOf(const wxSize& size)
{
    return wxRect(2, 2, size.x - 4, size.y - 4);
}

#endif
