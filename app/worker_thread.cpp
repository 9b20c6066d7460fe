#include "worker_thread.h"

#include "ids.h"
#include "my_frame.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"

namespace {
// Lets the dialog show its full bar before the run's end is handled.
constexpr unsigned long kEndPauseMs = 200;
} // namespace

MyWorkerThread::MyWorkerThread(MyFrame* frame)
    : wxThread(wxTHREAD_JOINABLE), m_frame(frame), m_wavePara(frame->m_wavePara.get()),
      m_workPara(frame->m_workPara.get()), m_threads(frame->m_calcThreads)
{
    wxASSERT(m_frame && m_wavePara && m_workPara);
}

void MyWorkerThread::PostProgress(int value)
{
    wxCommandEvent event(wxEVT_MENU, EVT_CALC_PROGRESS);
    event.SetInt(value);
    m_frame->GetEventHandler()->AddPendingEvent(event);
}

wxThread::ExitCode MyWorkerThread::Entry()
{
    CWorkMemory& work = *m_workPara;
    const int frames = work.m_frameCount;
    if (!m_frame->IsCalcCancelled()) {
        // The frames go to every core; each is reported, in order, as it is
        // taken, so the dialog's bar shows the share of frames under way. A
        // set-up span has at least 10 frames. The levels follow on the same
        // threads while their cores are still busy, before the pause; a
        // cancelled run leaves them as they were.
        VoiceprintRunCalls calls;
        calls.starting = [this, frames](int i) { PostProgress(100 * i / (frames - 1)); };
        calls.cancelled = [this] { return m_frame->IsCalcCancelled(); };
        runVoiceprint(work, m_wavePara->m_sensitivity, m_threads, calls);
    }
    Sleep(kEndPauseMs);
    PostProgress(-1);
    return nullptr;
}
