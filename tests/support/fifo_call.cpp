/*
 * Runs the call on the caller's own thread while a second thread waits up to five seconds for it
 * to return, then briefly opens the write end of the FIFO. The two flags are shared under one
 * mutex.
 */
#include "fifo_call.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace koevra_test {

bool ReturnsWithoutAWriter(const std::string& fifo, const std::function<void()>& call)
{
    std::mutex mutex;
    std::condition_variable done;
    bool returned = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!returned) {
            // A wake-up before the deadline may be spurious, so returned is simply tested again
            // against the same fixed deadline.
            if (done.wait_until(lock, deadline) != std::cv_status::timeout)
                continue;
            // A writer can open without blocking only once a reader is waiting.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                released = true;
            }
            // The open fails until a reader waits, and the call may open the FIFO more than once,
            // so the attempt repeats until returned is set.
            done.wait_for(lock, std::chrono::milliseconds(50));
        }
    });
    call();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        returned = true;
    }
    done.notify_one();
    watchdog.join();
    // No lock is needed here: the join has ended the other thread that writes released.
    return !released;
}

} // namespace koevra_test
