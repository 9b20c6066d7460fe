// Commands that change what is analysed or which result is shown, without a
// full voiceprint run: span, sensitivity and variant.
#include "my_frame.h"

#include <wx/log.h>

#include <cmath>

#include "canvas_panel.h"
#include "panel_feeds.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"

namespace {
constexpr double kHighestSensitivityValue = 0.1;
// Two steps change the sensitivity tenfold: 0.001 becomes about 0.00316, then 0.01.
const double kSensitivityStep = std::sqrt(10.0);
} // namespace

void MyFrame::ReanalyseSpan()
{
    analyzeFirstFrame(*m_workPara, m_wavePara->m_sensitivity);
    ShowSpan();
}

void MyFrame::ShowSpan()
{
    ShowAnalysisData();
    Refresh(true);
    Update();
}

void MyFrame::ProcSetRange()
{
    if (!m_feeds->SoundReady())
        return;
    // Counted from the start of the shown span, so m_spanOffset is added to get a position in the
    // whole sound.
    const int start = m_canvasPanelUp->m_playStart;
    int length = m_canvasPanelUp->m_playLength;
    if (length == m_canvasPanelUp->m_waveCount)
        return;
    const int numSamples = m_wavePara->m_numSamples;
    // Cuts the selection at the sound's end: offset 1000, start 500 and length 800 in 2000 samples
    // leave 500.
    if (m_spanOffset + start + length > numSamples)
        length = numSamples - m_spanOffset - start;
    if (!SetUpAnalysisSpan(m_spanOffset + start, length))
        return;
    m_wavePara->m_analysisOffset = m_spanOffset + start;
    ReanalyseSpan();
    // Reached only after a successful set-up; successive narrowings add up, so starts of 1000 and
    // then 500 give 1500.
    m_spanOffset += start;
}

void MyFrame::ProcResetRange()
{
    if (!m_feeds->SoundReady())
        return;
    CWavPara& wave = *m_wavePara;
    wave.m_analysisOffset = 0;
    if (!SetUpAnalysisSpan(0, wave.m_numSamples))
        return;
    ReanalyseSpan();
    m_spanOffset = 0;
}

void MyFrame::ProcSensitivityUp()
{
    if (!m_feeds->SoundReady())
        return;
    // Up makes the stored value smaller, so kHighestSensitivityValue limits only the way down.
    m_wavePara->m_sensitivity = static_cast<float>(m_wavePara->m_sensitivity / kSensitivityStep);
    ReanalyseSpan();
}

void MyFrame::ProcSensitivityDown()
{
    if (!m_feeds->SoundReady())
        return;
    const double lowered = kSensitivityStep * m_wavePara->m_sensitivity;
    // Refused, not clamped, and the stored value stays: 0.03 gives about 0.095 and passes, 0.05
    // gives about 0.158 and does not.
    if (lowered > kHighestSensitivityValue) {
        wxLogMessage("improper sensitivity param.");
        return;
    }
    m_wavePara->m_sensitivity = static_cast<float>(lowered);
    ReanalyseSpan();
}

void MyFrame::ProcSensitivityReset()
{
    if (!m_feeds->SoundReady())
        return;
    m_wavePara->m_sensitivity = kLoadedSensitivity;
    ReanalyseSpan();
}

void MyFrame::ShowVariant(int displayMode)
{
    // Nothing is analysed again here, so the voiceprint's results must be ready as well as the
    // sound.
    if (!m_feeds->SoundReady() || !m_feeds->VoiceprintReady())
        return;
    m_feeds->ShowVariant(*m_wavePara, *m_workPara, displayMode);
    Refresh(true);
    Update();
}

void MyFrame::ProcShowStandard()
{
    ShowVariant(myCanvasPanel::kShowStandard);
}

void MyFrame::ProcShowRestored()
{
    ShowVariant(myCanvasPanel::kShowRestored);
}
