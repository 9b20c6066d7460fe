// Moving the frequency and power bounds of the voiceprint display.
#include "my_frame.h"

#include <wx/log.h>

#include "canvas_panel.h"
#include "panel_feeds.h"
#include "wav_para.h"
#include "work_memory.h"

namespace {
constexpr int kFreqStep = 1000;
constexpr double kPowerStep = 10.0;

// The parameters are long to match %ld, since wxString::Format checks argument types; the int
// bounds widen in the call.
wxString FreqReport(long low, long high)
{
    return wxString::Format("set bound of Freq [ %ld - %ld ] Hz", low, high);
}

wxString PowerReport(double low, double high)
{
    return wxString::Format("set bound of Power [ %6.1lf - %6.1lf ] dB", low, high);
}
} // namespace

// Shared end of the bound commands. Each passes all four bounds, the unchanged ones as they stand,
// with its own limit check already worked out in `refused` and the report built from the requested
// values. The tests run left to right, so SetRange sees the bounds only when the command's limit
// holds and a sound is ready. A refused step is dropped whole, not shortened to the nearest limit.
void MyFrame::ChangeBounds(int freqLow, int freqHigh, double powerLow, double powerHigh, bool refused,
                           const wxString& report)
{
    CWavPara& wave = *m_wavePara;
    // A sound that could not be set up is not shown, so it has no bounds to move.
    if (refused || !m_feeds->SoundReady() ||
        wave.SetRange(freqLow, freqHigh, powerLow, powerHigh) != RANGE_OK) {
        wxLogMessage("non-correct param relation.");
        return;
    }
    const int mode = m_canvasPanel->m_displayMode;
    if (mode == myCanvasPanel::kShowStandard || mode == myCanvasPanel::kShowRestored) {
        // Before a run has completed there is no voiceprint to redraw yet.
        if (m_feeds->VoiceprintReady())
            m_feeds->ShowVoiceprint(wave, *m_workPara, mode);
    } else {
        wxLogMessage("result type bad.");
    }
    // Reached in any display mode once SetRange has accepted the bounds, even when no voiceprint
    // was redrawn.
    wxLogMessage("%s", report);
    Refresh(true);
    Update();
}

void MyFrame::ProcFreqUpperUp()
{
    const CWavPara& w = *m_wavePara;
    const int high = w.m_freqHigh + kFreqStep;
    // Half the sampling rate is itself out of reach: at 16000 Hz, 6000 can go to 7000, but 7000 to
    // 8000 is refused.
    ChangeBounds(w.m_freqLow, high, w.m_powerLow, w.m_powerHigh, high >= w.m_sampleRate / 2,
                 FreqReport(w.m_freqLow, high));
}

void MyFrame::ProcFreqUpperDown()
{
    const CWavPara& w = *m_wavePara;
    const int high = w.m_freqHigh - kFreqStep;
    // The bounds may not meet: with the lower at 0, a step from 1000 to 0 is refused.
    ChangeBounds(w.m_freqLow, high, w.m_powerLow, w.m_powerHigh, high <= w.m_freqLow || high <= 0,
                 FreqReport(w.m_freqLow, high));
}

void MyFrame::ProcFreqLowerUp()
{
    const CWavPara& w = *m_wavePara;
    const int low = w.m_freqLow + kFreqStep;
    // The second test counts when the upper bound lies above half the rate, where staying below it
    // is not enough.
    ChangeBounds(low, w.m_freqHigh, w.m_powerLow, w.m_powerHigh,
                 low >= w.m_freqHigh || low > w.m_sampleRate / 2, FreqReport(low, w.m_freqHigh));
}

void MyFrame::ProcFreqLowerDown()
{
    const CWavPara& w = *m_wavePara;
    const int low = w.m_freqLow - kFreqStep;
    // Zero is allowed, but a step from 500 would give -500 and is refused.
    ChangeBounds(low, w.m_freqHigh, w.m_powerLow, w.m_powerHigh, low < 0,
                 FreqReport(low, w.m_freqHigh));
}

void MyFrame::ProcFreqRangeReset()
{
    const CWavPara& w = *m_wavePara;
    // No limit is checked against the sampling rate here, so SetRange alone decides whether the
    // defaults are accepted. The power bounds stay as they are.
    ChangeBounds(kDefaultFreqLow, kDefaultFreqHigh, w.m_powerLow, w.m_powerHigh, false,
                 FreqReport(kDefaultFreqLow, kDefaultFreqHigh));
}

void MyFrame::ProcPowerUpperUp()
{
    const CWavPara& w = *m_wavePara;
    const double high = w.m_powerHigh + kPowerStep;
    // 0 dB is the highest value let through: -10 can go to 0, but 0 to 10 is refused.
    ChangeBounds(w.m_freqLow, w.m_freqHigh, w.m_powerLow, high, high > 0,
                 PowerReport(w.m_powerLow, high));
}

void MyFrame::ProcPowerUpperDown()
{
    const CWavPara& w = *m_wavePara;
    const double high = w.m_powerHigh - kPowerStep;
    // More than 1 dB must remain between the bounds. With the lower at -60, a step from -40 to -50
    // passes, while -50 to -60 is refused.
    ChangeBounds(w.m_freqLow, w.m_freqHigh, w.m_powerLow, high, high <= w.m_powerLow + 1,
                 PowerReport(w.m_powerLow, high));
}

void MyFrame::ProcPowerLowerUp()
{
    const CWavPara& w = *m_wavePara;
    const double low = w.m_powerLow + kPowerStep;
    // The same gap seen from below: with the upper at -20, a step from -40 to -30 passes and one
    // from -30 to -20 does not.
    ChangeBounds(w.m_freqLow, w.m_freqHigh, low, w.m_powerHigh, low >= w.m_powerHigh - 1,
                 PowerReport(low, w.m_powerHigh));
}

void MyFrame::ProcPowerLowerDown()
{
    const CWavPara& w = *m_wavePara;
    const double low = w.m_powerLow - kPowerStep;
    // No floor is set here, so only SetRange can stop the lower bound from going further down.
    ChangeBounds(w.m_freqLow, w.m_freqHigh, low, w.m_powerHigh, false,
                 PowerReport(low, w.m_powerHigh));
}

void MyFrame::ProcPowerRangeReset()
{
    const CWavPara& w = *m_wavePara;
    ChangeBounds(w.m_freqLow, w.m_freqHigh, kDefaultPowerLow, kDefaultPowerHigh, false,
                 PowerReport(kDefaultPowerLow, kDefaultPowerHigh));
}
