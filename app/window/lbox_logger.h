#ifndef KOEVRA_APP_LBOX_LOGGER_H
#define KOEVRA_APP_LBOX_LOGGER_H

#include <wx/log.h>

class wxListBox;

// Log target that turns every log record into a time-stamped line of a list
// box, keeping the newest line in view, and copies the line to standard error.
// Trace records go on to the target that was active before, so debugging
// output never clutters the user's list.
class LboxLogger : public wxLog
{
public:
    explicit LboxLogger(wxListBox* listBox);
    ~LboxLogger() override;

    // The text of a list line: local time, ": ", the level's prefix, the message.
    static wxString FormatLine(wxLogLevel level, const wxString& text, time_t when);

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;
    void DoLogText(const wxString& line) override;

private:
    wxListBox* m_listBox;
    wxLog* m_prevTarget;
};

#endif
