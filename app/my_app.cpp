#include "my_app.h"

#include "my_frame.h"

bool MyApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    auto* frame = new MyFrame("Koevra");
    frame->Show(true);
    frame->InitAfterShow();
    return true;
}
