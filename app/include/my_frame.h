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
#include "focus_return.h"

class CWavPara;
class CWorkMemory;
class LboxLogger;
class MMBoardFile;
class MyWorkerThread;
class OpenSoundFile;
class PanelFeeds;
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
    // Stops a calculation still under way and closes its dialog before the
    // window goes (see my_frame.cpp).
    bool Destroy() override;

    void InitAfterShow();
    // Shows the analysis span as a waveform above and the restored spectrum of
    // its first frame below; run whenever the sound or its span has changed.
    void ShowAnalysisData();
    // What the panels are fed, and so whether the shown sound and its
    // voiceprint may be acted on.
    const PanelFeeds& Feeds() const { return *m_feeds; }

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

    // Reads and shows the sound of a file of any format the reader opens (its
    // first part, for a long file); false, with the reasons logged, when the
    // file cannot be used, and the sound loaded before stays in place.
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
    // What the stop button does, and what each command that plays, reads,
    // records or computes anew does first: the sound falls silent, the
    // play-position line goes and both panels are drawn afresh.
    void StopPlayback();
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
    // Each offers a save dialog or acts only while the voiceprint panel
    // offers it in its context menu.
    void ProcSavePicture() override;
    void ProcCopyPicture() override;
    void ProcSavePitch() override;

    // A long file, part by part: the next, the previous, the first and the
    // last part of the file the shown sound came from, and the part at a
    // time the user types, each loaded as a read loads a file. Each does
    // what its key does, only while the read command would take a click.
    // Moves asked for while a part is being read are merged into one.
    void OnNextPart(wxCommandEvent& event);
    void OnPreviousPart(wxCommandEvent& event);
    void OnFirstPart(wxCommandEvent& event);
    void OnLastPart(wxCommandEvent& event);
    void OnGoToTime(wxCommandEvent& event);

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
    // The file of the shown sound: the one read, or a recording's working
    // file, which the save command copies.
    wxString m_wavePath;
    // The file the shown sound was read from, which its parts come from.
    wxString m_soundPath;
    // Its decoder, kept open for the reads of its parts.
    std::unique_ptr<OpenSoundFile> m_openSound;
    // A move through the file asked for and not yet shown: where it goes.
    struct PartMove
    {
        bool pending = false;
        long long firstFrame = 0;
        wxString path;
    };
    PartMove m_partMove;
    // The name the shown sound goes by: its file's, or a recording's
    // time-stamped one; the files taken out of it are named after it.
    wxString m_soundName;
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

    // The running calculation's thread, from its start until its end has been
    // waited for.
    std::unique_ptr<MyWorkerThread> m_worker;
    // The threads a calculation computes its frames and levels on: one per
    // core. Tests set other counts.
    int m_calcThreads;

private:
    // Sets the analysis span up and keeps the panels from ever drawing arrays
    // that the work memory released on the way.
    bool SetUpAnalysisSpan(int offset, int length);
    // Analyses the span's first frame afresh and shows it (ShowSpan).
    void ReanalyseSpan();
    // Shows the span and its first frame as they are analysed, at once.
    void ShowSpan();
    // Shows the result matrix of a display mode (kShowStandard or
    // kShowRestored) and makes it the panel's mode.
    void ShowVariant(int displayMode);
    void ChangeBounds(int freqLow, int freqHigh, double powerLow, double powerHigh, bool refused,
                      const wxString& report);
    // Stops the play-position line and takes it off the waveform.
    void EndPlayLine();
    // The voiceprint panel's first paint: the window has appeared.
    void OnFirstPaint(wxPaintEvent& event);
    void UpdateProgress(int percent);
    void RequestCalcCancel();
    void JoinWorker();
    void FinishVoiceprintCalc();
    void CreateOperationControls(wxPanel* parent, wxSizer* sizerOpe);
    void CreateGraphControls(wxPanel* parent, wxSizer* sizerGraph);
    void EnableControls(bool enable);
    void InstallKeyCommands();
    // Where the next move through the shown sound's file starts: the part a
    // move not yet shown goes to, or the shown part.
    long long PartMoveBase() const;
    // Asks for the part that starts at firstFrame; it is read once the
    // events already queued (more presses of the keys) have been handled.
    void MoveToPart(long long firstFrame);
    void ShowAskedPart();
    // Loads the part of the shown sound's file that starts at firstFrame and
    // says which it is.
    void ShowPartFrom(long long firstFrame);
    // The status bar's second field for the shown sound read from a file:
    // its name, and for a long file where the shown part lies.
    void ShowPlace();
    // Loads the part of a file that starts at firstFrame, as LoadWave loads
    // the first. A read of a long file says that only its first part is
    // shown; a move to one of its parts says which part it is instead.
    bool LoadSound(const wxString& path, long long firstFrame, bool read);
    void InstallDropTarget();
    // A save dialog for a file taken out of the shown sound, offering the
    // sound's name with the suffix in the sound's folder; the chosen path,
    // or empty when the user cancelled. The filter chosen goes to `filter`.
    wxString AskSavePath(const wxString& message, const wxString& suffix, const wxString& wildcard,
                         int* filter = nullptr);

    // One voiceprint run as the GUI thread sees it. The start blocks input to
    // every window but the progress dialog; each report of the worker may
    // redraw the dialog, and that update may wait modally once it shows 100 %;
    // an end that arrives during such an update is held until it returns,
    // because the dialog must outlive its own update; the finish destroys the
    // dialog and lifts the block.
    struct CalcRun
    {
        // Held from the start until the end has been handled, even once the
        // finished dialog has been closed.
        std::unique_ptr<wxWindowDisabler> block;
        // The progress dialog is inside its own update (and its modal wait).
        bool updating = false;
        // The end arrived during that update.
        bool endPending = false;
        // When the dialog was last redrawn; never, before the run's first report.
        std::chrono::steady_clock::time_point shownAt;
    };
    CalcRun m_calcRun;
    // A recording and a voiceprint run take the controls away; their ends give
    // the keyboard focus back.
    FocusReturn m_focusReturn;

    std::unique_ptr<PanelFeeds> m_feeds;

    wxDECLARE_EVENT_TABLE();
};

// Computes the pitch and power tracks of the voiceprint the panel shows and
// hands them to it; does nothing unless the panel shows a voiceprint.
void extractPitch(MyFrame& frame, CWorkMemory* work, myCanvasPanel* panel);

#endif
