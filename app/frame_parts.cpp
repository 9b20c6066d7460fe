// A long file, part by part: the program holds one part of it at a time,
// and the keys move to the next, the previous, the first or the last part,
// or to a time typed in. A move is carried out once the events already
// queued have been handled, so that the presses of a held key that arrive
// while a part is read make one move, to where the last of them asked.
#include "my_frame.h"

#include <wx/button.h>
#include <wx/log.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <optional>

#include "file_parts.h"
#include "parts/part_place.h"
#include "parts/typed_time.h"
#include "wav_para.h"

namespace {

// The last part's first frame.
long long LastPartStart(const CWavPara& wave)
{
    return PartStart(PartCount(wave.m_framesInFile, wave.m_sampleRate) - 1, wave.m_sampleRate);
}

} // namespace

void MyFrame::ShowPartFrom(long long firstFrame)
{
    if (!LoadSound(m_soundPath, firstFrame, false))
        return; // the part shown before stays, as after a refused read
    const CWavPara& wave = *m_wavePara;
    const double rate = wave.m_sampleRate;
    wxLogMessage("part %lld of %lld: %.1f s from %.1f s.", PartAt(firstFrame, wave.m_sampleRate) + 1,
                 PartCount(wave.m_framesInFile, wave.m_sampleRate), wave.m_numSamples / rate,
                 wave.m_firstFrame / rate);
    ShowPlace();
}

void MyFrame::ShowPlace()
{
    const CWavPara& wave = *m_wavePara;
    const long long parts = PartCount(wave.m_framesInFile, wave.m_sampleRate);
    if (parts <= 1) {
        SetStatusText(m_soundName, 1);
        return;
    }
    const double rate = wave.m_sampleRate;
    const double from = wave.m_firstFrame / rate;
    SetStatusText(wxString::FromUTF8(PartPlace(m_soundName.utf8_string(),
                                               PartAt(wave.m_firstFrame, wave.m_sampleRate) + 1, parts, from,
                                               from + wave.m_numSamples / rate, wave.m_framesInFile / rate)),
                  1);
}

long long MyFrame::PartMoveBase() const
{
    return m_partMove.pending ? m_partMove.firstFrame : m_wavePara->m_firstFrame;
}

void MyFrame::MoveToPart(long long firstFrame)
{
    StopPlayback();
    m_partMove.firstFrame = firstFrame;
    m_partMove.path = m_soundPath;
    if (m_partMove.pending)
        return;
    m_partMove.pending = true;
    CallAfter(&MyFrame::ShowAskedPart);
}

void MyFrame::ShowAskedPart()
{
    m_partMove.pending = false;
    // A recording or a run that began meanwhile, or another file read,
    // leaves nothing to move through.
    if (m_partMove.path != m_soundPath || !TakesClick(m_btnRead))
        return;
    ShowPartFrom(m_partMove.firstFrame);
}

void MyFrame::OnNextPart(wxCommandEvent&)
{
    if (m_soundPath.empty())
        return;
    const CWavPara& wave = *m_wavePara;
    const long long part = PartAt(PartMoveBase(), wave.m_sampleRate);
    if (part + 1 >= PartCount(wave.m_framesInFile, wave.m_sampleRate)) {
        wxLogMessage("last part already shown.");
        return;
    }
    MoveToPart(PartStart(part + 1, wave.m_sampleRate));
}

void MyFrame::OnPreviousPart(wxCommandEvent&)
{
    if (m_soundPath.empty())
        return;
    const long long base = PartMoveBase();
    if (base == 0) {
        wxLogMessage("first part already shown.");
        return;
    }
    // A part that a typed time started between two parts goes back to the
    // part it began in.
    const int rate = m_wavePara->m_sampleRate;
    const long long part = PartAt(base, rate);
    MoveToPart(PartStart(base == PartStart(part, rate) ? part - 1 : part, rate));
}

void MyFrame::OnFirstPart(wxCommandEvent&)
{
    if (m_soundPath.empty())
        return;
    if (PartMoveBase() == 0) {
        wxLogMessage("first part already shown.");
        return;
    }
    MoveToPart(0);
}

void MyFrame::OnLastPart(wxCommandEvent&)
{
    if (m_soundPath.empty())
        return;
    const long long last = LastPartStart(*m_wavePara);
    if (PartMoveBase() == last) {
        wxLogMessage("last part already shown.");
        return;
    }
    MoveToPart(last);
}

void MyFrame::OnGoToTime(wxCommandEvent&)
{
    if (m_soundPath.empty())
        return;
    const CWavPara& wave = *m_wavePara;
    const double rate = wave.m_sampleRate;
    const wxString length = ClockTime(wave.m_framesInFile / rate);
    wxTextEntryDialog dialog(this, "Time to go to (seconds, m:ss or h:mm:ss), up to " + length + ":",
                             "Go to a time", wxEmptyString, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString typed = dialog.GetValue().Strip(wxString::both);
    const std::optional<double> seconds = ParseTypedTime(typed.utf8_string());
    if (!seconds) {
        wxLogMessage("\"%s\" is not a time; type seconds, m:ss or h:mm:ss.", typed);
        return;
    }
    // Compared before it is made a frame count, which a typed time of
    // fifteen digits can overflow.
    const double at = *seconds * rate;
    if (at >= static_cast<double>(wave.m_framesInFile)) {
        wxLogMessage("%s is past the end of the sound (%s).", typed, length);
        return;
    }
    const long long frame = static_cast<long long>(at);
    // The part begins as long before the time as a part begins before the
    // end of the one it follows.
    const long long overlap = kMaxSamples - PartStep(wave.m_sampleRate);
    MoveToPart(std::clamp(frame - overlap, 0LL, LastPartStart(wave)));
}
