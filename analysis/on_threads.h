#ifndef KOEVRA_ANALYSIS_ON_THREADS_H
#define KOEVRA_ANALYSIS_ON_THREADS_H

#include <functional>

// Runs body(t) for t = 0 ... threads - 1 at once, t = 0 on the calling thread
// and each other one on a thread of its own, and returns when every one has
// returned. A thread the system cannot start is left out, so the bodies share
// their work by taking it piece by piece from a common store until none is
// left: fewer bodies then still do all of it. threads below 1 count as 1.
void onThreads(int threads, const std::function<void(int t)>& body);

#endif
