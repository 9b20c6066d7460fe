// The window carries Koevra's own icon: the pictures the build drew from the
// icon's scalable source, in every size it drew, and the same ones the
// desktop gets when the program is installed.
#include <string>

#include <wx/iconbndl.h>
#include <wx/image.h>

#include "gui_test.h"
#include "image_check.h"
#include "my_frame.h"

namespace app_test {
namespace {

using namespace koevra_test;

using WindowIconTest = FrameTest;

wxImage InstalledIcon(int size)
{
    const std::string side = std::to_string(size);
    return wxImage(KOEVRA_ICON_DIR "/" + side + "x" + side + "/koevra.png", wxBITMAP_TYPE_PNG);
}

TEST_F(WindowIconTest, EverySizeIsThePictureDrawnFromTheIconsSource)
{
    const wxIconBundle icons = frame->GetIcons();
    ASSERT_EQ(icons.GetIconCount(), 6u);
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const wxIcon icon = icons.GetIconOfExactSize(wxSize(size, size));
        ASSERT_TRUE(icon.IsOk());
        const wxImage expected = InstalledIcon(size);
        ASSERT_TRUE(expected.IsOk());
        const wxImage shown = wxBitmap(icon).ConvertToImage();
        EXPECT_TRUE(SameImage(shown, expected));
        ASSERT_TRUE(shown.HasAlpha());
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(shown.GetAlpha(x, y), expected.GetAlpha(x, y)) << x << ", " << y;
    }
}

} // namespace
} // namespace app_test
