#ifndef KOEVRA_APP_WHOLE_FILE_H
#define KOEVRA_APP_WHOLE_FILE_H

#include <functional>

#include <wx/string.h>

class wxOutputStream;

// Writes a file whole or not at all: what `write` puts into the stream goes
// to a new file beside the destination, which takes the destination's name
// only once every byte of it has been written and `write` reported success.
// A folder that takes no new file, a full disk or a file-size limit leave
// the destination as it was (absent, or the file it held) and no partial
// file behind. False on any failure; the toolkit's own reports of it are
// held back, the caller says what failed in its own words.
bool WriteWholeFile(const wxString& path, const std::function<bool(wxOutputStream&)>& write);

#endif
