// The shell's own commands: the about box, redraw after a resize, and quit.
#include <string>

#include <wx/msgdlg.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "canvas_panel.h"
#include "command_test.h"
#include "ids.h"
#include "my_frame.h"
#include "wav_para.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

using ShellTest = CommandTest;

// Answers a message box and records what it said.
class ExpectMessageBox : public wxExpectModalBase<wxGenericMessageDialog, ExpectMessageBox>
{
public:
    // Filled in while the box is being answered and read by the test afterwards, so it lives in
    // the test and not in the expectation.
    struct Seen
    {
        wxString message;
        wxString caption;
        long style = 0;
        wxWindow* parent = nullptr;
    };

    // Keeps the pointer without owning it; the pointed-to object must outlive the dialog call.
    explicit ExpectMessageBox(Seen* seen) : m_seen(seen) {}

protected:
    // Called in place of showing the box, with the dialog already built. The method is const, so
    // the findings go out through the pointer, and the returned wxID_OK becomes the result of
    // ShowModal.
    int OnInvoked(wxGenericMessageDialog* dialog) const override
    {
        m_seen->message = dialog->GetMessage();
        m_seen->caption = dialog->GetCaption();
        m_seen->style = dialog->GetMessageDialogStyle();
        m_seen->parent = dialog->GetParent();
        return wxID_OK;
    }

private:
    Seen* m_seen;
};

// The information icon of the toolkit's usual icon theme, as the theme
// holds it at the size of a message box's icon.
wxImage ThemeInformationIcon()
{
    return wxImage("/usr/share/icons/Adwaita/48x48/legacy/dialog-information.png", wxBITMAP_TYPE_PNG);
}

TEST_F(ShellTest, TheAboutBoxNamesTheProgramAndTheRunningSystem)
{
    ExpectMessageBox::Seen seen;

    // The click runs inside the macro, which fails the test if the expected box does not come up
    // or a different dialog does.
    wxTEST_DIALOG(Click(wxID_ABOUT), ExpectMessageBox(&seen).Describe("the about box"));

    EXPECT_EQ(seen.message,
              "Welcome to Koevra ver.1.1 ! \n\nThis is the Simple application to record audio signal and "
              "to show voiceprint   \nwith wideband phase restoration.\nrunning under "
                  + wxGetOsDescription() + ".");
    EXPECT_EQ(seen.message.AfterLast('\n'), "running under " + wxGetOsDescription() + ".");
    EXPECT_EQ(seen.caption, "About Koevra");
    // The mask keeps the button and icon bits, so other style bits, such as centring, do not
    // matter. An extra Cancel button or another icon would fail.
    EXPECT_EQ(seen.style & (wxOK | wxCANCEL | wxYES_NO | wxICON_MASK), wxOK | wxICON_INFORMATION);
    EXPECT_EQ(seen.parent, frame);
    EXPECT_TRUE(LogTexts().empty());
}

// The about box as it is really shown: its picture is read once the box is
// up, then the box is closed as its OK button closes it.
class AboutBoxTest : public CommandTest
{
protected:
    // Returns the bitmap of the box's picture, or an invalid one if none was found. The lambda
    // writes to locals by reference, which works because Click blocks in the box's modal loop
    // until the lambda has ended it.
    wxBitmap ShownAboutIcon()
    {
        wxBitmap icon;
        bool shown = false;
        // Queued before the click, since the click does not return while the box is open; the
        // box's own event loop then runs it.
        wxTheApp->CallAfter([&] {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
                // Passes over the main frame and other top-level windows, and a message box that
                // is not in its modal loop.
                if (!box || !box->IsModal())
                    continue;
                for (wxWindow* child : box->GetChildren())
                    if (auto* picture = dynamic_cast<wxStaticBitmap*>(child))
                        icon = picture->GetBitmap();
                shown = true;
                // Ends the modal loop, without which Click would not return.
                box->EndModal(wxID_OK);
            }
        });
        Click(wxID_ABOUT);
        EXPECT_TRUE(shown) << "no about box was shown";
        return icon;
    }
};

