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

// An installed program usually lives in a folder its user cannot write; the
// recordings then go to the user's own data folder, created on demand.
wxString WritableRecordDir(const wxString& exeDir)
{
    if (wxFileName::IsDirWritable(exeDir))
        return exeDir;
    const wxString userDir = wxStandardPaths::Get().GetUserDataDir();
    if (!wxFileName::DirExists(userDir) && !wxFileName::Mkdir(userDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return exeDir;
    wxLogMessage("%s", "program folder not writable, recording into " + userDir + ".");
    return wxFileName::DirName(userDir).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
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
    wxCommandEvent stop;
    OnStop(stop);
    if (m_recordFile) {
        wxLogMessage("record stream already exist something wrong.");
        return;
    }

    const wxString exeDir = GetExeDir();
    m_saveName = MakeTimeStampName();
    if (!exeDir.empty()) {
        const wxString dir = WritableRecordDir(exeDir);
        m_wavePath = JoinPath(dir, "temp.wav");
        m_savePath = JoinPath(dir, m_saveName);
    } else {
        m_wavePath = "safe.wav";
        m_saveName.clear();
        wxLogMessage("getting dirname failed, \"safe.wav\" in current dir saved.");
    }

    m_recordFile = OpenRecordFile(m_wavePath);
    if (!m_recordFile) {
        wxLogMessage("record stream make failed.");
        return;
    }
    const int selection = m_choice->GetSelection();
    if (selection < 0 || selection >= static_cast<int>(WXSIZEOF(kRecordSeconds))) {
        wxLogMessage("recording time set failed, something wrong.");
        return;
    }

    EnableControls(false);
    m_canvasPanelUp->m_mouseEnabled = false;
    m_canvasPanel->m_mouseEnabled = false;
    m_refreshTimer4Rec->Start(kRecordTimerMs, wxTIMER_CONTINUOUS);
    m_recordFile->StartRecord(kRecordSeconds[selection]);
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
    m_recordFile.reset();
    wxLogMessage("finish recording.");
    LoadWave(m_wavePath);
    SetStatusText("recorded, but not save.", 1);
    EnableControls(true);
    m_canvasPanelUp->m_mouseEnabled = true;
    m_canvasPanel->m_mouseEnabled = true;
    m_refreshTimer4Rec->Stop();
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
        copied = wxCopyFile(m_wavePath, m_savePath, true);
    }
    if (!copied) {
        wxLogMessage("save data failed.");
        return;
    }
    SetStatusText(m_saveName, 1);
    m_saveName.clear();
}
