#include "whole_file.h"

#include <csignal>

#include <wx/log.h>
#include <wx/wfstream.h>

bool WriteWholeFile(const wxString& path, const std::function<void(wxOutputStream&)>& write)
{
#ifdef SIGXFSZ
    // A file-size limit reached while writing must fail the write, not end
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const wxLogNull quiet;
    wxTempFileOutputStream out(path);
    if (!out.IsOk())
        return false;
    write(out);
    // Without a commit the stream removes its file when it goes.
    return out.IsOk() && out.Commit();
}
