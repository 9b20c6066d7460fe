/*
 * Shows a WAV file to libsndfile through virtual I/O callbacks, overlaying four size bytes on what
 * is read from the descriptor. The constructor computes those bytes once from the real file
 * length, and Open passes the object itself as the callbacks' user data. The read position belongs
 * to the object, so handles opened on the same view share it.
 */
#include "reading/length_to_file_end.h"

#include <algorithm>
#include <cstdint>

#include <sys/stat.h>
#include <unistd.h>

LengthToFileEnd::LengthToFileEnd(int fd, long long sizeAt)
    : m_fd(fd), m_fileSize(0), m_position(0), m_sizeAt(sizeAt), m_size{}
{
    struct stat info {};
    if (::fstat(fd, &info) == 0)
        m_fileSize = info.st_size;
    // A chunk's size has 32 bits; of a longer file the first 4 GiB of sound
    // are stated.
    const long long following = std::max(0LL, m_fileSize - sizeAt - 4);
    // A 1044-byte file with sizeAt 40 gives 1000.
    const std::uint32_t size = static_cast<std::uint32_t>(std::min<long long>(following, 0xFFFFFFFFLL));
    for (int i = 0; i < 4; ++i)
        m_size[i] = static_cast<unsigned char>(size >> (8 * i));
}

SNDFILE* LengthToFileEnd::Open(SF_INFO& info)
{
    SF_VIRTUAL_IO io = {Length, Seek, Read, Write, Tell};
    m_position = 0;
    return sf_open_virtual(&io, SFM_READ, &info, this);
}

sf_count_t LengthToFileEnd::Length(void* self)
{
    return static_cast<LengthToFileEnd*>(self)->m_fileSize;
}

sf_count_t LengthToFileEnd::Seek(sf_count_t offset, int whence, void* self)
{
    LengthToFileEnd& view = *static_cast<LengthToFileEnd*>(self);
    const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? view.m_position : view.m_fileSize;
    // A position past the end is kept; Read then returns 0.
    view.m_position = std::max(0LL, base + offset);
    return view.m_position;
}

sf_count_t LengthToFileEnd::Read(void* dst, sf_count_t count, void* self)
{
    LengthToFileEnd& view = *static_cast<LengthToFileEnd*>(self);
    // Reading at an explicit offset leaves the descriptor's own position untouched.
    const ssize_t got = ::pread(view.m_fd, dst, static_cast<std::size_t>(count), view.m_position);
    if (got <= 0)
        return 0;
    // The stated size replaces the bytes of the file's own that it covers.
    unsigned char* const bytes = static_cast<unsigned char*>(dst);
    for (long long i = 0; i < 4; ++i) {
        // A read may start inside the field: with sizeAt 40 and position 42, only its last two
        // bytes are replaced, at indexes 0 and 1.
        const long long at = view.m_sizeAt + i - view.m_position;
        if (at >= 0 && at < got)
            bytes[at] = view.m_size[i];
    }
    view.m_position += got;
    return got;
}

sf_count_t LengthToFileEnd::Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t LengthToFileEnd::Tell(void* self) { return static_cast<LengthToFileEnd*>(self)->m_position; }
