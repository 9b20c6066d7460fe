// Bringing a sound into the program: the read command and the loader that the
// end of a recording shares with it.
#include "my_frame.h"

#include <wx/log.h>

#include <algorithm>
#include <memory>

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "panel_feeds.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"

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

    if (wave->m_framesInFile > wave->m_numSamples)
        wxLogMessage("long file: only its first %d samples are shown.", wave->m_numSamples);
    auto work = std::make_unique<CWorkMemory>();
    if (!work->setAnalysisSpan(*wave, 0, wave->m_numSamples))
        return false;
    if (wave->SetRange(kDefaultFreqLow, kDefaultFreqHigh, kDefaultPowerLow, kDefaultPowerHigh) !=
        RANGE_OK) {
        wxLogMessage("non-correct param relation.");
        return false;
    }

    // The voiceprint and its overlay point into the work memory about to go;
    // the waveform and the spectrum are pointed at the new one just below.
    m_feeds->DropVoiceprint();
    m_wavePara = std::move(wave);
    m_workPara = std::move(work);
    m_spanOffset = 0;
    ReanalyseSpan();
    return true;
}

bool MyFrame::SetUpAnalysisSpan(int offset, int length)
{
    const bool ready = m_workPara->setAnalysisSpan(*m_wavePara, offset, length);
    m_feeds->SpanSetUp(ready, *m_workPara);
    return ready;
}

void MyFrame::ShowAnalysisData()
{
    m_feeds->ShowSpan(*m_wavePara, *m_workPara);
}
