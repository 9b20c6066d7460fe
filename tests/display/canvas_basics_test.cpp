// The panel's bitmap: cleared, framed, painted, fitted to the panel, and the
// state its setters leave behind.
#include <vector>

#include "gui_test.h"
#include "image_check.h"
#include "panel_fixture.h"

namespace display_test {
namespace {

using namespace koevra_test;

using CanvasBasicsTest = PanelTest;

// Compares the panel's bitmap pixel for pixel with pictures built here, and reads the panel's
// fields after each setter. Drawing calls such as ClearCanvas and SetFreqAxis leave a bitmap of
// the panel's current size, which Canvas() returns as an image. A later resize leaves that bitmap
// as it was until AdjustBitmapSize or a redraw replaces it. The data setters keep the caller's
// pointers, so the arrays here must live until the panel has dropped them or is no longer used.
wxImage FramedWhite(int width, int height)
{
    wxImage image = FilledImage(width, height, kWhite);
    OutlineRect(image, 2, 2, width - 4, height - 4, kBlack);
    return image;
}

TEST_F(CanvasBasicsTest, ClearCanvasLeavesAWhiteCanvasFramedTwoPixelsIn)
{
    // The second size has an odd height: at 150 x 61 the outline is 146 x 57, starting at (2, 2).
    for (const wxSize size : {wxSize(404, 84), wxSize(150, 61)}) {
        Resize(size.x, size.y);
        panel->ClearCanvas();
        EXPECT_TRUE(SameImage(Canvas(), FramedWhite(size.x, size.y))) << size.x << " x " << size.y;
        EXPECT_EQ(panel->m_canvasWidth, size.x);
        EXPECT_EQ(panel->m_canvasHeight, size.y);
    }
}

TEST_F(CanvasBasicsTest, PaintingBeforeAnyDrawingBuildsABitmapOfTheClientSize)
{
    ASSERT_EQ(panel->GetCanvasBitmap(), nullptr);
    panel->Refresh();
    panel->Update();
    // The paint may come only with later events, so the test pumps them until the bitmap exists
    // instead of relying on Update() alone.
    ASSERT_TRUE(koevra_test::PumpUntil([&] { return panel->GetCanvasBitmap() != nullptr; }));
    EXPECT_EQ(panel->GetCanvasBitmap()->GetSize(), wxSize(404, 84));
    // The size the panel drew at is not changed by painting.
    EXPECT_EQ(panel->m_canvasWidth, 0);
    EXPECT_EQ(panel->m_canvasHeight, 0);
}

TEST_F(CanvasBasicsTest, ABitmapIsStaleOnlyAfterThePanelChangedSize)
{
    // Gives the panel a bitmap of 404 x 84, so the checks before the resize have a fitting one to
    // look at.
    panel->ClearCanvas();
    EXPECT_FALSE(panel->IsBitmapStale());
    EXPECT_FALSE(panel->AdjustBitmapSize());

    Resize(300, 84);
    EXPECT_TRUE(panel->IsBitmapStale());
    EXPECT_EQ(Canvas().GetSize(), wxSize(404, 84)) << "a resize alone does not redraw";
    EXPECT_TRUE(panel->AdjustBitmapSize());
    EXPECT_FALSE(panel->IsBitmapStale());
    // The replacement is plain white, without the frame that ClearCanvas draws: fitting the size
    // does not redraw the content.
    EXPECT_TRUE(SameImage(Canvas(), FilledImage(300, 84, kWhite)));
}

TEST_F(CanvasBasicsTest, SettersRecordWhatThePanelShows)
{
    const std::vector<double> wave(100, 0.0);
    EXPECT_EQ(panel->m_waveEmpty, 1);
    EXPECT_EQ(panel->m_displayMode, 2);
    // Setting a waveform also makes all of it the part to play: start 0, length 100.
    panel->SetWaveData(wave.data(), 100, 10, -10);
    EXPECT_EQ(panel->m_waveEmpty, 0);
    EXPECT_EQ(panel->m_contentKind, 0);
    EXPECT_EQ(panel->m_playStart, 0);
    EXPECT_EQ(panel->m_playLength, 100);

    const std::vector<double> spectrum(64, -50.0);
    // The bounds 3 and 40 are bins out of the 64, not frequencies in Hz.
    panel->SetSpectrumData(spectrum.data(), 64, 3, 40, -100, 0);
    EXPECT_EQ(panel->m_contentKind, 1);
    EXPECT_EQ(panel->m_spectrumBins, 64);
    EXPECT_EQ(panel->m_freqLow, 3);
    EXPECT_EQ(panel->m_freqHigh, 40);

    const std::vector<double> matrix(10 * 8, -50.0);
    panel->SetFreqAxis(16000, 0, 8000);
    panel->SetVoiceprintData(matrix.data(), 10, 8, 16000, 512, 0, 8000, -100, 0);
    EXPECT_EQ(panel->m_contentKind, 2);
    EXPECT_EQ(panel->m_vpData, matrix.data());
    EXPECT_EQ(panel->m_vpFrames, 10);
    EXPECT_EQ(panel->m_vpBins, 8);
    EXPECT_EQ(panel->m_frameShift, 512);
    EXPECT_EQ(panel->m_sampleRate, 16000);
}

TEST_F(CanvasBasicsTest, PitchDataBeforeAnyVoiceprintIsIgnored)
{
    panel->SetFreqAxis(16000, 0, 8000);
    // Taken after the axis is drawn, so that there is a picture to compare; 150 Hz lies within 0
    // ... 800 and would show if the pitch were drawn.
    const wxImage before = Canvas();
    const std::vector<double> pitch(50, 150.0);
    const std::vector<double> power(50, 0.5);
    panel->SetPitchData(pitch.data(), 50, 800, 0, power.data(), power.data(), power.data());
    EXPECT_EQ(panel->m_pitchHzData, nullptr);
    EXPECT_EQ(panel->m_pitchCount, 0);
    EXPECT_EQ(panel->m_totalPowerData, nullptr);
    EXPECT_TRUE(SameImage(Canvas(), before));
}

TEST_F(CanvasBasicsTest, DroppedVoiceprintArraysAreNeverReadAgain)
{
    Resize(204, 104);
    // Held by pointer so that the arrays can be freed in the middle of the test, while the panel
    // lives on.
    auto matrix = std::make_unique<std::vector<double>>(20 * 100, 0.0);
    auto pitch = std::make_unique<std::vector<double>>(20, 150.0);
    panel->SetFreqAxis(16000, 0, 8000);
    panel->SetVoiceprintData(matrix->data(), 20, 100, 16000, 10, 0, 8000, -100, 0);
    panel->SetPitchData(pitch->data(), 20, 800, 0, pitch->data(), pitch->data(), pitch->data());

    // Must come before the arrays are freed, since the panel holds only bare pointers to them.
    panel->DropVoiceprintData();
    EXPECT_EQ(panel->m_vpData, nullptr);
    EXPECT_EQ(panel->m_vpFrames, 0);
    EXPECT_EQ(panel->m_vpBins, 0);
    EXPECT_EQ(panel->m_pitchHzData, nullptr);
    EXPECT_EQ(panel->m_powerOnPitchData, nullptr);
    EXPECT_EQ(panel->m_totalPowerData, nullptr);
    EXPECT_EQ(panel->m_powerOnHarmonicsData, nullptr);
    EXPECT_EQ(panel->m_pitchCount, 0);
    // Freed as the work memory frees them; the sanitizer build sees any read.
    matrix.reset();
    pitch.reset();

    // The new width makes the redraw build a fresh picture instead of keeping the one that still
    // shows the voiceprint.
    Resize(220, 104);
    panel->RedrawVoiceprintPanel();
    const wxImage redrawn = Canvas();
    panel->SetFreqAxis(16000, 0, 8000);
    EXPECT_TRUE(SameImage(redrawn, Canvas())) << "only the plot area and the axis are left";

    const std::vector<double> again(20, 150.0);
    // After the drop the panel is as before its first voiceprint: pitch data alone is ignored
    // again.
    panel->SetPitchData(again.data(), 20, 800, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(panel->m_pitchHzData, nullptr);
}

TEST_F(CanvasBasicsTest, RedrawingTheVoiceprintPanelBeforeAnyDataLeavesABlackPlotArea)
{
    Resize(120, 90);
    panel->RedrawVoiceprintPanel();
    wxImage expected = FilledImage(120, 90, kWhite);
    // The margin is 2 pixels on each side, so 120 x 90 leaves 116 x 86. No axis was set, so no
    // white axis lines cross the black.
    FillRect(expected, 2, 2, 116, 86, kBlack);
    EXPECT_TRUE(SameImage(Canvas(), expected));
}

} // namespace
} // namespace display_test
