#include "lbox_logger.h"

#include <cstdio>
#include <ctime>

#include <wx/listbox.h>

LboxLogger::LboxLogger(wxListBox* listBox)
    : m_listBox(listBox), m_prevTarget(wxLog::GetActiveTarget())
{
}

LboxLogger::~LboxLogger()
{
    // Only hand the log back if this target is the one in charge; otherwise
    // someone has replaced it since and their choice stands.
    if (wxLog::GetActiveTarget() == this)
        wxLog::SetActiveTarget(m_prevTarget);
}

wxString LboxLogger::FormatLine(wxLogLevel level, const wxString& text, time_t when)
{
    // Fixed to two-digit 24-hour fields: "%X" follows the user's locale once
    // the toolkit has set it, and the list should read the same everywhere.
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);

    wxString line(stamp);
    line += ": ";
    switch (level) {
    case wxLOG_FatalError:
        line += "Fatal error: ";
        break;
    case wxLOG_Error:
        line += "Error: ";
        break;
    case wxLOG_Warning:
        line += "Warning: ";
        break;
    default:
        break;
    }
    return line + text;
}

void LboxLogger::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info)
{
    if (level == wxLOG_Trace) {
        if (m_prevTarget)
            m_prevTarget->LogRecord(level, msg, info);
        return;
    }
    if (level == wxLOG_Debug)
        return;
    DoLogText(FormatLine(level, msg, static_cast<time_t>(info.timestampMS / 1000)));
}

void LboxLogger::DoLogText(const wxString& line)
{
    // Each line also goes to standard error, so a session can be followed, and
    // checked by a script, from the terminal that started the program.
    std::fprintf(stderr, "%s\n", line.utf8_str().data());
    m_listBox->Append(line);
    m_listBox->SetFirstItem(static_cast<int>(m_listBox->GetCount()) - 1);
}
