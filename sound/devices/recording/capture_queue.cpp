/*
 * Passes captured bytes between threads through one buffer under a mutex. Push fills it up to the
 * quota and the consumer empties it whole. Reset must come first, since a new queue starts closed.
 */
#include "recording/capture_queue.h"

#include <algorithm>

void CaptureQueue::Reset(std::uint64_t quota)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.clear();
    m_left = quota;
    m_closed = false;
}

void CaptureQueue::Push(const std::uint8_t* data, std::size_t size)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (EndedLocked())
            return;
        // With 40 bytes left, a push of 100 keeps the first 40 and brings m_left to 0, which ends
        // the capture.
        const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(size, m_left));
        m_pending.insert(m_pending.end(), data, data + taken);
        m_left -= taken;
    }
    m_changed.notify_one();
}

void CaptureQueue::Close()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_one();
}

bool CaptureQueue::Take(std::vector<std::uint8_t>& out)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_pending.empty() || EndedLocked(); });
    out.clear();
    if (m_pending.empty())
        return false;
    // The swap leaves the caller's emptied buffer as the next pending one, so its storage is
    // reused.
    out.swap(m_pending);
    return true;
}

CaptureQueue::Taken CaptureQueue::TakeFor(std::vector<std::uint8_t>& out, std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, wait, [this] { return !m_pending.empty() || EndedLocked(); });
    out.clear();
    if (!m_pending.empty()) {
        out.swap(m_pending);
        return Taken::Bytes;
    }
    return EndedLocked() ? Taken::Ended : Taken::Nothing;
}
