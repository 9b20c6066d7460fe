#include "files/whole_file.h"

#include <csignal>

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wfstream.h>

bool WriteWholeFile(const wxString& path, const std::function<bool(wxOutputStream&)>& write)
{
    // A folder of that name would refuse the finished file only at the end.
    if (wxDirExists(path))
        return false;
#ifdef SIGXFSZ
    // A file-size limit reached while writing must fail the write, not end
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const wxLogNull quiet;
    wxTempFileOutputStream out(path);
    if (!out.IsOk())
        return false;
    // Without a commit the stream removes its file when it goes.
    return write(out) && out.IsOk() && out.Commit();
}
