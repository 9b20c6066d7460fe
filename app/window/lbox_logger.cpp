#include "window/lbox_logger.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <wx/listbox.h>

namespace {

// The list targets alive right now, so one that goes while another has it as
// its previous target can take itself out of that chain. Only the GUI thread
// creates and destroys them.
std::vector<LboxLogger*>& liveLoggers()
{
    static std::vector<LboxLogger*> loggers;
    return loggers;
}

} // namespace

LboxLogger::LboxLogger(wxListBox* listBox)
    : m_listBox(listBox), m_prevTarget(wxLog::GetActiveTarget())
{
    liveLoggers().push_back(this);
}

LboxLogger::~LboxLogger()
{
    std::vector<LboxLogger*>& loggers = liveLoggers();
    loggers.erase(std::remove(loggers.begin(), loggers.end(), this), loggers.end());
    // A later list target (another window's) may hand the log back to this one
    // when it goes; it gets this one's previous target instead, so nothing
    // ever hands back a target that is gone.
    for (LboxLogger* later : loggers) {
        if (later->m_prevTarget == this)
            later->m_prevTarget = m_prevTarget;
    }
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