TEST_F(AboutBoxTest, ShowsTheIconThemesInformationIcon)
{
    const wxBitmap icon = ShownAboutIcon();

    const wxImage expected = ThemeInformationIcon();
    // Separates a missing theme file from a wrong icon in the box.
    ASSERT_TRUE(expected.IsOk()) << "the icon theme is not installed";
    ASSERT_TRUE(icon.IsOk()) << "the about box shows no icon";
    const wxImage shown = icon.ConvertToImage();
    // Equal sizes let the loop below use one pair of coordinates for both images.
    ASSERT_EQ(shown.GetSize(), expected.GetSize());
    // GetAlpha may be called only on an image that has an alpha channel.
    ASSERT_TRUE(shown.HasAlpha() && expected.HasAlpha());
    for (int y = 0; y < shown.GetHeight(); ++y)
        for (int x = 0; x < shown.GetWidth(); ++x) {
            const int alpha = expected.GetAlpha(x, y);
            ASSERT_EQ(shown.GetAlpha(x, y), alpha) << x << ", " << y;
            // The colour under a fully transparent pixel cannot be seen, so it may differ between
            // the two images.
            if (alpha == 0)
                continue;
            ASSERT_EQ(shown.GetRed(x, y), expected.GetRed(x, y)) << x << ", " << y;
            ASSERT_EQ(shown.GetGreen(x, y), expected.GetGreen(x, y)) << x << ", " << y;
            ASSERT_EQ(shown.GetBlue(x, y), expected.GetBlue(x, y)) << x << ", " << y;
        }
}

// The two states the voiceprint panel redraws in: a spectrum, a voiceprint.
class RedrawTest : public CommandTest, public ::testing::WithParamInterface<bool>
{
protected:
    // Loading the sound leaves a spectrum in the lower panel, which is the state for parameter
    // false. For true, a voiceprint run follows and is awaited.
    void SetUp() override
    {
        CommandTest::SetUp();
        LoadMono(8000, VoicedSamples(9217, 8000));
        if (!GetParam())
            return;
        Click(ID_VOICEPRINT);
        // Waits for both the dialog to be gone and the voiceprint to be in the panel (content kind
        // 2). A timeout is fatal here, so the test body does not run on a half-finished state.
        ASSERT_TRUE(koevra_test::PumpUntil(
            [&] { return frame->m_dlgProgress == nullptr && frame->m_canvasPanel->m_contentKind == 2; }));
        // A finished run goes on to play its sound; this stops it before the test takes its
        // pictures.
        Click(ID_STOP);
    }

    // What a panel of the given size shows for the frame's current data.
    wxImage ExpectedWave(const wxSize& size)
    {
        // The reference gets the live panel's own data and value range, so a difference in the
        // pictures comes from the drawing and not from the input.
        const myCanvasPanel& wave = *frame->m_canvasPanelUp;
        ReferencePanel reference(size);
        reference.panel().SetWaveData(wave.m_waveData, wave.m_waveCount, wave.m_waveMax, wave.m_waveMin);
        return reference.Image();
    }

    // Draws the lower panel's current content on a fresh panel of the given size. Kind 1 is the
    // spectrum; the other state SetUp leaves is 2, the voiceprint.
    wxImage ExpectedLower(const wxSize& size)
    {
        const myCanvasPanel& lower = *frame->m_canvasPanel;
        ReferencePanel reference(size);
        myCanvasPanel& panel = reference.panel();
        if (lower.m_contentKind == 1) {
            panel.SetSpectrumData(lower.m_spectrumData, lower.m_spectrumBins, lower.m_freqLow,
                                  lower.m_freqHigh, lower.m_powerLow, lower.m_powerHigh);
        } else {
            panel.SetFreqAxis(lower.m_sampleRate, lower.m_freqLow, lower.m_freqHigh);
            panel.SetVoiceprintData(lower.m_vpData, lower.m_vpFrames, lower.m_vpBins, lower.m_sampleRate,
                                    lower.m_frameShift, lower.m_freqLow, lower.m_freqHigh,
                                    lower.m_powerLow, lower.m_powerHigh);
        }
        return reference.Image();
    }
};

