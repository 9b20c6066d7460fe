// Playing the play range of the waveform panel, with the play-position line.
#include "my_frame.h"

#include <vector>

#include <wx/log.h>
#include <wx/sound.h>
#include <wx/utils.h>

#include "canvas_panel.h"
#include "panel_feeds.h"
#include "wav_para.h"
#include "wave_image.h"

namespace {
constexpr int kPlayTimerMs = 47;
constexpr int kPlayStepMs = 50;
} // namespace

void MyFrame::BuildWaveImage(wxSound& sound)
{
    const CWavPara& wave = *m_wavePara;
    const short* first = wave.m_samples.get() + wave.m_analysisOffset + m_canvasPanelUp->m_playStart;
    const std::vector<unsigned char> image =
        buildWaveImage(first, m_canvasPanelUp->m_playLength, wave.m_sampleRate, wave.m_bitsPerSample);
    sound.Create(image.size(), image.data());
}

void MyFrame::OnPlay(wxCommandEvent&)
{
    StopPlayback();
    // A rate of zero or below makes the play time meaningless; such a sound is
    // never ready, but the guard keeps the arithmetic below safe on its own.
    if (!m_feeds->SoundReady() || m_wavePara->m_sampleRate <= 0)
        return;

    m_canvasPanelUp->RedrawWavePanel();
    m_canvasPanel->RedrawVoiceprintPanel();
    wxBusyCursor busy;

    m_sound = std::make_unique<wxSound>();
    BuildWaveImage(*m_sound);

    m_refreshTimer->Stop();
    const int length = m_canvasPanelUp->m_playLength;
    const int ms = static_cast<int>(static_cast<double>(length) / m_wavePara->m_sampleRate * 1000);
    m_playRemainMs = ms;
    m_playPos = m_canvasPanelUp->m_playStart;
    m_playStep = length / (ms / kPlayStepMs + 1);
    m_refreshTimer->Start(kPlayTimerMs, wxTIMER_CONTINUOUS);

    // Without a device the line still runs its course, so the play range and
    // the time it takes stay visible; the log says why nothing is heard.
    if (m_sound->IsOk() && !m_sound->Play(wxSOUND_ASYNC))
        wxLogMessage("no sound output device, nothing is played.");
    Refresh(true);
    Update();
}

void MyFrame::OnPlayTimer(wxTimerEvent&)
{
    m_playPos += m_playStep;
    if (m_playPos < m_canvasPanelUp->m_playStart + m_canvasPanelUp->m_playLength)
        m_canvasPanelUp->SetPlayPosition(m_playPos);
    m_playRemainMs -= kPlayStepMs;
    if (m_playRemainMs <= 0)
        EndPlayLine();
}

void MyFrame::EndPlayLine()
{
    m_refreshTimer->Stop();
    m_canvasPanelUp->ClearPlayLine();
    m_canvasPanelUp->Refresh(true);
    m_canvasPanelUp->Update();
    m_playRemainMs = m_playPos = m_playStep = 0;
}

void MyFrame::OnStop(wxCommandEvent&)
{
    StopPlayback();
}

void MyFrame::StopPlayback()
{
    m_canvasPanelUp->RedrawWavePanel();
    m_canvasPanel->RedrawVoiceprintPanel();
    EndPlayLine();
    wxSound::Stop();
    Refresh(true);
    Update();
}

void MyFrame::ProcPlay()
{
    wxCommandEvent event;
    OnPlay(event);
}

void MyFrame::ProcStop()
{
    StopPlayback();
}
