/*
 * Starts the program: sound backend first, then the main window, shown before InitAfterShow.
 */
#include "my_app.h"

#include "my_frame.h"
#include "sound_backend.h"

bool MyApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    InstallSoundBackend();
    auto* frame = new MyFrame("Koevra");
    frame->Show(true);
    frame->InitAfterShow();
    return true;
}
