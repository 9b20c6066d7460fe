#include "reading/walked_mp3.h"

#include <algorithm>
#include <string>

#include <fcntl.h>

#include <unistd.h>

namespace {

// The open file fd opened once more, at a position of its own: the walk
// reads beside the decoder that reads through fd's copies, and must not
// move their position.
int OpenedAgain(int fd)
{
    return ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
}

// Frames the walk goes at a time between looks at whether to stop: a
// minute of sound at 44.1 kHz, a few milliseconds of walking.
constexpr long long kStepFrames = 1 << 21;

} // namespace

WalkedMp3::WalkedMp3(int fd, long long frames) : m_fd(OpenedAgain(fd)), m_thread(&WalkedMp3::Walk, this, frames) {}

WalkedMp3::~WalkedMp3()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void WalkedMp3::Walk(long long frames)
{
    SF_INFO info{};
    // libsndfile closes the descriptor it is given; the walk's own stays.
    if (m_fd.get() < 0 || ::lseek(m_fd.get(), 0, SEEK_SET) != 0)
        return;
    Sndfile file(sf_open_fd(::dup(m_fd.get()), SFM_READ, &info, SF_TRUE));
    if (!file)
        return;
    for (long long at = std::min(kStepFrames, frames - 1); !m_stop; at = std::min(at + kStepFrames, frames - 1)) {
        if (sf_seek(file.get(), at, SEEK_SET) != at)
            return;
        if (at == frames - 1)
            break;
    }
    if (!m_stop)
        m_walked = std::move(file);
}

Sndfile WalkedMp3::Take()
{
    if (m_thread.joinable())
        m_thread.join();
    return std::move(m_walked);
}
