#ifndef KOEVRA_APP_RECORDING_FOLDER_H
#define KOEVRA_APP_RECORDING_FOLDER_H

#include <wx/string.h>

// The folder a recording and its saved copies go into: the program's own
// folder when it can be written there; otherwise the user's data folder,
// created when missing, with one log line saying so. An installed program
// usually lives in a folder its user cannot write. When the user's folder
// cannot be made either, the program's folder is kept and the recording
// fails there in the usual way.
wxString RecordingFolder(const wxString& exeDir);

#endif
