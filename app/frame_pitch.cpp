// Pitch extraction over the shown voiceprint and its overlay.
#include "my_frame.h"

#include "canvas_panel.h"
#include "panel_feeds.h"
#include "pitch.h"
#include "wav_para.h"
#include "work_memory.h"

void extractPitch(MyFrame& frame, CWorkMemory* work, myCanvasPanel* panel)
{
    if (!work || !panel || panel->m_contentKind != myCanvasPanel::kContentVoiceprint)
        return;
    frame.StopPlayback();
    // Harmonics are counted on the levels of the voiceprint on screen.
    const HarmonicLevels countOn = panel->m_displayMode == myCanvasPanel::kShowRestored
                                       ? HarmonicLevels::Restored
                                       : HarmonicLevels::Standard;
    computePitchTracks(*work, frame.m_wavePara->m_sampleRate, countOn);
    PanelFeeds::ShowPitch(*panel, *work);
}

void MyFrame::ProcPitch()
{
    // The tracks are computed from the result matrices, which hold nothing
    // defined until a run has completed on the current span, and at the rate
    // of the sound they were computed from, which a refused load replaced.
    if (!m_feeds->SoundReady() || !m_feeds->VoiceprintReady())
        return;
    extractPitch(*this, m_workPara.get(), m_canvasPanel);
    m_canvasPanel->Refresh(true);
    m_canvasPanel->Update();
}
