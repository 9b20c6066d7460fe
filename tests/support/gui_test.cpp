#include "gui_test.h"

#include <thread>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>

#include "canvas_panel.h"
#include "my_frame.h"

namespace koevra_test {

void Pump(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    do {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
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
    const wxBitmap* bitmap = panel.GetCanvasBitmap();
    return bitmap ? bitmap->ConvertToImage() : wxImage();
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
    ASSERT_NE(button, nullptr) << "no button with id " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

} // namespace koevra_test
