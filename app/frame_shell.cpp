// The shell's own commands: quit, about and redraw.
#include "my_frame.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "canvas_panel.h"

void MyFrame::OnQuit(wxCommandEvent&)
{
    Close(true);
}

void MyFrame::OnAbout(wxCommandEvent&)
{
    const wxString text = wxString::Format(
        "Welcome to Koevra ver.1.1 ! \n\nThis is the Simple application to record audio signal and "
        "to show voiceprint   \nwith wideband phase restoration.\nrunning under %s.",
        wxGetOsDescription());
    // The toolkit's own message box, not GTK's: GTK's shows no icon for the
    // kind of message, while this one shows the icon theme's information icon.
    wxGenericMessageDialog box(this, text, "About Koevra", wxOK | wxICON_INFORMATION);
    box.ShowModal();
}

void MyFrame::OnRedraw(wxCommandEvent&)
{
    m_canvasPanelUp->RedrawWavePanel();
    m_canvasPanel->RedrawVoiceprintPanel();
    Refresh(true);
    Update();
}

void MyFrame::ProcRedraw()
{
    wxCommandEvent event;
    OnRedraw(event);
}
