/*
 * Drives a real main window from inside a test, running the toolkit's queue by hand because the
 * test body occupies the thread that would otherwise handle events. SetUp shows the frame before
 * it calls InitAfterShow, and the other fixture methods work on that frame until TearDown. Click
 * and DropFiles reach the handlers directly, whereas PressKey goes through the display and has to
 * pump for the key to arrive.
 */
#include "gui_test.h"

#include <thread>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/listbox.h>
#include <wx/progdlg.h>
#include <wx/uiaction.h>

#include "canvas_panel.h"
#include "my_frame.h"

namespace koevra_test {

void Pump(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    // The test comes last, so even a zero duration handles the pending events once.
    do {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // zero timeout, and one that comes true in the last round still counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        wxTheApp->ProcessPendingEvents();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

wxImage CanvasImage(const myCanvasPanel& panel)
{
    // Without a bitmap the result is an invalid image, which SameImage reports as missing.
    const wxBitmap* bitmap = panel.GetCanvasBitmap();
    return bitmap ? bitmap->ConvertToImage() : wxImage();
}

int RefuseDialogs::Enter(wxDialog* dialog)
{
    // Every dialog passes the toolkit's own class test for the progress
    // dialog; only the language's is exact.
    if (dynamic_cast<wxGenericProgressDialog*>(dialog))
        return wxID_NONE;
    // Any value other than wxID_NONE becomes the result of ShowModal without the dialog appearing,
    // so nothing waits for a user.
    ++refused;
    return wxID_CANCEL;
}

void FrameTest::SetUp()
{
    frame = new MyFrame("Koevra");
    frame->Show(true);
    frame->InitAfterShow();
    Pump();
}

void FrameTest::TearDown()
{
    // Destroy only marks a top-level window for deletion; pumping lets the toolkit delete it
    // before the next test creates its frame.
    frame->Destroy();
    Pump(std::chrono::milliseconds(10));
}

std::vector<wxString> FrameTest::LogLines() const
{
    std::vector<wxString> lines;
    for (unsigned i = 0; i < frame->m_lboxLog->GetCount(); ++i)
        lines.push_back(frame->m_lboxLog->GetString(i));
    return lines;
}

std::vector<wxString> FrameTest::LogTexts() const
{
    std::vector<wxString> texts;
    for (const wxString& line : LogLines())
        texts.push_back(line.Mid(10)); // "HH:MM:SS: "
    return texts;
}

void FrameTest::Click(int id)
{
    auto* button = wxDynamicCast(frame->FindWindow(id), wxButton);
    // A fatal assertion leaves only this method, so the calling test carries on after the failure
    // is recorded.
    ASSERT_NE(button, nullptr) << "no button with id " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void FrameTest::PressKey(int key, int modifiers)
{
    // Without a window manager the display gives the keys to the window
    // under the pointer.
    frame->Raise();
    wxUIActionSimulator keyboard;
    keyboard.MouseMove(frame->GetScreenRect().GetBottomRight() - wxPoint(20, 20));
    // The raise and the pointer move must take effect before the key is sent, or it could go to
    // another window.
    Pump(std::chrono::milliseconds(20));
    keyboard.Char(key, modifiers);
    Pump(std::chrono::milliseconds(100));
}

bool FrameTest::DropFiles(const std::vector<wxString>& paths)
{
    auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
    EXPECT_NE(target, nullptr) << "the frame takes no drops";
    if (!target)
        return false;
    wxArrayString files;
    for (const wxString& path : paths)
        files.Add(path);
    // A target that refuses the drag gets no drop, as in a real drag.
    if (target->OnDragOver(10, 10, wxDragCopy) == wxDragNone)
        return false;
    return target->OnDropFiles(10, 10, files);
}

} // namespace koevra_test
