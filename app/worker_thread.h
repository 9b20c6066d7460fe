#ifndef KOEVRA_APP_WORKER_THREAD_H
#define KOEVRA_APP_WORKER_THREAD_H

#include <wx/thread.h>

class CWavPara;
class CWorkMemory;
class MyFrame;

// Computes the standard and restored spectrum of every frame of the analysis
// span, the frames shared among the frame's m_calcThreads threads (this one
// and helpers it starts and waits for), and then, unless cancelled, the
// levels of both matrices (m_stdDb, m_restDb). It reports only through
// progress events posted to the frame (the percentage before each frame, in
// frame order, -1 at the end) and never touches a window.
// The frame owns it and waits for its end, so nothing of it outlives the
// frame or the toolkit.
class MyWorkerThread : public wxThread
{
public:
    explicit MyWorkerThread(MyFrame* frame);

    ExitCode Entry() override;

    MyFrame* m_frame;
    CWavPara* m_wavePara;
    CWorkMemory* m_workPara;
    // The threads the frames are computed on, this one among them.
    int m_threads;

private:
    void PostProgress(int value);
};

#endif
