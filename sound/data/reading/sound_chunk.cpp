#include "reading/sound_chunk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Real WAV and AIFF files hold a handful of chunks; a file that makes the
// walk below take more steps than this is not one.
constexpr int kMostChunks = 4096;

std::uint64_t numberAt(const unsigned char* bytes, int width, bool bigEndian)
{
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= static_cast<std::uint64_t>(bytes[bigEndian ? width - 1 - i : i]) << (8 * i);
    return v;
}

// How a chunked sound file is laid out: where its chunks start, how each
// chunk's head is built, and which chunk holds the sound.
struct ChunkLayout
{
    long long firstChunk;
    int idBytes;   // 4, or a 16-byte GUID in Sony's Wave64
    int sizeBytes; // 4, or 8 in Wave64
    bool bigEndian;
    bool sizeCountsHead; // Wave64's sizes include the chunk's own head
    int align;           // chunks start at multiples of this
    const char* soundChunk;
};

// The layout of the file, from its first 12 bytes; none for files that are
// not chunked this way.
const ChunkLayout* LayoutOf(const unsigned char* header)
{
    static const ChunkLayout kWave = {12, 4, 4, false, false, 2, "data"};
    static const ChunkLayout kAiff = {12, 4, 4, true, false, 2, "SSND"};
    static const ChunkLayout kWave64 = {40, 16, 8, false, true, 8, "data"};
    const bool wave = std::memcmp(header + 8, "WAVE", 4) == 0;
    if ((std::memcmp(header, "RIFF", 4) == 0 || std::memcmp(header, "RF64", 4) == 0) && wave)
        return &kWave;
    if (std::memcmp(header, "FORM", 4) == 0 &&
        (std::memcmp(header + 8, "AIFF", 4) == 0 || std::memcmp(header + 8, "AIFC", 4) == 0))
        return &kAiff;
    if (std::memcmp(header, "riff", 4) == 0)
        return &kWave64;
    return nullptr;
}

// An empty data chunk may be followed by further chunks (a list of tags,
// say): bytes at `at` that read as the head of a chunk that fits in the file
// are a chunk, not sound that a streaming writer left without a length.
bool ChunkHeadAt(int fd, long long at, long long size)
{
    unsigned char head[8];
    if (::pread(fd, head, sizeof head, at) != static_cast<ssize_t>(sizeof head))
        return false;
    const bool named =
        std::all_of(head, head + 4, [](unsigned char c) { return c >= 0x20 && c <= 0x7E; });
    return named && numberAt(head + 4, 4, false) <= static_cast<std::uint64_t>(size - at - 8);
}

} // namespace

SoundChunk SoundChunkOf(int fd)
{
    struct stat info {};
    unsigned char header[12];
    if (::fstat(fd, &info) != 0 ||
        ::pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
        return {};
    const ChunkLayout* const layout = LayoutOf(header);
    if (!layout)
        return {};
    const bool riff = std::memcmp(header, "RIFF", 4) == 0;
    const long long size = info.st_size;
    const int headBytes = layout->idBytes + layout->sizeBytes;
    // RF64 states the sound's length in its ds64 chunk, as its data chunk's
    // 32 bits cannot.
    std::uint64_t ds64Data = 0;
    long long at = layout->firstChunk;
    for (int chunk = 0; chunk < kMostChunks; ++chunk) {
        unsigned char head[24];
        if (::pread(fd, head, headBytes, at) != headBytes)
            return {};
        std::uint64_t length = numberAt(head + layout->idBytes, layout->sizeBytes, layout->bigEndian);
        if (layout->sizeCountsHead)
            length = length < static_cast<std::uint64_t>(headBytes) ? 0 : length - headBytes;
        if (std::memcmp(head, "ds64", 4) == 0 && length >= 16) {
            unsigned char sizes[16];
            if (::pread(fd, sizes, sizeof sizes, at + headBytes) == static_cast<ssize_t>(sizeof sizes))
                ds64Data = numberAt(sizes + 8, 8, false);
        }
        const long long sizeAt = at + layout->idBytes;
        at += headBytes;
        if (std::memcmp(head, layout->soundChunk, 4) == 0) {
            const long long following = size - at;
            const bool soundFollows = following > 0 && !ChunkHeadAt(fd, at, size);
            if (riff && (length == 0xFFFFFFFFu || (length == 0 && soundFollows)))
                return {SoundChunk::Unstated, sizeAt};
            if (length == 0xFFFFFFFFu && ds64Data > 0)
                length = ds64Data;
            return {length > static_cast<std::uint64_t>(following) ? SoundChunk::Beyond : SoundChunk::Fits};
        }
        if (length > static_cast<std::uint64_t>(size))
            return {}; // a chunk that cannot be there: the decoder refuses the file
        at += static_cast<long long>(length);
        at += (layout->align - at % layout->align) % layout->align;
    }
    return {SoundChunk::Beyond};
}
