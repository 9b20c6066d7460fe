#ifndef KOEVRA_SOUND_DESCRIPTOR_H
#define KOEVRA_SOUND_DESCRIPTOR_H

#include <unistd.h>

// A file descriptor of one's own, closed with its owner: a copy of another
// (::dup), so that what reads through it may outlive the one it came from.
class Descriptor
{
public:
    explicit Descriptor(int owned) : m_fd(owned) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

#endif
