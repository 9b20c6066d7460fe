/*
 * Picks the recording folder by trying the program's folder first and the user's data folder
 * second.
 */
#include "recording_folder.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

wxString RecordingFolder(const wxString& exeDir)
{
    if (wxFileName::IsDirWritable(exeDir))
        return exeDir;
    const wxString userDir = wxStandardPaths::Get().GetUserDataDir();
    if (!wxFileName::DirExists(userDir)) {
        // Silences the log only inside this block, so the message below still gets through.
        const wxLogNull quiet; // the recording that cannot be made says so itself
        if (!wxFileName::Mkdir(userDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
            return exeDir;
    }
    wxLogMessage("%s", "program folder not writable, recording into " + userDir + ".");
    // The result ends in a path separator.
    return wxFileName::DirName(userDir).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
}
