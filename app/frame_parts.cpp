// A long file, part by part: the program holds one part of it at a time,
// and the keys move to the next, the previous or the first part.
#include "my_frame.h"

#include <wx/log.h>

#include "file_parts.h"
#include "wav_para.h"

void MyFrame::ShowPart(long long part)
{
    if (!LoadSound(m_soundPath, PartStart(part, m_wavePara->m_sampleRate), false))
        return; // the part shown before stays, as after a refused read
    const CWavPara& wave = *m_wavePara;
    const double rate = wave.m_sampleRate;
    wxLogMessage("part %lld of %lld: %.1f s from %.1f s.", part + 1,
                 PartCount(wave.m_framesInFile, wave.m_sampleRate), wave.m_numSamples / rate,
                 wave.m_firstFrame / rate);
}

void MyFrame::OnNextPart(wxCommandEvent&)
{
    if (m_soundPath.empty())
        return;
    const CWavPara& wave = *m_wavePara;
    const long long part = PartAt(wave.m_firstFrame, wave.m_sampleRate);
    if (part + 1 >= PartCount(wave.m_framesInFile, wave.m_sampleRate)) {
        wxLogMessage("last part already shown.");
        return;
    }
    StopPlayback();
    ShowPart(part + 1);
}

void MyFrame::OnPreviousPart(wxCommandEvent&)
{
    if (m_soundPath.empty())
        return;
    const long long part = PartAt(m_wavePara->m_firstFrame, m_wavePara->m_sampleRate);
    if (part == 0) {
        wxLogMessage("first part already shown.");
        return;
    }
    StopPlayback();
    ShowPart(part - 1);
}

void MyFrame::OnFirstPart(wxCommandEvent&)
{
    if (m_soundPath.empty())
        return;
    if (m_wavePara->m_firstFrame == 0) {
        wxLogMessage("first part already shown.");
        return;
    }
    StopPlayback();
    ShowPart(0);
}
