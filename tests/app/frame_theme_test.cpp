// The drawing panels stand out from the window whatever the desktop's
// theme: all around, the panel's white margin or its black outline differs
// clearly from the window's background, light or dark.
#include <cstdlib>

#include <wx/window.h>

#include "canvas_panel.h"
#include "gui_test.h"
#include "my_frame.h"

namespace {

using koevra_test::FrameTest;

int Luminance(unsigned char r, unsigned char g, unsigned char b)
{
    return (299 * r + 587 * g + 114 * b) / 1000;
}

int LuminanceAt(const wxImage& image, int x, int y)
{
    return Luminance(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Around the panel, the outermost ring of pixels (the margin) or the ring
// two pixels in (the outline) stands apart from the background.
void ExpectEdgeStandsOut(const myCanvasPanel& panel, int background)
{
    const wxImage image = koevra_test::CanvasImage(panel);
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    ASSERT_GT(w, 8);
    ASSERT_GT(h, 8);
    const auto standsOut = [&](int x, int y, int xIn, int yIn) {
        return std::abs(LuminanceAt(image, x, y) - background) >= 100 ||
               std::abs(LuminanceAt(image, xIn, yIn) - background) >= 100;
    };
    for (int x = 2; x < w - 2; ++x) {
        EXPECT_TRUE(standsOut(x, 0, x, 2)) << "top, column " << x;
        EXPECT_TRUE(standsOut(x, h - 1, x, h - 3)) << "bottom, column " << x;
    }
    for (int y = 2; y < h - 2; ++y) {
        EXPECT_TRUE(standsOut(0, y, 2, y)) << "left, row " << y;
        EXPECT_TRUE(standsOut(w - 1, y, w - 3, y)) << "right, row " << y;
    }
}

using ThemeTest = FrameTest;

TEST_F(ThemeTest, ThePanelsStandOutFromTheWindow)
{
    const wxColour window = frame->m_canvasPanel->GetParent()->GetBackgroundColour();
    const int background = Luminance(window.Red(), window.Green(), window.Blue());
    const char* const theme = std::getenv("GTK_THEME");
    if (theme && wxString(theme).EndsWith(":dark")) {
        ASSERT_LT(background, 100) << "the dark theme is not in use";
    }
    ExpectEdgeStandsOut(*frame->m_canvasPanelUp, background);
    ExpectEdgeStandsOut(*frame->m_canvasPanel, background);
}

} // namespace
