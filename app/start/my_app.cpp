#include "start/my_app.h"

#include "memory_reuse.h"
#include "my_frame.h"
#include "sound_backend.h"

bool MyApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    KeepFreedMemoryForReuse();
    InstallSoundBackend();
    auto* frame = new MyFrame("Koevra");
    frame->Show(true);
    frame->InitAfterShow();
    return true;
}
