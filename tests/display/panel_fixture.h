#ifndef KOEVRA_TESTS_DISPLAY_PANEL_FIXTURE_H
#define KOEVRA_TESTS_DISPLAY_PANEL_FIXTURE_H

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "canvas_panel.h"
#include "change_range_listener.h"

class wxFrame;

namespace display_test {

// Stands in for the main window: records every operation a panel asks for.
class RecordingListener : public IProcChangeRangeListener
{
public:
    std::vector<std::string> calls;

    void ProcSetRange() override { calls.push_back("ProcSetRange"); }
    void ProcResetRange() override { calls.push_back("ProcResetRange"); }
    void ProcPlay() override { calls.push_back("ProcPlay"); }
    void ProcStop() override { calls.push_back("ProcStop"); }
    void ProcRedraw() override { calls.push_back("ProcRedraw"); }
    void ProcVoiceprint() override { calls.push_back("ProcVoiceprint"); }
    void ProcFreqUpperUp() override { calls.push_back("ProcFreqUpperUp"); }
    void ProcFreqUpperDown() override { calls.push_back("ProcFreqUpperDown"); }
    void ProcFreqLowerUp() override { calls.push_back("ProcFreqLowerUp"); }
    void ProcFreqLowerDown() override { calls.push_back("ProcFreqLowerDown"); }
    void ProcFreqRangeReset() override { calls.push_back("ProcFreqRangeReset"); }
    void ProcPowerUpperUp() override { calls.push_back("ProcPowerUpperUp"); }
    void ProcPowerUpperDown() override { calls.push_back("ProcPowerUpperDown"); }
    void ProcPowerLowerUp() override { calls.push_back("ProcPowerLowerUp"); }
    void ProcPowerLowerDown() override { calls.push_back("ProcPowerLowerDown"); }
    void ProcPowerRangeReset() override { calls.push_back("ProcPowerRangeReset"); }
    void ProcSensitivityUp() override { calls.push_back("ProcSensitivityUp"); }
    void ProcSensitivityDown() override { calls.push_back("ProcSensitivityDown"); }
    void ProcSensitivityReset() override { calls.push_back("ProcSensitivityReset"); }
    void ProcShowStandard() override { calls.push_back("ProcShowStandard"); }
    void ProcShowRestored() override { calls.push_back("ProcShowRestored"); }
    void ProcPitch() override { calls.push_back("ProcPitch"); }
    void ProcSavePicture() override { calls.push_back("ProcSavePicture"); }
    void ProcCopyPicture() override { calls.push_back("ProcCopyPicture"); }
    void ProcSavePitch() override { calls.push_back("ProcSavePitch"); }
};

// A drawing panel alone in a shown frame whose client area it fills, so its
// client size is exactly the one asked for.
class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Gives the panel this client size and waits until it has it.
    void Resize(int width, int height);
    // The panel's bitmap as an image.
    wxImage Canvas() const;

    RecordingListener listener;
    wxFrame* frame = nullptr;
    myCanvasPanel* panel = nullptr;
};

} // namespace display_test

#endif
