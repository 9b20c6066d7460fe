// Keyboard shortcuts for the commands reached for most often. Each runs its
// button's command exactly as a click does, and only while the button would
// take the click: never during a recording or a voiceprint run.
#include "my_frame.h"

#include <wx/accel.h>
#include <wx/button.h>

#include "ids.h"

namespace {

struct KeyCommand
{
    int modifiers;
    int key;
    int id;
};

// Play takes Shift+Space, not Space: a focused button answers Space itself,
// and Space must keep pressing whichever button has the focus.
constexpr KeyCommand kKeyCommands[] = {
    {wxACCEL_CTRL, 'O', ID_READ},
    {wxACCEL_CTRL, 'Q', wxID_EXIT},
    {wxACCEL_NORMAL, WXK_ESCAPE, ID_STOP},
    {wxACCEL_SHIFT, WXK_SPACE, ID_PLAY},
};

} // namespace

void MyFrame::InstallKeyCommands()
{
    wxAcceleratorEntry entries[WXSIZEOF(kKeyCommands)];
    for (std::size_t i = 0; i < WXSIZEOF(kKeyCommands); ++i) {
        const KeyCommand& k = kKeyCommands[i];
        entries[i].Set(k.modifiers, k.key, k.id);
        // A shortcut arrives as a menu command; handled here, it never falls
        // through to the button's click handler behind the button's back.
        Bind(wxEVT_MENU, &MyFrame::OnKeyCommand, this, k.id);
    }
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(entries), entries));
}

bool MyFrame::TakesClick(const wxWindow* button) const
{
    return button && button->IsEnabled() && IsEnabled() && !m_calcRun.block;
}

void MyFrame::OnKeyCommand(wxCommandEvent& event)
{
    auto* const button = dynamic_cast<wxButton*>(FindWindow(event.GetId()));
    if (!TakesClick(button))
        return;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}
