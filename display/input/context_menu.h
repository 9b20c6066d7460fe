#ifndef KOEVRA_DISPLAY_CONTEXT_MENU_H
#define KOEVRA_DISPLAY_CONTEXT_MENU_H

#include <wx/string.h>

// The commands of the panels' context menus. Each is the id of its menu item
// and of the menu event the panel passes on to the main window.
enum ContextMenuId
{
    ID_MENU_PLAY = 0,
    ID_MENU_STOP = 1,
    ID_MENU_REDRAW = 2,
    ID_MENU_VOICEPRINT = 3,
    ID_MENU_FREQ_UPPER_UP = 4,
    ID_MENU_FREQ_UPPER_DOWN = 5,
    ID_MENU_FREQ_LOWER_UP = 6,
    ID_MENU_FREQ_LOWER_DOWN = 7,
    ID_MENU_FREQ_RANGE_RESET = 8,
    ID_MENU_POWER_UPPER_UP = 9,
    ID_MENU_POWER_UPPER_DOWN = 10,
    ID_MENU_POWER_LOWER_UP = 11,
    ID_MENU_POWER_LOWER_DOWN = 12,
    ID_MENU_POWER_RANGE_RESET = 13,
    ID_MENU_SENSITIVITY_UP = 14,
    ID_MENU_SENSITIVITY_DOWN = 15,
    ID_MENU_SENSITIVITY_RESET = 16,
    ID_MENU_SHOW_STANDARD = 17,
    ID_MENU_SHOW_RESTORED = 18,
    ID_MENU_SET_RANGE = 19,
    ID_MENU_RESET_RANGE = 20,
    ID_MENU_PITCH = 21,
    // Taking the voiceprint's results out of the program, a block of its own.
    ID_MENU_SAVE_PICTURE = 30,
    ID_MENU_COPY_PICTURE = 31,
    ID_MENU_SAVE_PITCH = 32,
};

// The text of a command's menu item, with its mnemonic; empty for an id that
// names no command.
wxString ContextMenuText(int id);

#endif
