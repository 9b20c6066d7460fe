/*
 * Builds expected pictures and compares them with actual ones pixel by pixel, with no colour
 * tolerance. A test typically fills an image, adds rectangles or draws on it through DrawnOver,
 * and passes it to SameImage, which checks that both images are valid before SameRegion compares
 * sizes and then pixels.
 */
#include "image_check.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/font.h>

#include "plot/canvas_dc.h"

namespace koevra_test {

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    // Without the casts the stream would print each unsigned char as a character instead of a
    // number.
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

Rgb PixelAt(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

wxImage FilledImage(int width, int height, Rgb colour)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.r, colour.g, colour.b);
    return image;
}

void FillRect(wxImage& image, int x, int y, int width, int height, Rgb colour)
{
    // The right and bottom limits are exclusive. With x = -2 and width 5, x1 is 3 and the loop
    // starts at 0, so columns 0 to 2 are set.
    const int x1 = std::min(x + width, image.GetWidth());
    const int y1 = std::min(y + height, image.GetHeight());
    for (int py = std::max(y, 0); py < y1; ++py)
        for (int px = std::max(x, 0); px < x1; ++px)
            image.SetRGB(px, py, colour.r, colour.g, colour.b);
}

void OutlineRect(wxImage& image, int x, int y, int width, int height, Rgb colour)
{
    // The edges lie inside the rectangle, hence the - 1 on the far sides; the corners are simply
    // painted twice.
    FillRect(image, x, y, width, 1, colour);
    FillRect(image, x, y + height - 1, width, 1, colour);
    FillRect(image, x, y, 1, height, colour);
    FillRect(image, x + width - 1, y, 1, height, colour);
}

::testing::AssertionResult SameRegion(const wxImage& actual, const wxImage& expected,
                                      const wxRect& region)
{
    if (actual.GetSize() != expected.GetSize())
        return ::testing::AssertionFailure()
               << "size " << actual.GetWidth() << " x " << actual.GetHeight() << ", expected "
               << expected.GetWidth() << " x " << expected.GetHeight();
    // Clipping keeps PixelAt inside both images. A region that misses the image leaves nothing to
    // compare and counts as the same.
    const wxRect area = region.Intersect(wxRect(actual.GetSize()));
    int differing = 0;
    auto failure = ::testing::AssertionFailure();
    for (int y = area.y; y < area.GetBottom() + 1; ++y) {
        // GetRight is the last column inside the area, so a width of 10 from x = 0 gives 9 and the
        // loop needs the + 1.
        for (int x = area.x; x < area.GetRight() + 1; ++x) {
            const Rgb a = PixelAt(actual, x, y);
            const Rgb e = PixelAt(expected, x, y);
            if (a == e)
                continue;
            // Only the first eight differences are listed, but counting goes on so that the total
            // in the message is complete.
            if (++differing <= 8)
                failure << "\n  (" << x << ", " << y << ") is " << a << ", expected " << e;
        }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return failure << "\n  " << differing << " pixels differ";
}

::testing::AssertionResult SameImage(const wxImage& actual, const wxImage& expected)
{
    if (!actual.IsOk() || !expected.IsOk())
        return ::testing::AssertionFailure() << "an image is missing";
    return SameRegion(actual, expected, wxRect(actual.GetSize()));
}

wxImage DrawnOver(const wxImage& image, const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(image);
    {
        // The inner scope ends the context before the bitmap is converted, so the drawing is
        // complete when the pixels are read back.
        CanvasDC dc(bitmap);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

void UseLabelFont(wxDC& dc, Rgb colour)
{
    dc.SetFont(wxFont(wxFontInfo(8)));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(wxColour(colour.r, colour.g, colour.b));
}

} // namespace koevra_test
