#ifndef KOEVRA_TESTS_DISPLAY_EVENT_CAPTURE_H
#define KOEVRA_TESTS_DISPLAY_EVENT_CAPTURE_H

#include <functional>
#include <vector>

#include <wx/log.h>
#include <wx/string.h>

class wxWindow;

namespace display_test {

// Collects the text of every message logged while it exists.
class LogCapture : public wxLog
{
public:
    LogCapture();
    ~LogCapture() override;

    std::vector<wxString> messages;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    wxLog* m_previous;
};

// The ids of the items of the context menu that the call pops up over the
// window, in their order; empty when no menu opens. The menu is closed again
// as a user's Escape closes it.
std::vector<int> PoppedUpMenu(wxWindow& window, const std::function<void()>& call);

} // namespace display_test

#endif
