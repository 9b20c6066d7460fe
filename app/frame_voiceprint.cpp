// The voiceprint run: a worker thread computes every frame and its levels
// behind a modal progress dialog; the frame turns them into the picture and
// plays.
#include "my_frame.h"

#include <wx/log.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/progdlg.h>

#include "canvas_panel.h"
#include "panel_feeds.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"
#include "worker_thread.h"

namespace {
constexpr int kProgressStyle =
    wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME;
// A redraw of the dialog costs several frames of the calculation, and the
// worker reports every frame: between the first report and the last, the
// dialog is redrawn no more often than this.
constexpr std::chrono::milliseconds kProgressRedrawInterval{40};
} // namespace

void MyFrame::OnVoiceprint(wxCommandEvent&)
{
    StopPlayback();
    if (!m_feeds->SoundReady())
        return;
    ProcSetRange();
    StartVoiceprintCalc();
}

void MyFrame::ProcVoiceprint()
{
    wxCommandEvent event;
    OnVoiceprint(event);
}

void MyFrame::StartVoiceprintCalc()
{
    m_canvasPanelUp->RedrawWavePanel();
    m_canvasPanel->RedrawVoiceprintPanel();
    Refresh();
    Update();
    wxLogMessage("start voiceprint calculation.");

    auto worker = std::make_unique<MyWorkerThread>(this);
    if (worker->Create() != wxTHREAD_NO_ERROR) {
        wxLogError("Can't create thread!");
        return;
    }
    if (m_dlgProgress) {
        m_dlgProgress->Destroy();
        m_dlgProgress = nullptr;
    }
    // Taken before the dialog exists: the dialog's own blocking ends when it
    // is closed, and the finished dialog may be closed before the worker has
    // ended.
    m_focusReturn.Remember(*this, *m_btnVoiceprint);
    m_calcRun.block = std::make_unique<wxWindowDisabler>();
    m_calcCancel = false;
    m_calcRun.shownAt = {};
    m_worker = std::move(worker);
    // Started before the dialog is made, so the frames are computed while the
    // dialog is built and first drawn. The worker's reports wait in the event
    // queue until this returns, and the dialog is there by then: making it
    // handles no events.
    m_worker->Run();
    m_dlgProgress = new wxProgressDialog("Status dialog",
                                         "Wait until the calculation terminates or press [Cancel]",
                                         100, this, kProgressStyle);
}

void MyFrame::RequestCalcCancel()
{
    wxCriticalSectionLocker lock(m_csCalcCancel);
    m_calcCancel = true;
}

void MyFrame::JoinWorker()
{
    if (!m_worker)
        return;
    m_worker->Wait();
    m_worker.reset();
}

bool MyFrame::IsCalcCancelled()
{
    wxCriticalSectionLocker lock(m_csCalcCancel);
    return m_calcCancel;
}

void MyFrame::OnCalcProgress(wxCommandEvent& event)
{
    const int value = event.GetInt();
    if (value != -1) {
        UpdateProgress(value);
        return;
    }
    // The end is the worker's last word: it is returning, and is waited for
    // here so that it is gone before anything else happens.
    JoinWorker();
    if (m_calcRun.updating) {
        // The dialog shows its finished state and waits inside its own update:
        // end that wait, and finish once the update has returned, because the
        // dialog must not be destroyed underneath it. Its Close button may
        // have ended the wait already, in the same round of events.
        m_calcRun.endPending = true;
        if (m_dlgProgress->IsModal())
            m_dlgProgress->EndModal(wxID_OK);
        return;
    }
    FinishVoiceprintCalc();
}

void MyFrame::UpdateProgress(int percent)
{
    if (!m_dlgProgress)
        return;
    const auto now = std::chrono::steady_clock::now();
    const bool shownBefore = m_calcRun.shownAt != std::chrono::steady_clock::time_point{};
    if (percent != 100 && shownBefore && now - m_calcRun.shownAt < kProgressRedrawInterval) {
        // Not redrawn this time, but a Cancel pressed meanwhile counts at once.
        if (m_dlgProgress->WasCancelled())
            RequestCalcCancel();
        return;
    }
    m_calcRun.shownAt = now;
    m_calcRun.updating = true;
    const bool goOn = m_dlgProgress->Update(percent, wxEmptyString);
    m_calcRun.updating = false;
    if (!goOn)
        RequestCalcCancel();
    if (m_calcRun.endPending) {
        m_calcRun.endPending = false;
        FinishVoiceprintCalc();
    }
}

void MyFrame::FinishVoiceprintCalc()
{
    if (m_dlgProgress) {
        m_dlgProgress->Destroy();
        m_dlgProgress = nullptr;
    }
    m_calcRun.block.reset();
    m_focusReturn.Restore();
    if (IsCalcCancelled()) {
        wxLogMessage("stop voiceprint calculation.");
        return;
    }
    // An empty work memory (its set-up failed) has nothing to show.
    if (m_workPara->m_frameCount == 0)
        return;
    wxWakeUpIdle();
    m_feeds->ShowVoiceprint(*m_wavePara, *m_workPara, myCanvasPanel::kShowRestored);
    Refresh();
    Update();
    wxLogMessage("finish voiceprint calculation.");
    wxCommandEvent play;
    OnPlay(play);
}
