/*
 * Starts the program: allocator and toolkit are set up before the frame exists, and InitAfterShow
 * follows Show.
 */
#include "start/my_app.h"

#include "memory_reuse.h"
#include "my_frame.h"
#include "toolkit_setup.h"

bool MyApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    KeepFreedMemoryForReuse();
    SetUpToolkit();
    auto* frame = new MyFrame("Koevra");
    frame->Show(true);
    frame->InitAfterShow();
    return true;
}
