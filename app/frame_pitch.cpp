// Pitch extraction over the shown voiceprint and its overlay.
#include "my_frame.h"

#include <wx/log.h>

#include "canvas_panel.h"
#include "pitch.h"
#include "wav_para.h"
#include "work_memory.h"

namespace {
constexpr double kPitchTopHz = 800.0;
constexpr double kPitchBottomHz = 0.0;
} // namespace

void extractPitch(MyFrame& frame, CWorkMemory* work, myCanvasPanel* panel)
{
    if (!work || !panel || panel->m_contentKind != 2)
        return;
    wxCommandEvent stop;
    frame.OnStop(stop);
    computePitchTracks(*work, frame.m_wavePara->m_sampleRate, panel->m_displayMode);
    panel->SetPitchData(work->m_pitchHz.get(), work->m_frameCount, kPitchTopHz, kPitchBottomHz,
                        work->m_pitchLevel.get(), work->m_framePower.get(),
                        work->m_harmonicPower.get());
}

void MyFrame::ProcPitch()
{
    // The tracks are computed from the result matrices, which hold nothing
    // defined until a run has completed on the current span, and at the rate
    // of the sound they were computed from, which a refused load replaced.
    if (!m_soundReady || !m_voiceprintReady)
        return;
    extractPitch(*this, m_workPara.get(), m_canvasPanel);
    m_canvasPanel->Refresh(true);
    m_canvasPanel->Update();
}
