#ifndef KOEVRA_APP_IDS_H
#define KOEVRA_APP_IDS_H

#include <wx/defs.h>

// Command and timer ids of the main window. Quit and about keep the toolkit's
// stock ids (5006 and 5014).
enum
{
    ID_REC = 5015,
    ID_CHOICE_REC_LEN = 5016,
    ID_VOICEPRINT = 5017,
    ID_SAVE = 5018,
    ID_REDRAW = 5019,
    ID_PLAY = 5020,
    ID_STOP = 5021,
    ID_READ = 5022,
    EVT_CALC_PROGRESS = 5025,
    ID_TIMER_REC = 5026,
    ID_TIMER_PLAY = 5027,
    // Moving through a long file, from the keyboard only.
    ID_PART_NEXT = 5040,
    ID_PART_PREVIOUS = 5041,
    ID_PART_FIRST = 5042,
    ID_PART_LAST = 5046,
    ID_PART_GO_TO = 5047,
    // Taking the voiceprint's results out, from the keyboard (the context
    // menu has commands of its own for them).
    ID_SAVE_PICTURE = 5043,
    ID_COPY_PICTURE = 5044,
    ID_SAVE_PITCH = 5045,
};

static_assert(wxID_EXIT == 5006 && wxID_ABOUT == 5014, "stock ids moved");

#endif
