#include "reading/id3_tags.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

// libsndfile reads a file's head through a buffer of its own, and skips a
// tag by moving the buffer's read position to the tag's end, so where it
// reads the next name depends on that buffer as much as on the tag:
// - a tag that ends within the bytes already read (one of fewer than 12)
//   leaves the file's position where reading the name left it, past the
//   tag's end;
// - a longer tag is read into the buffer, which grows for it, so the file's
//   position moves on by the tag's length;
// - a tag too long for the buffer to grow to is skipped by a seek, to the
//   tag's end counted from the end of the tags before it;
// - the buffer is emptied before the next name is read, which takes room it
//   may not have: a tag that fills it leaves libsndfile reading no name.
// Whether the file goes on beyond a tag is judged by the tags' lengths alone.
namespace {

constexpr long long kTagHeadBytes = 10;
// The buffer's first size, and the most it grows to: it is asked for room
// for what it is to hold and grows to twice that, or doubles, unless that
// would pass the most.
constexpr long long kFirstBuffer = 256;
constexpr long long kMostBuffer = 100 * 1024;
// Any read into the buffer first wants this much room beyond its read position.
constexpr long long kReadRoom = 16;

// A tag's head: "ID3", its major version, a revision, flags, then the size
// of what follows the head in four bytes of seven bits each.
bool IsId3v2Head(const unsigned char* bytes)
{
    return std::memcmp(bytes, "ID3", 3) == 0 && bytes[3] >= 2 && bytes[3] <= 4;
}

long long TagBytes(const unsigned char* head)
{
    long long size = 0;
    for (long long i = 6; i < kTagHeadBytes; ++i)
        size = size << 7 | (head[i] & 0x7f);
    return kTagHeadBytes + size;
}

// The buffer's size once asked for room for `bytes` at its start.
long long Grown(long long buffer, long long bytes)
{
    const long long grown = bytes > buffer ? 2 * std::max(bytes, kFirstBuffer) : 2 * buffer;
    return grown > kMostBuffer ? buffer : grown;
}

} // namespace

std::optional<FormatName> FindFormatName(int fd)
{
    struct stat info {};
    FormatName name{0, false};
    if (::fstat(fd, &info) != 0)
        return name;
    long long tagsEnd = 0;
    long long buffer = kFirstBuffer;
    unsigned char bytes[kFormatNameBytes];
    // Each tag moves both positions on by at least its head, so the walk ends.
    while (::pread(fd, bytes, sizeof bytes, name.at) == static_cast<ssize_t>(sizeof bytes) &&
           IsId3v2Head(bytes)) {
        const long long tag = TagBytes(bytes);
        if (tagsEnd + tag >= info.st_size)
            break;
        // The tag's head has been read into the buffer when it is skipped.
        if (kTagHeadBytes + tag >= buffer)
            buffer = Grown(buffer, tag);
        if (tag > buffer) {
            name.at = tagsEnd + tag;
        } else {
            name.at += std::max<long long>(tag, kFormatNameBytes);
            if (tag + kReadRoom >= buffer) {
                if (Grown(buffer, kReadRoom) == buffer)
                    return std::nullopt;
                buffer = Grown(buffer, kReadRoom);
            }
        }
        tagsEnd += tag;
        name.behindTags = true;
    }
    return name;
}
