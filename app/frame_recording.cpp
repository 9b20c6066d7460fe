// Recording from the audio input into a working file, and saving it under
// the time it was recorded.
#include "my_frame.h"

#include <wx/log.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "canvas_panel.h"
#include "files/recording_folder.h"
#include "mm_board_file.h"
#include "mm_board_sound_file.h"

namespace {
constexpr int kRecordTimerMs = 1050;
constexpr int kRecordSeconds[] = {2, 3, 5, 10};

wxString JoinPath(const wxString& dir, const wxString& name)
{
    wxFileName path = wxFileName::DirName(dir);
    path.SetFullName(name);
    return path.GetFullPath();
}

// Where a recording goes: its working file, and the path and name its saved
// copy will get (no name: it cannot be saved).
struct RecordingTarget
{
    wxString wavePath;
    wxString savePath;
    wxString saveName;
};

wxString RecordFailureText(RecordOutcome outcome)
{
    if (outcome == RecordOutcome::DeviceLost)
        return "sound input lost, recording stopped early.";
    if (outcome == RecordOutcome::WriteFailed)
        return "recording could not be written (disk full?), stopped early.";
    return "recording stopped early.";
}

RecordingTarget TargetFor(const wxString& exeDir, const wxString& stampName,
                          const wxString& lastSavePath)
{
    if (exeDir.empty()) {
        wxLogMessage("getting dirname failed, \"safe.wav\" in current dir saved.");
        return {"safe.wav", lastSavePath, wxString()};
    }
    const wxString dir = RecordingFolder(exeDir);
    return {JoinPath(dir, "temp.wav"), JoinPath(dir, stampName), stampName};
}

} // namespace

wxString MyFrame::GetExeDir() const
{
    const wxString exe = wxStandardPaths::Get().GetExecutablePath();
    if (exe.empty())
        return wxString();
    return wxFileName(exe).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
}

wxString MyFrame::MakeTimeStampName() const
{
    const wxDateTime now = wxDateTime::Now();
    return wxString::Format("%04d%02d%02d-%02d%02d%02d.wav", now.GetYear(),
                            static_cast<int>(now.GetMonth()) + 1, now.GetDay(), now.GetHour(),
                            now.GetMinute(), now.GetSecond());
}

void MyFrame::OnRec(wxCommandEvent&)
{
    StopPlayback();
    if (m_recordFile) {
        wxLogMessage("record stream already exist something wrong.");
        return;
    }

    const RecordingTarget target = TargetFor(GetExeDir(), MakeTimeStampName(), m_savePath);
    m_recordFile = OpenRecordFile(target.wavePath);
    if (!m_recordFile) {
        wxLogMessage("record stream make failed.");
        return;
    }
    // Only a recording that started replaces the names: when none could
    // start, an earlier recording still waits to be saved under its own time.
    m_wavePath = target.wavePath;
    m_savePath = target.savePath;
    m_saveName = target.saveName;

    const int selection = m_choice->GetSelection();
    if (selection < 0 || selection >= static_cast<int>(WXSIZEOF(kRecordSeconds))) {
        wxLogMessage("recording time set failed, something wrong.");
        return;
    }

    if (!m_recordFile->StartRecord(kRecordSeconds[selection])) {
        // Opening the working file emptied it: nothing is left to save.
        m_recordFile.reset();
        m_saveName.clear();
        wxLogMessage("recording could not start, the working file cannot be written.");
        return;
    }
    m_focusReturn.Remember(*this, *m_btnRec);
    EnableControls(false);
    m_canvasPanelUp->m_mouseEnabled = false;
    m_canvasPanel->m_mouseEnabled = false;
    m_refreshTimer4Rec->Start(kRecordTimerMs, wxTIMER_CONTINUOUS);
    wxLogMessage("start recording.");
}

void MyFrame::ReportRecording()
{
    if (m_recordFile && !m_recordFile->IsMediaStopped())
        wxLogMessage("recording.");
}

void MyFrame::OnRecTimer(wxTimerEvent&)
{
    ReportRecording();
    if (!m_recordFile || !m_recordFile->IsMediaStopped())
        return;
    const RecordOutcome outcome = m_recordFile->GetRecordOutcome();
    m_recordFile.reset();
    const bool complete = outcome == RecordOutcome::Complete;
    if (complete) {
        wxLogMessage("finish recording.");
    } else {
        // The working file holds what was recorded up to the failure, as a
        // complete WAV file to look at; it is not offered as a recording.
        wxLogMessage(RecordFailureText(outcome));
        m_saveName.clear();
    }
    const bool loaded = LoadWave(m_wavePath);
    SetStatusText(complete ? "recorded, but not save." : "", 1);
    EnableControls(true);
    m_focusReturn.Restore();
    m_canvasPanelUp->m_mouseEnabled = true;
    m_canvasPanel->m_mouseEnabled = true;
    m_refreshTimer4Rec->Stop();
    // A recording that could not be loaded leaves the sound before it in
    // place; that one is not what the user asked to see analysed.
    if (!loaded)
        return;
    // A recording goes by the time it was made, even before it is saved.
    if (!m_saveName.empty())
        m_soundName = m_saveName;
    wxCommandEvent voiceprint;
    OnVoiceprint(voiceprint);
}

void MyFrame::OnSave(wxCommandEvent&)
{
    if (m_saveName.empty()) {
        wxLogMessage("no data to save.");
        return;
    }
    bool copied = false;
    {
        wxLogNull quiet; // the failure is reported in the program's own words
        const bool existed = wxFileExists(m_savePath);
        copied = wxCopyFile(m_wavePath, m_savePath, true);
        // A copy cut short (the disk filled up) is no recording.
        if (!copied && !existed && wxFileExists(m_savePath))
            wxRemoveFile(m_savePath);
    }
    if (!copied) {
        wxLogMessage("save data failed.");
        return;
    }
    SetStatusText(m_saveName, 1);
    m_saveName.clear();
}
