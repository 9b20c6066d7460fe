// Feeding both drawing panels from the sound and its analysis span.
#include "my_frame.h"

#include <wx/log.h>

#include <climits>

#include "canvas_geometry.h"
#include "canvas_panel.h"
#include "wav_para.h"
#include "work_memory.h"

namespace {

// The bin of a frequency, truncated; a sound without a sampling rate or a
// frame without bins has no bins to speak of.
int BinOf(int hz, double hzPerBin)
{
    return hzPerBin > 0 ? TruncWithin(hz / hzPerBin, INT_MAX) : 0;
}

} // namespace

void MyFrame::ShowAnalysisData()
{
    const CWavPara& sound = *m_wavePara;
    const CWorkMemory& work = *m_workPara;
    // The vertical scale covers the whole sound, not only the span, so a
    // narrowed span keeps the scale of the sound it came from.
    const double maxValue = SampleMax(sound.m_samples.get(), sound.m_numSamples);
    const double minValue = SampleMin(sound.m_samples.get(), sound.m_numSamples);

    m_canvasPanelUp->ClearCanvas();
    m_canvasPanel->ClearCanvas();
    m_canvasPanelUp->DropSelectionMark();
    m_canvasPanelUp->SetWaveData(work.m_span.get(), work.m_spanLen, maxValue, minValue);

    const int bins = work.m_frameLen / 2;
    const double hzPerBin = bins > 0 ? sound.m_sampleRate * 0.5 / bins : 0.0;
    m_canvasPanel->SetSpectrumData(work.m_firstRestDb.get(), bins,
                                   BinOf(sound.m_freqLow, hzPerBin),
                                   BinOf(sound.m_freqHigh, hzPerBin), sound.m_powerLow,
                                   sound.m_powerHigh);
    m_canvasPanel->m_displayMode = 2;
}
