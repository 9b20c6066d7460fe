#ifndef KOEVRA_TESTS_SUPPORT_IMAGE_CHECK_H
#define KOEVRA_TESTS_SUPPORT_IMAGE_CHECK_H

#include <functional>
#include <ostream>

#include <gtest/gtest.h>
#include <wx/dc.h>
#include <wx/image.h>

namespace koevra_test {

struct Rgb
{
    unsigned char r;
    unsigned char g;
    unsigned char b;

    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c);

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kCoral{255, 127, 0};
constexpr Rgb kSpringGreen{0, 255, 127};
constexpr Rgb kDarkGreen{47, 79, 47};
constexpr Rgb kMidnightBlue{47, 47, 79};

inline Rgb Grey(int level)
{
    const auto g = static_cast<unsigned char>(level);
    return {g, g, g};
}

Rgb PixelAt(const wxImage& image, int x, int y);
wxImage FilledImage(int width, int height, Rgb colour);
// Sets the pixels of a rectangle; parts outside the image are left out.
void FillRect(wxImage& image, int x, int y, int width, int height, Rgb colour);
// The 1-pixel outline of a rectangle of width x height pixels at (x, y).
void OutlineRect(wxImage& image, int x, int y, int width, int height, Rgb colour);

// The two images have the same size and the same pixels; names the first
// few that differ.
::testing::AssertionResult SameImage(const wxImage& actual, const wxImage& expected);

// The same pixels in a rectangle of both images.
::testing::AssertionResult SameRegion(const wxImage& actual, const wxImage& expected,
                                      const wxRect& region);

// Draws on a copy of the image through the panels' whole-pixel context.
wxImage DrawnOver(const wxImage& image, const std::function<void(wxDC&)>& draw);

// Prepares a context for the panels' label text: the 8-point default font in
// the colour, on a transparent background.
void UseLabelFont(wxDC& dc, Rgb colour);

} // namespace koevra_test

#endif
