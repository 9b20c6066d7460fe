#include "reading/media_container.h"

#include <cstring>

#include <unistd.h>

const char* MediaContainerOf(int fd)
{
    unsigned char head[12] = {};
    if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head))
        return nullptr;
    if (std::memcmp(head + 4, "ftyp", 4) == 0 || std::memcmp(head + 4, "moov", 4) == 0 ||
        std::memcmp(head + 4, "mdat", 4) == 0)
        return "MP4";
    if (head[0] == 0x1A && head[1] == 0x45 && head[2] == 0xDF && head[3] == 0xA3)
        return "Matroska";
    // An ADTS frame's sync word, with the layer bits MPEG audio never uses.
    if (head[0] == 0xFF && (head[1] & 0xF6) == 0xF0)
        return "ADTS AAC";
    return nullptr;
}
