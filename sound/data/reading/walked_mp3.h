#ifndef KOEVRA_SOUND_WALKED_MP3_H
#define KOEVRA_SOUND_WALKED_MP3_H

#include <atomic>
#include <thread>

#include "reading/descriptor.h"
#include "reading/sndfile_handle.h"

// An MP3 file's libsndfile handle that has found every frame of the file
// once, made on a thread of its own. libsndfile's MP3 decoder finds the
// frame a seek goes to by walking the frame headers from the furthest it has
// seen, which for the end of an hour's file takes half a second; a handle
// that has walked the whole file seeks anywhere at once.
class WalkedMp3
{
public:
    // Starts the walk on a copy of the open file fd, of `frames` frames.
    WalkedMp3(int fd, long long frames);
    // Stops a walk still under way, within a step of it, and waits for it.
    ~WalkedMp3();
    WalkedMp3(const WalkedMp3&) = delete;
    WalkedMp3& operator=(const WalkedMp3&) = delete;

    // The walked handle, once the walk is done: waited for where it is under
    // way (the rest of the walk is what a seek ahead would do itself). None
    // where the walk failed, and after it was taken once.
    Sndfile Take();

private:
    void Walk(long long frames);

    Descriptor m_fd;
    std::atomic<bool> m_stop{false};
    Sndfile m_walked;
    std::thread m_thread;
};

#endif
