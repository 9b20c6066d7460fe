#ifndef KOEVRA_APP_MY_FRAME_H
#define KOEVRA_APP_MY_FRAME_H

#include <chrono>
#include <memory>

#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "change_range_listener.h"

class CWavPara;
class CWorkMemory;
class LboxLogger;
class MMBoardFile;
class myCanvasPanel;
class wxBoxSizer;
class wxButton;
class wxChoice;
class wxListBox;
class wxPanel;
class wxProgressDialog;
class wxSound;

// The main window and the hub of the program: it owns the sound, the analysis
// work memory, both drawing panels and the log list, and carries every command.
class MyFrame : public wxFrame, public IProcChangeRangeListener
{
public:
    explicit MyFrame(const wxString& title);
    ~MyFrame() override;

    void InitAfterShow();
    // Shows the analysis span as a waveform above and the restored spectrum of
    // its first frame below; run whenever the sound or its span has changed.
    void ShowAnalysisData();

    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnRec(wxCommandEvent& event);
    void OnVoiceprint(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnRedraw(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnRead(wxCommandEvent& event);
    void OnCalcProgress(wxCommandEvent& event);
    void OnRecTimer(wxTimerEvent& event);
    void OnPlayTimer(wxTimerEvent& event);

    // Reads and shows the sound of a WAV file; false, with the reasons logged,
    // when the file cannot be used, and the sound loaded before stays in place.
    bool LoadWave(const wxString& path);
    // What the read command does with the file the user chose: loads it, logs
    // its path and, once it is in place, names it in the status bar.
    void ReadChosenFile(const wxString& path);
    // Files dropped on the window: the first is read as the read command reads
    // it. False, with nothing done, while the read command takes no click.
    bool ReadDroppedFiles(const wxArrayString& paths);
    // Runs the command of a button as its click does, only while the button
    // takes clicks: the keyboard's way to the buttons.
    void OnKeyCommand(wxCommandEvent& event);
    // The button would react to a click now: it is enabled and no
    // calculation blocks the window.
    bool TakesClick(const wxWindow* button) const;
    void BuildWaveImage(wxSound& sound);
    void StartVoiceprintCalc();
    bool IsCalcCancelled();
    void ReportRecording();
    wxString GetExeDir() const;
    wxString MakeTimeStampName() const;

    void ProcSetRange() override;
    void ProcResetRange() override;
    void ProcPlay() override;
    void ProcStop() override;
    void ProcRedraw() override;
    void ProcVoiceprint() override;
    void ProcFreqUpperUp() override;
    void ProcFreqUpperDown() override;
    void ProcFreqLowerUp() override;
    void ProcFreqLowerDown() override;
    void ProcFreqRangeReset() override;
    void ProcPowerUpperUp() override;
    void ProcPowerUpperDown() override;
    void ProcPowerLowerUp() override;
    void ProcPowerLowerDown() override;
    void ProcPowerRangeReset() override;
    void ProcSensitivityUp() override;
    void ProcSensitivityDown() override;
    void ProcSensitivityReset() override;
    void ProcShowStandard() override;
    void ProcShowRestored() override;
    void ProcPitch() override;

    wxPanel* m_panel;
    wxBoxSizer* m_sizerFrame;
    wxButton* m_btnRec;
    wxButton* m_btnVoiceprint;
    wxButton* m_btnSave;
    wxButton* m_btnAbout;
    wxButton* m_btnQuit;
    wxButton* m_btnRedraw;
    wxButton* m_btnPlay;
    wxButton* m_btnStop;
    wxButton* m_btnRead;
    wxChoice* m_choice;
    myCanvasPanel* m_canvasPanelUp;
    myCanvasPanel* m_canvasPanel;
    wxListBox* m_lboxLog;
    std::unique_ptr<LboxLogger> m_logTarget;
    wxProgressDialog* m_dlgProgress;
    bool m_calcCancel;
    wxCriticalSection m_csCalcCancel;
    wxString m_wavePath;
    wxString m_savePath;
    wxString m_saveName;
    std::unique_ptr<wxSound> m_sound;
    std::unique_ptr<CWavPara> m_wavePara;
    std::unique_ptr<CWorkMemory> m_workPara;
    int m_spanOffset;
    std::unique_ptr<MMBoardFile> m_recordFile;
    std::unique_ptr<wxTimer> m_refreshTimer4Rec;
    std::unique_ptr<wxTimer> m_refreshTimer;
    int m_playRemainMs;
    int m_playPos;
    int m_playStep;

    // The sound data, the work memory and the panels describe the same sound:
    // false after a failed or refused load, so no command reads past the samples.
    bool m_soundReady = false;
    // A voiceprint run has completed since the span was last set up, so the
    // result matrices hold defined values.
    bool m_voiceprintReady = false;
    // Keeps every window but the progress dialog from taking input from the
    // start of a calculation until its end has been handled, even once the
    // finished dialog has been closed.
    std::unique_ptr<wxWindowDisabler> m_calcBlock;

private:
    // Sets the analysis span up and keeps the panels from ever drawing arrays
    // that the work memory released on the way.
    bool SetUpAnalysisSpan(int offset, int length);
    void ReanalyseSpan();
    void ShowVoiceprint(const double* matrixDb);
    void ChangeBounds(int freqLow, int freqHigh, double powerLow, double powerHigh, bool refused,
                      const wxString& report);
    void UpdateProgress(int percent);
    void RequestCalcCancel();
    void FinishVoiceprintCalc();
    void CreateOperationControls(wxPanel* parent, wxSizer* sizerOpe);
    void CreateGraphControls(wxPanel* parent, wxSizer* sizerGraph);
    void EnableControls(bool enable);
    void InstallKeyCommands();
    void InstallDropTarget();

    // The progress dialog is inside its own update (and its modal wait).
    bool m_progressUpdating = false;
    // The run's end arrived during that update and is handled once it returns.
    bool m_calcEndPending = false;
    // When the running calculation's dialog was last redrawn; never, before its first report.
    std::chrono::steady_clock::time_point m_progressShownAt;

    wxDECLARE_EVENT_TABLE();
};

// Computes the pitch and power tracks of the voiceprint the panel shows and
// hands them to it; does nothing unless the panel shows a voiceprint.
void extractPitch(MyFrame& frame, CWorkMemory* work, myCanvasPanel* panel);

#endif
