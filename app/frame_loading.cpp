// Bringing a sound into the program: the read command and the loader that the
// end of a recording shares with it.
#include "my_frame.h"

#include <wx/log.h>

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
    m_wavePath = dialog.GetPath();
    const wxString name = dialog.GetFilename();
    LoadWave(m_wavePath);
    wxLogMessage("%s", m_wavePath + " read.");
    SetStatusText(name, 1);
    m_saveName.clear();
}

void MyFrame::LoadWave(const wxString& path)
{
    m_feeds->SoundReplaced();
    m_wavePara = std::make_unique<CWavPara>();

    const int result = m_wavePara->ReadWave(path.fn_str());
    if (result != WAVE_OK) {
        wxLogMessage("failed read file.");
        if (result == WAVE_ERR_CHANNELS)
            wxLogMessage("channel number 1 or 2.");
        else if (result == WAVE_ERR_BITS)
            wxLogMessage("bits/sample 16.");
        return;
    }

    CWavPara& wave = *m_wavePara;
    if (wave.m_framesInFile > wave.m_numSamples)
        wxLogMessage("long file: only its first %d samples are shown.", wave.m_numSamples);
    wave.m_analysisOffset = 0;
    wave.m_sensitivity = kDefaultSensitivity;
    std::copy(wave.m_samples.get(), wave.m_samples.get() + wave.m_numSamples, wave.m_dblSamples.get());

    if (!SetUpAnalysisSpan(0, wave.m_numSamples))
        return;
    if (wave.SetRange(0, 8000, -160.0, 0.0) != RANGE_OK) {
        wxLogMessage("non-correct param relation.");
        // The span was set up anew, so the panels' waveform and spectrum point
        // into released buffers; the new sound is not shown either.
        m_feeds->ShowNothing();
        return;
    }
    analyzeFirstFrame(*m_workPara, wave.m_sensitivity);
    ShowAnalysisData();
    m_spanOffset = 0;
    Refresh(true);
    Update();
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
