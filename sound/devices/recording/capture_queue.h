#ifndef KOEVRA_SOUND_CAPTURE_QUEUE_H
#define KOEVRA_SOUND_CAPTURE_QUEUE_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// Hands captured bytes from the audio thread to the thread that writes them.
// It accepts exactly a quota of bytes and drops the rest, so a capture ends at
// a byte count fixed in advance however the device cuts its buffers. The
// audio thread only appends under a short lock and never waits for the disk.
class CaptureQueue
{
public:
    // Starts a new capture of quota bytes; not to be called while a producer
    // or a consumer is active.
    void Reset(std::uint64_t quota);

    // Producer side: appends what still fits in the quota.
    void Push(const std::uint8_t* data, std::size_t size);

    // Ends the capture early: bytes already pushed are still handed out,
    // later pushes are dropped.
    void Close();

    // Consumer side: waits for bytes, then moves all pending bytes into out
    // and returns true. Returns false once the capture has ended (quota
    // reached or closed) and everything has been handed out.
    bool Take(std::vector<std::uint8_t>& out);

    // As Take, but waits at most for the given time, so the consumer can
    // look after the producer meanwhile.
    enum class Taken
    {
        Bytes,   // out holds the pending bytes
        Nothing, // nothing arrived in time; out is empty
        Ended,   // the capture has ended and everything has been handed out
    };
    Taken TakeFor(std::vector<std::uint8_t>& out, std::chrono::milliseconds wait);

private:
    bool EndedLocked() const { return m_closed || m_left == 0; }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::uint8_t> m_pending;
    std::uint64_t m_left = 0;
    bool m_closed = true;
};

#endif
