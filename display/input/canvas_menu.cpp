// The context menus: what a right press offers depends on the panel, on what
// it shows and on where the press was. On the voiceprint the left tenth holds
// the frequency axis, the right tenth the sensitivity, the top and bottom
// tenths the power bounds, and the middle the commands on the whole picture,
// followed by those that take the picture and the pitch out of the program.
#include <wx/menu.h>

#include "canvas_panel.h"
#include "input/context_menu.h"

std::unique_ptr<wxMenu> myCanvasPanel::ContextMenuOf(const std::vector<int>& ids) const
{
    auto menu = std::make_unique<wxMenu>();
    // A picture that no longer fits the panel offers nothing but being redrawn.
    if (IsBitmapStale()) {
        menu->Append(ID_MENU_REDRAW, ContextMenuText(ID_MENU_REDRAW), wxEmptyString, wxITEM_NORMAL);
        return menu;
    }
    for (const int id : ids)
        menu->Append(id, ContextMenuText(id), wxEmptyString, wxITEM_NORMAL);
    return menu;
}

std::unique_ptr<wxMenu> myCanvasPanel::BuildWaveMenu() const
{
    return ContextMenuOf(
        {ID_MENU_PLAY, ID_MENU_STOP, ID_MENU_SET_RANGE, ID_MENU_RESET_RANGE, ID_MENU_VOICEPRINT});
}

std::unique_ptr<wxMenu> myCanvasPanel::BuildSpectrumMenu(int x) const
{
    const int w = GetClientSize().x;
    if (x > 9 * (w / 10))
        return ContextMenuOf({ID_MENU_SENSITIVITY_UP, ID_MENU_SENSITIVITY_DOWN,
                              ID_MENU_SENSITIVITY_RESET});
    return ContextMenuOf({ID_MENU_PLAY, ID_MENU_STOP, ID_MENU_VOICEPRINT});
}

std::unique_ptr<wxMenu> myCanvasPanel::BuildVoiceprintMenu(int x, int y) const
{
    const wxSize size = GetClientSize();
    const int w = size.x;
    const int h = size.y;
    if (x < w / 10 && y < h / 2)
        return ContextMenuOf({ID_MENU_FREQ_UPPER_UP, ID_MENU_FREQ_UPPER_DOWN,
                              ID_MENU_FREQ_RANGE_RESET});
    if (x < w / 10)
        return ContextMenuOf({ID_MENU_FREQ_LOWER_UP, ID_MENU_FREQ_LOWER_DOWN,
                              ID_MENU_FREQ_RANGE_RESET});
    if (x > 9 * (w / 10))
        return ContextMenuOf({ID_MENU_SENSITIVITY_UP, ID_MENU_SENSITIVITY_DOWN,
                              ID_MENU_SENSITIVITY_RESET});
    if (y < h / 10)
        return ContextMenuOf({ID_MENU_POWER_UPPER_UP, ID_MENU_POWER_UPPER_DOWN,
                              ID_MENU_POWER_RANGE_RESET});
    if (y > 9 * (h / 10))
        return ContextMenuOf({ID_MENU_POWER_LOWER_UP, ID_MENU_POWER_LOWER_DOWN,
                              ID_MENU_POWER_RANGE_RESET});
    // The middle offers the variant not shown.
    std::vector<int> ids = {ID_MENU_PLAY, ID_MENU_STOP, ID_MENU_PITCH};
    if (m_displayMode == kShowRestored)
        ids.push_back(ID_MENU_SHOW_STANDARD);
    else if (m_displayMode == kShowStandard)
        ids.push_back(ID_MENU_SHOW_RESTORED);
    auto menu = ContextMenuOf(ids);
    AppendExportItems(*menu);
    return menu;
}

void myCanvasPanel::AppendExportItems(wxMenu& menu) const
{
    // Each result is offered only once it exists.
    if (!ShowsVoiceprint())
        return;
    menu.AppendSeparator();
    for (const int id : {ID_MENU_SAVE_PICTURE, ID_MENU_COPY_PICTURE})
        menu.Append(id, ContextMenuText(id), wxEmptyString, wxITEM_NORMAL);
    if (ShowsVoiceprintWithPitch())
        menu.Append(ID_MENU_SAVE_PITCH, ContextMenuText(ID_MENU_SAVE_PITCH), wxEmptyString,
                    wxITEM_NORMAL);
}

void myCanvasPanel::PopupWaveMenu(int x, int y)
{
    PopupMenu(BuildWaveMenu().get(), x, y);
}

void myCanvasPanel::PopupSpectrumMenu(int x, int y)
{
    PopupMenu(BuildSpectrumMenu(x).get(), x, y);
}

void myCanvasPanel::PopupVoiceprintMenu(int x, int y)
{
    PopupMenu(BuildVoiceprintMenu(x, y).get(), x, y);
}

void myCanvasPanel::PassOn(void (IProcChangeRangeListener::*operation)())
{
    wxCHECK_RET(m_ChangeRangeListener, "a panel is always built with its listener");
    (m_ChangeRangeListener->*operation)();
}
