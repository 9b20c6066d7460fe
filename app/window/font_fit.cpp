#include "window/font_fit.h"

#include <algorithm>

#include <wx/window.h>

namespace {
// The line height of the toolkit's default font (10-point Sans at 96 dots
// per inch), for which the designed sizes were chosen.
constexpr int kDesignLineHeight = 17;
} // namespace

wxSize FitToFont(const wxWindow& control, wxSize designed)
{
    const int line = control.GetCharHeight();
    if (line <= kDesignLineHeight)
        return designed;
    const wxSize best = control.GetBestSize();
    designed.x = std::max(designed.x, best.x);
    if (designed.y > 0)
        designed.y = std::max((designed.y * line + kDesignLineHeight / 2) / kDesignLineHeight, best.y);
    return designed;
}
