// Sound files dropped on the window: read as the read command reads the file
// the user chose.
#include "my_frame.h"

#include <wx/log.h>

#include <wx/button.h>
#include <wx/dnd.h>
#include <wx/filename.h>

namespace {

// Takes only lists of files, and only while the read command takes a click.
class SoundDropTarget : public wxFileDropTarget
{
public:
    explicit SoundDropTarget(MyFrame& frame) : m_frame(frame) {}

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override
    {
        if (!m_frame.TakesClick(m_frame.m_btnRead))
            return wxDragNone;
        return wxFileDropTarget::OnDragOver(x, y, def);
    }

    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) override
    {
        return m_frame.ReadDroppedFiles(paths);
    }

private:
    MyFrame& m_frame;
};

} // namespace

void MyFrame::InstallDropTarget()
{
    SetDropTarget(new SoundDropTarget(*this));
}

bool MyFrame::ReadDroppedFiles(const wxArrayString& paths)
{
    if (paths.empty() || !TakesClick(m_btnRead))
        return false;
    StopPlayback();
    const wxString& path = paths[0];
    // The file dialog makes the chosen file's folder the current one; so
    // does a drop.
    wxSetWorkingDirectory(wxFileName(path).GetPath());
    ReadChosenFile(path);
    if (paths.size() > 1)
        wxLogMessage("only the first dropped file is read.");
    return true;
}