TEST_P(RedrawTest, WithUnchangedSizesChangesNoPixel)
{
    const wxImage wave = koevra_test::CanvasImage(*frame->m_canvasPanelUp);
    const wxImage lower = koevra_test::CanvasImage(*frame->m_canvasPanel);
    // The pointers are kept beside the images: they show whether the redraw swapped the bitmap,
    // while the images show whether its pixels changed.
    const wxBitmap* waveBitmap = frame->m_canvasPanelUp->GetCanvasBitmap();
    const wxBitmap* lowerBitmap = frame->m_canvasPanel->GetCanvasBitmap();

    Click(ID_REDRAW);

    EXPECT_EQ(frame->m_canvasPanelUp->GetCanvasBitmap(), waveBitmap);
    EXPECT_EQ(frame->m_canvasPanel->GetCanvasBitmap(), lowerBitmap);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanelUp), wave));
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanel), lower));
}

TEST_P(RedrawTest, AfterAResizeDrawsBothPanelsAtTheirNewSize)
{
    const wxSize waveBefore = frame->m_canvasPanelUp->GetClientSize();
    const wxSize lowerBefore = frame->m_canvasPanel->GetClientSize();
    const wxImage lower = koevra_test::CanvasImage(*frame->m_canvasPanel);
    frame->SetClientSize(frame->GetClientSize() + wxSize(120, 90));
    // The new layout arrives through events, so the test waits until both panels have changed
    // size; one alone would not do.
    ASSERT_TRUE(koevra_test::PumpUntil([&] {
        return frame->m_canvasPanelUp->GetClientSize() != waveBefore
               && frame->m_canvasPanel->GetClientSize() != lowerBefore;
    }));
    // Handles what the resize still has queued, so the checks below see the settled state.
    koevra_test::Pump();
    // After the resize the bitmaps count as stale but still hold the old picture; the redraw
    // command is what replaces it.
    EXPECT_TRUE(frame->m_canvasPanelUp->IsBitmapStale());
    EXPECT_TRUE(frame->m_canvasPanel->IsBitmapStale());
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanel), lower))
        << "a resize alone keeps the old picture";

    Click(ID_REDRAW);

    const wxSize waveSize = frame->m_canvasPanelUp->GetClientSize();
    const wxSize lowerSize = frame->m_canvasPanel->GetClientSize();
    EXPECT_FALSE(frame->m_canvasPanelUp->IsBitmapStale());
    EXPECT_FALSE(frame->m_canvasPanel->IsBitmapStale());
    // Compared with a panel created at the new size, so an old picture merely stretched to fit
    // would not pass.
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanelUp), ExpectedWave(waveSize)));
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanel), ExpectedLower(lowerSize)));
}

// Runs each redraw test twice, with false and true, and names the cases, for example
// AfterAResizeDrawsBothPanelsAtTheirNewSize/Voiceprint for true.
INSTANTIATE_TEST_SUITE_P(Shown, RedrawTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Voiceprint") : std::string("Spectrum");
                         });

TEST_F(ShellTest, QuitClosesTheWindowWithoutAQuestion)
{
    LoadMono(8000, RampSamples(9217));
    // Becomes null when the window is destroyed, whereas the plain frame pointer would keep its
    // old value.
    const wxWeakRef<wxFrame> window(frame);

    Click(wxID_EXIT);

    // A closed top-level window is deleted later, from the event loop, so the test pumps events
    // until the reference is null.
    EXPECT_TRUE(koevra_test::PumpUntil([&] { return !window; })) << "the window is still there";
    // Cleared only if the window is really gone; otherwise the fixture still has it to destroy.
    if (!window)
        frame = nullptr; // nothing left for the fixture to destroy
}

} // namespace
} // namespace app_test
