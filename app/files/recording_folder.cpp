#include "files/recording_folder.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

// An installed program lies beside its desktop entry, in <prefix>/bin with
// <prefix>/share/applications/koevra.desktop; a build tree or a copied
// program has no such neighbour.
bool IsInstalledIn(const wxString& exeDir)
{
    wxFileName entry = wxFileName::DirName(exeDir);
    entry.RemoveLastDir();
    entry.AppendDir("share");
    entry.AppendDir("applications");
    entry.SetFullName("koevra.desktop");
    return entry.FileExists();
}

// The user's data folder by the desktop's convention (the XDG base
// directories): $XDG_DATA_HOME/koevra, or ~/.local/share/koevra where that
// is unset or not an absolute path, as the convention says.
wxString UserDataFolder()
{
    wxString base;
    if (!wxGetEnv("XDG_DATA_HOME", &base) || !wxIsAbsolutePath(base))
        base = wxFileName::GetHomeDir() + "/.local/share";
    return base + "/koevra";
}

// Earlier versions kept their recordings in ~/.koevra; the first time the
// data folder is needed and does not exist yet, that folder becomes it, so
// the recordings saved there stay with the program. Where it cannot be moved
// (another file system), it is left as it is. Answers the folder moved, or
// nothing.
wxString MoveEarlierFolder(const wxString& userDir)
{
    const wxString earlier = wxFileName::GetHomeDir() + "/.koevra";
    wxFileName parent = wxFileName::DirName(userDir);
    parent.RemoveLastDir();
    if (!wxFileName::DirExists(earlier) || !parent.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) ||
        !wxRenameFile(earlier, userDir, false))
        return wxString();
    return earlier;
}

} // namespace

wxString RecordingFolder(const wxString& exeDir)
{
    const bool installed = IsInstalledIn(exeDir);
    if (!installed && wxFileName::IsDirWritable(exeDir))
        return exeDir;
    const wxString userDir = UserDataFolder();
    wxString movedFrom;
    if (!wxFileName::DirExists(userDir)) {
        const wxLogNull quiet; // the recording that cannot be made says so itself
        movedFrom = MoveEarlierFolder(userDir);
        if (movedFrom.empty() && !wxFileName::Mkdir(userDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
            return exeDir;
    }
    if (!movedFrom.empty())
        wxLogMessage("%s", "recordings moved from " + movedFrom + " to " + userDir + ".");
    if (installed)
        wxLogMessage("%s", "recording into " + userDir + ".");
    else
        wxLogMessage("%s", "program folder not writable, recording into " + userDir + ".");
    return wxFileName::DirName(userDir).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
}
