/*
 * Remembers which control had the focus and later gives it back, or falls back to the command's
 * control when the first cannot take it. Restore forgets both, so each Remember serves one
 * Restore.
 */
#include "focus_return.h"

namespace {

bool CanTakeFocus(const wxWindow* control)
{
    return control && control->IsShownOnScreen() && control->IsEnabled() && control->CanAcceptFocus();
}

bool IsInside(const wxWindow* control, const wxWindow& window)
{
    for (; control; control = control->GetParent())
        if (control == &window)
            return true;
    return false;
}

} // namespace

void FocusReturn::Remember(const wxWindow& window, wxWindow& commandControl)
{
    wxWindow* const focused = wxWindow::FindFocus();
    // Focus on the window itself, or outside it, counts as none.
    m_focused = IsInside(focused, window) && focused != &window ? focused : nullptr;
    m_commandControl = &commandControl;
}

void FocusReturn::Restore()
{
    if (CanTakeFocus(m_focused.get()))
        m_focused->SetFocus();
    else if (CanTakeFocus(m_commandControl.get()))
        m_commandControl->SetFocus();
    m_focused = nullptr;
    m_commandControl = nullptr;
}
