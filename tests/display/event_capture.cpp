#include "event_capture.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/window.h>

namespace display_test {

LogCapture::LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}

LogCapture::~LogCapture()
{
    wxLog::SetActiveTarget(m_previous);
}

void LogCapture::DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&)
{
    messages.push_back(msg);
}

namespace {

// Notes the items of the first menu that opens and has it closed at once.
class MenuWatcher
{
public:
    void OnOpen(wxMenuEvent& event)
    {
        event.Skip();
        const wxMenu* menu = event.GetMenu();
        if (opened || !menu)
            return;
        opened = true;
        for (const wxMenuItem* item : menu->GetMenuItems())
            ids.push_back(item->GetId());
        // The open menu runs a loop of its own; the key reaches it there.
        wxTheApp->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    }

    bool opened = false;
    std::vector<int> ids;
};

} // namespace

std::vector<int> PoppedUpMenu(wxWindow& window, const std::function<void()>& call)
{
    MenuWatcher watcher;
    window.Bind(wxEVT_MENU_OPEN, &MenuWatcher::OnOpen, &watcher);
    call();
    window.Unbind(wxEVT_MENU_OPEN, &MenuWatcher::OnOpen, &watcher);
    return watcher.ids;
}

} // namespace display_test
