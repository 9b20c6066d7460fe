// Keyboard shortcuts for the commands reached for most often. Each runs its
// button's command exactly as a click does, and only while the button would
// take the click: never during a recording or a voiceprint run. The keys that
// move through a long file have no button of their own; they act while the
// read button would. Those that take the voiceprint's results out act while
// the voiceprint button would, and only when the context menu offers them.
#include "my_frame.h"

#include <wx/accel.h>

#include "ids.h"

namespace {

// What a key does once its gate lets it through; `command` is a button
// event with the key's id.
using KeyHandler = void (*)(MyFrame& frame, wxCommandEvent& command);

// Everything a key is: its accelerator, the button whose readiness for a
// click it waits for, and what it does.
struct KeyCommand
{
    int modifiers;
    int key;
    int id;
    int gate;
    KeyHandler run;
};

// The keys with a button of their own press it, as a click does.
void PressButton(MyFrame& frame, wxCommandEvent& command)
{
    wxWindow* const button = frame.FindWindow(command.GetId());
    command.SetEventObject(button);
    button->ProcessWindowEvent(command);
}

// Play takes Shift+Space, not Space: a focused button answers Space itself,
// and Space must keep pressing whichever button has the focus.
constexpr KeyCommand kKeyCommands[] = {
    {wxACCEL_CTRL, 'O', ID_READ, ID_READ, PressButton},
    {wxACCEL_CTRL, 'Q', wxID_EXIT, wxID_EXIT, PressButton},
    {wxACCEL_NORMAL, WXK_ESCAPE, ID_STOP, ID_STOP, PressButton},
    {wxACCEL_SHIFT, WXK_SPACE, ID_PLAY, ID_PLAY, PressButton},
    {wxACCEL_NORMAL, WXK_PAGEDOWN, ID_PART_NEXT, ID_READ,
     [](MyFrame& frame, wxCommandEvent& command) { frame.OnNextPart(command); }},
    {wxACCEL_NORMAL, WXK_PAGEUP, ID_PART_PREVIOUS, ID_READ,
     [](MyFrame& frame, wxCommandEvent& command) { frame.OnPreviousPart(command); }},
    {wxACCEL_NORMAL, WXK_HOME, ID_PART_FIRST, ID_READ,
     [](MyFrame& frame, wxCommandEvent& command) { frame.OnFirstPart(command); }},
    {wxACCEL_NORMAL, WXK_END, ID_PART_LAST, ID_READ,
     [](MyFrame& frame, wxCommandEvent& command) { frame.OnLastPart(command); }},
    {wxACCEL_CTRL, 'G', ID_PART_GO_TO, ID_READ,
     [](MyFrame& frame, wxCommandEvent& command) { frame.OnGoToTime(command); }},
    {wxACCEL_CTRL, 'E', ID_SAVE_PICTURE, ID_VOICEPRINT,
     [](MyFrame& frame, wxCommandEvent&) { frame.ProcSavePicture(); }},
    {wxACCEL_CTRL, 'C', ID_COPY_PICTURE, ID_VOICEPRINT,
     [](MyFrame& frame, wxCommandEvent&) { frame.ProcCopyPicture(); }},
    {wxACCEL_CTRL | wxACCEL_SHIFT, 'E', ID_SAVE_PITCH, ID_VOICEPRINT,
     [](MyFrame& frame, wxCommandEvent&) { frame.ProcSavePitch(); }},
};

const KeyCommand* KeyCommandOf(int id)
{
    for (const KeyCommand& k : kKeyCommands)
        if (k.id == id)
            return &k;
    return nullptr;
}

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
    const KeyCommand* const key = KeyCommandOf(event.GetId());
    if (!key || !TakesClick(FindWindow(key->gate)))
        return;
    wxCommandEvent command(wxEVT_BUTTON, key->id);
    key->run(*this, command);
}
