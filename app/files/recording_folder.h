#ifndef KOEVRA_APP_RECORDING_FOLDER_H
#define KOEVRA_APP_RECORDING_FOLDER_H

#include <wx/string.h>

// The folder a recording and its saved copies go into. A program run from
// where it was built, or copied somewhere, records into its own folder when it
// can write there. An installed program lives in a system folder that is no
// place for a user's files even when root could write there, so it records
// into the user's data folder, as does a program whose folder cannot be
// written; that folder is created when missing, with one log line saying so.
// When the user's folder cannot be made either, the program's folder is kept
// and the recording fails there in the usual way.
wxString RecordingFolder(const wxString& exeDir);

#endif
