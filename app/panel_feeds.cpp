/*
 * Feeds the panels pointers to work memory arrays and keeps two readiness flags in step with what
 * was fed. A span set-up is reported through SpanSetUp first, which drops pointers that have gone
 * stale; ShowSpan then feeds the waveform and first-frame spectrum and marks the sound ready.
 * ShowVoiceprint or ShowVariant follows once a run has filled the result matrices. ShowNothing
 * takes everything away and lowers both flags.
 */
#include "panel_feeds.h"

#include "bin_of.h"
#include "canvas_panel.h"
#include "sample_extremes.h"
#include "wav_para.h"
#include "work_memory.h"

namespace {

// The pitch overlay has this fixed scale of its own; it does not follow the sound's m_freqLow and
// m_freqHigh.
constexpr double kPitchTopHz = 800.0;
constexpr double kPitchBottomHz = 0.0;

// Any mode other than kShowStandard gets the restored matrix.
const double* MatrixDb(const CWorkMemory& work, int displayMode)
{
    return displayMode == myCanvasPanel::kShowStandard ? work.m_stdDb.get() : work.m_restDb.get();
}

} // namespace

PanelFeeds::PanelFeeds(myCanvasPanel& wavePanel, myCanvasPanel& voiceprintPanel)
    : m_wavePanel(wavePanel), m_voiceprintPanel(voiceprintPanel)
{
}

void PanelFeeds::SpanSetUp(bool ready, const CWorkMemory& work)
{
    // A refusal that leaves m_frameCount above zero falls through both branches: the old buffers
    // still stand, so the panels and both flags stay as they are.
    if (ready)
        DropVoiceprint(); // the voiceprint and its overlay pointed into the old buffers
    else if (work.m_frameCount == 0)
        ShowNothing(); // the old buffers are gone and there are no new ones
}

void PanelFeeds::ShowNothing()
{
    m_soundReady = false;
    DropVoiceprint();
    m_wavePanel.SetWaveData(nullptr, 0, 0.0, 0.0);
    m_wavePanel.ClearCanvas();
    m_voiceprintPanel.SetSpectrumData(nullptr, 0, 0, 0, 0.0, 0.0);
    m_voiceprintPanel.ClearCanvas();
    m_wavePanel.Refresh(true);
    m_voiceprintPanel.Refresh(true);
}

void PanelFeeds::ShowSpan(const CWavPara& sound, const CWorkMemory& work)
{
    // The vertical scale covers the whole sound, not only the span, so a
    // narrowed span keeps the scale of the sound it came from.
    const double maxValue = SampleMax(sound.m_samples.get(), sound.m_numSamples);
    const double minValue = SampleMin(sound.m_samples.get(), sound.m_numSamples);

    m_wavePanel.ClearCanvas();
    m_voiceprintPanel.ClearCanvas();
    m_wavePanel.DropSelectionMark();
    m_wavePanel.SetWaveData(work.m_span.get(), work.m_spanLen, maxValue, minValue);

    const int bins = work.m_frameLen / 2;
    // The bins span zero to half the sample rate: at 16000 Hz with a frame length of 512, 256 bins
    // cover 8000 Hz, 31.25 Hz each. The check avoids dividing by zero when the frame length is
    // below 2.
    const double hzPerBin = bins > 0 ? sound.m_sampleRate * 0.5 / bins : 0.0;
    m_voiceprintPanel.SetSpectrumData(work.m_firstRestDb.get(), bins,
                                      binOf(sound.m_freqLow, hzPerBin),
                                      binOf(sound.m_freqHigh, hzPerBin), sound.m_powerLow,
                                      sound.m_powerHigh);
    SetDisplayMode(myCanvasPanel::kShowRestored);
    m_soundReady = true;
}

void PanelFeeds::ShowVoiceprint(const CWavPara& sound, const CWorkMemory& work, int displayMode)
{
    // Raised here without any check, so call this only after a run has completed; DropVoiceprint
    // lowers it again.
    m_voiceprintReady = true;
    m_voiceprintPanel.SetFreqAxis(sound.m_sampleRate, sound.m_freqLow, sound.m_freqHigh);
    m_voiceprintPanel.SetVoiceprintData(MatrixDb(work, displayMode), work.m_frameCount,
                                        work.m_frameLen / 2, sound.m_sampleRate, work.m_shift,
                                        sound.m_freqLow, sound.m_freqHigh, sound.m_powerLow,
                                        sound.m_powerHigh);
}

void PanelFeeds::ShowVariant(const CWavPara& sound, const CWorkMemory& work, int displayMode)
{
    ShowVoiceprint(sound, work, displayMode);
    SetDisplayMode(displayMode);
}

void PanelFeeds::ShowPitch(myCanvasPanel& panel, const CWorkMemory& work)
{
    panel.SetPitchData(work.m_pitchHz.get(), work.m_frameCount, kPitchTopHz, kPitchBottomHz,
                       work.m_pitchLevel.get(), work.m_framePower.get(),
                       work.m_harmonicPower.get());
}

void PanelFeeds::DropVoiceprint()
{
    m_voiceprintPanel.DropVoiceprintData();
    m_voiceprintReady = false;
}

void PanelFeeds::SetDisplayMode(int displayMode)
{
    m_voiceprintPanel.m_displayMode = displayMode;
}
