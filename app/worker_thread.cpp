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
      m_workPara(frame->m_workPara.get())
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
        int acc = 0;
        for (int i = 0; i < frames && !TestDestroy(); ++i) {
            PostProgress(acc / (frames - 1)); // a set-up span has at least 10 frames
            computeVoiceprintFrame(work, i, m_wavePara->m_sensitivity);
            acc += 100;
            if (m_frame->IsCalcCancelled())
                break;
        }
    }
    Sleep(kEndPauseMs);
    PostProgress(-1);
    return nullptr;
}
