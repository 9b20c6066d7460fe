// Bringing a sound into the program: the read command and the loader that the
// end of a recording shares with it.
#include "my_frame.h"

#include <wx/log.h>

#include <algorithm>
#include <memory>

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "canvas_panel.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"

namespace {
// Leaves both panels empty, holding no pointer into the work memory: for when
// there is no analysed sound left for them to show.
void ShowNothing(MyFrame& frame)
{
    frame.m_canvasPanelUp->SetWaveData(nullptr, 0, 0.0, 0.0);
    frame.m_canvasPanelUp->ClearCanvas();
    frame.m_canvasPanel->SetSpectrumData(nullptr, 0, 0, 0, 0.0, 0.0);
    frame.m_canvasPanel->ClearCanvas();
    frame.Refresh(true);
}
} // namespace

void MyFrame::OnRead(wxCommandEvent&)
{
    wxCommandEvent stop;
    OnStop(stop);

    wxFileDialog dialog(this, "Choose a sound file", wxEmptyString, wxEmptyString,
                        "WAV files (*.wav)|*.wav", wxFD_OPEN | wxFD_CHANGE_DIR, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK) {
        wxLogMessage("please select wav format file.");
        return;
    }
    ReadChosenFile(dialog.GetPath());
}

void MyFrame::ReadChosenFile(const wxString& path)
{
    const bool loaded = LoadWave(path);
    wxLogMessage("%s", path + " read.");
    if (!loaded)
        return; // the sound still loaded keeps its name, its file and its recording
    m_wavePath = path;
    SetStatusText(wxFileName(path).GetFullName(), 1);
    m_saveName.clear();
}

bool MyFrame::LoadWave(const wxString& path)
{
    // The new sound is built beside the one in place, which stays whole and
    // usable until the new one has passed every check.
    auto wave = std::make_unique<CWavPara>();
    const int result = wave->ReadWave(path.fn_str());
    if (result != WAVE_OK) {
        wxLogMessage("failed read file.");
        if (result == WAVE_ERR_CHANNELS)
            wxLogMessage("channel number 1 or 2.");
        else if (result == WAVE_ERR_BITS)
            wxLogMessage("bits/sample 16.");
        return false;
    }
    wave->m_analysisOffset = 0;
    wave->m_sensitivity = kDefaultSensitivity;
    std::copy(wave->m_samples.get(), wave->m_samples.get() + wave->m_numSamples, wave->m_dblSamples.get());

    auto work = std::make_unique<CWorkMemory>();
    if (!work->setAnalysisSpan(*wave, 0, wave->m_numSamples))
        return false;
    if (wave->SetRange(0, 8000, -160.0, 0.0) != RANGE_OK) {
        wxLogMessage("non-correct param relation.");
        return false;
    }

    // The voiceprint and its overlay point into the work memory about to go;
    // the waveform and the spectrum are pointed at the new one just below.
    m_canvasPanel->DropVoiceprintData();
    m_voiceprintReady = false;
    m_wavePara = std::move(wave);
    m_workPara = std::move(work);
    analyzeFirstFrame(*m_workPara, m_wavePara->m_sensitivity);
    ShowAnalysisData();
    m_spanOffset = 0;
    m_soundReady = true;
    Refresh(true);
    Update();
    return true;
}

bool MyFrame::SetUpAnalysisSpan(int offset, int length)
{
    const bool ready = m_workPara->setAnalysisSpan(*m_wavePara, offset, length);
    if (ready || m_workPara->m_frameCount == 0) {
        // The work memory has new buffers (or none): the voiceprint and its
        // overlay pointed into the old ones.
        m_canvasPanel->DropVoiceprintData();
        m_voiceprintReady = false;
    }
    if (!ready && m_workPara->m_frameCount == 0) {
        // Nothing is left to show or to play until a sound is set up again.
        m_soundReady = false;
        ShowNothing(*this);
    }
    return ready;
}
