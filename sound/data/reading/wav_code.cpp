/*
 * Reads just enough of a file, by position, to put into words the sample code or width that its
 * fmt chunk declares when libsndfile does not decode it. The walk checks the twelve bytes of RIFF
 * or RF64 and WAVE, then goes from chunk header to chunk header until the fmt chunk turns up.
 * Every other result, be it a different kind of file, a read that falls short or a code that is
 * decoded, comes back as an empty string.
 */
#include "reading/wav_code.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <unistd.h>

namespace {

constexpr unsigned kPcm = 0x0001;
constexpr unsigned kFloat = 0x0003;
constexpr unsigned kExtensible = 0xFFFE;

// The other codes libsndfile decodes in a WAV file: ADPCM, A-law, µ-law,
// GSM 6.10, G.721 and MPEG. A file of one of them that does not open is
// damaged, not of an unread code.
constexpr unsigned kOtherDecodedCodes[] = {0x0002, 0x0006, 0x0007, 0x0011, 0x0031,
                                           0x0040, 0x0050, 0x0055};

// A WAV file whose chunks lead nowhere within this many steps is not one.
constexpr int kMostChunks = 4096;

unsigned le16(const unsigned char* bytes) { return bytes[0] | bytes[1] << 8u; }

std::uint32_t le32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(le16(bytes)) | static_cast<std::uint32_t>(le16(bytes + 2)) << 16;
}

bool readAt(int fd, unsigned char* dst, std::size_t count, long long at)
{
    // The read leaves the descriptor's own position alone. A short read at the end of the file and
    // the -1 of an error both fail the comparison, so no caller goes on with half-filled bytes.
    return ::pread(fd, dst, count, at) == static_cast<ssize_t>(count);
}

std::string widthName(unsigned bits, const char* kind)
{
    char text[48];
    std::snprintf(text, sizeof text, "%u-bit %s", bits, kind);
    return text;
}

std::string codeName(unsigned code, unsigned bits)
{
    // Empty means decoded: 24 bits of integer PCM give no name, 64 bits give "64-bit integer PCM".
    if (code == kPcm)
        return bits >= 1 && bits <= 32 ? std::string() : widthName(bits, "integer PCM");
    if (code == kFloat)
        return bits == 32 || bits == 64 ? std::string() : widthName(bits, "floating-point PCM");
    if (std::find(std::begin(kOtherDecodedCodes), std::end(kOtherDecodedCodes), code) !=
        std::end(kOtherDecodedCodes))
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "WAV code 0x%04X", code);
    return text;
}

} // namespace

std::string UndecodedWavCode(int fd)
{
    unsigned char riff[12];
    if (!readAt(fd, riff, sizeof riff, 0) ||
        (std::memcmp(riff, "RIFF", 4) != 0 && std::memcmp(riff, "RF64", 4) != 0) ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return {};
    long long at = sizeof riff;
    for (int chunk = 0; chunk < kMostChunks; ++chunk) {
        unsigned char head[8];
        if (!readAt(fd, head, sizeof head, at))
            return {};
        const std::uint32_t length = le32(head + 4);
        at += sizeof head;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[40] = {};
            if (length < 16 || !readAt(fd, fmt, std::min<std::size_t>(length, sizeof fmt), at))
                return {};
            const unsigned tag = le16(fmt);
            // An extensible header holds the real code in the first two bytes of its sub-format
            // GUID. That starts at byte 24, after 16 bytes of basic fields, 2 of extension size, 2
            // of valid bits and 4 of channel mask.
            const unsigned code = tag == kExtensible && length >= 40 ? le16(fmt + 24) : tag;
            return codeName(code, le16(fmt + 14));
        }
        // Chunks are padded to an even length: one of 5 bytes moves the position on by 6.
        at += length + (length & 1u);
    }
    return {};
}
