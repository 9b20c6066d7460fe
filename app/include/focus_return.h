#ifndef KOEVRA_APP_FOCUS_RETURN_H
#define KOEVRA_APP_FOCUS_RETURN_H

#include <wx/window.h>
#include <wx/weakref.h>

// Where the keyboard focus goes back to when a command that took the
// controls away gives them back. A disabled control loses the focus and the
// toolkit gives it to none of the others, and the window's keys reach the
// window only through a focused control: without this, the keys would do
// nothing after a recording or a voiceprint run until the user clicked.
class FocusReturn
{
public:
    // Remembers the control of the window that has the focus, or, when none
    // has it, the control the command belongs to.
    void Remember(const wxWindow& window, wxWindow& commandControl);
    // Gives the focus back to the remembered control while it can take it,
    // otherwise to the command's control.
    void Restore();

private:
    wxWeakRef<wxWindow> m_focused;
    wxWeakRef<wxWindow> m_commandControl;
};

#endif
