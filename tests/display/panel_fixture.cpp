/*
 * Puts a canvas panel into a shown frame and pumps events until a new size has reached it, so that
 * tests can compare its picture. The frame owns the panel; TearDown pumps once more for the
 * frame's deferred deletion.
 */
#include "panel_fixture.h"

#include <wx/frame.h>

#include "gui_test.h"

namespace display_test {

void PanelTest::SetUp()
{
    frame = new wxFrame(nullptr, wxID_ANY, "panel");
    panel = new myCanvasPanel(frame, &listener);
    frame->Show(true);
    Resize(404, 84);
}

void PanelTest::TearDown()
{
    frame->Destroy();
    koevra_test::Pump(std::chrono::milliseconds(10));
}

void PanelTest::Resize(int width, int height)
{
    frame->SetClientSize(width, height);
    const wxSize size(width, height);
    ASSERT_TRUE(koevra_test::PumpUntil([&] { return panel->GetClientSize() == size; }))
        << "the panel did not take the size " << width << " x " << height;
}

wxImage PanelTest::Canvas() const
{
    return koevra_test::CanvasImage(*panel);
}

} // namespace display_test
