// Bringing a sound into the program: the read command and the loader that the
// end of a recording shares with it.
#include "my_frame.h"

#include <wx/log.h>

#include <memory>

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "loaded_sound.h"
#include "panel_feeds.h"
#include "read_refusal.h"
#include "sample_conversion.h"
#include "wav_para.h"
#include "work_memory.h"

namespace {

// The files the reader opens, by their usual extensions in either case; the
// reader itself goes by what a file holds, not by its name.
const char* const kSoundFileWildcard =
    "Sound files|*.wav;*.WAV;*.flac;*.FLAC;*.ogg;*.OGG;*.oga;*.OGA;*.opus;*.OPUS;*.mp3;*.MP3;"
    "*.aif;*.AIF;*.aiff;*.AIFF;*.aifc;*.AIFC;*.m4a;*.M4A;*.aac;*.AAC;*.3gp;*.3GP;*.webm;*.WEBM;"
    "*.mka;*.MKA;*.mp4;*.MP4|"
    "Video files|*.mp4;*.MP4;*.mov;*.MOV;*.m4v;*.M4V;*.3gp;*.3GP;*.webm;*.WEBM;*.mkv;*.MKV|"
    "WAV files (*.wav)|*.wav";

// One line for each thing the read did to the file's samples to put them on
// the 16-bit scale; nothing for 16-bit samples of one or two channels.
void LogConversion(const CWavPara& wave)
{
    const SampleConversion& c = wave.m_conversion;
    switch (c.source) {
    case SampleSource::Pcm16:
        break;
    case SampleSource::Integer:
        wxLogMessage("%d-bit samples are shown at 16 bits.", c.sourceBits);
        break;
    case SampleSource::Float:
        wxLogMessage("%d-bit floating-point samples are shown at 16 bits.", c.sourceBits);
        break;
    case SampleSource::Lossy:
        wxLogMessage("%s sound is decoded to 16-bit samples.", c.codeName);
        break;
    case SampleSource::Encoded:
        wxLogMessage("%s samples are decoded to 16 bits.", c.codeName);
        break;
    }
    if (c.clipped > 0)
        wxLogMessage("%lld samples beyond full scale were clipped.", c.clipped);
    if (wave.m_channels > 2)
        wxLogMessage("the first of %d channels is shown.", wave.m_channels);
    if (wave.m_video)
        wxLogMessage("video file: its sound is shown.");
}

// The one line that says why a file gave no sound.
void LogRefusal(const ReadRefusal& refusal)
{
    switch (refusal.reason) {
    case RefusalReason::NotRefused:
        break;
    case RefusalReason::NotSound:
        wxLogMessage("not a sound file that can be read.");
        break;
    case RefusalReason::Undecodable:
        wxLogMessage("its sound cannot be decoded (%s).", refusal.code);
        break;
    case RefusalReason::NoSound:
        wxLogMessage("the file holds no sound.");
        break;
    case RefusalReason::Truncated:
        wxLogMessage("the file ends before its header says it does.");
        break;
    }
}

} // namespace

void MyFrame::OnRead(wxCommandEvent&)
{
    StopPlayback();

    wxFileDialog dialog(this, "Choose a sound file", wxEmptyString, wxEmptyString, kSoundFileWildcard,
                        wxFD_OPEN | wxFD_CHANGE_DIR, wxDefaultPosition, wxDefaultSize, "filedlg");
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
    ShowPlace();
    m_saveName.clear();
}

bool MyFrame::LoadWave(const wxString& path)
{
    return LoadSound(path, 0, true);
}

bool MyFrame::LoadSound(const wxString& path, long long firstFrame, bool read)
{
    // The new sound is built beside the one in place, which stays whole and
    // usable until the new one has passed every check.
    auto wave = std::make_unique<CWavPara>();
    const int result = wave->ReadWave(path.fn_str(), firstFrame, *m_openSound);
    if (result != WAVE_OK) {
        wxLogMessage("failed read file.");
        LogRefusal(wave->m_refusal);
        return false;
    }
    LogConversion(*wave);
    if (read && wave->m_lengthToFileEnd)
        wxLogMessage("the header gives no length; read to the end of the file.");
    if (read && wave->m_framesInFile > wave->m_numSamples) {
        wxLogMessage("long file: only its first %d samples are shown.", wave->m_numSamples);
        wxLogMessage("PageDown/PageUp, Home/End and Ctrl+G move through it.");
    }
    auto work = std::make_unique<CWorkMemory>();
    const SoundSetUp setUp = setUpLoadedSound(*wave, *work);
    if (setUp == SoundSetUp::BoundsRefused)
        wxLogMessage("non-correct param relation.");
    if (setUp != SoundSetUp::Ready)
        return false;

    // The voiceprint and its overlay point into the work memory about to go;
    // the waveform and the spectrum are pointed at the new one just below.
    m_feeds->DropVoiceprint();
    m_wavePara = std::move(wave);
    m_workPara = std::move(work);
    m_soundPath = path;
    if (read)
        m_soundName = wxFileName(path).GetFullName();
    m_spanOffset = 0;
    ShowSpan();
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
