// Feeds arbitrary bytes to the media containers' decoder as a file: FFmpeg's
// demuxers behind the program's own I/O context, its decoders, and the
// program's placing of their frames; the first part, then a later one, found
// by a seek where timestamps pin samples and by the packet walk where not.

#include "input_file.h"
#include "reading/media_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The frames a part holds: a few seconds, enough to span several packets
// and a seek's pre-roll, few enough to keep each run short.
constexpr int kPartFrames = 1 << 16;

// The input file opened read-only, as the reader opens a file.
class ReadOnly
{
public:
    explicit ReadOnly(const char* path) : m_fd(::open(path, O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnly()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Touches every decoded sample, so a wrong count shows as a bad access.
void TouchEverySample(const DecodedPart& part)
{
    long long sum = 0;
    for (const std::int16_t sample : part.samples)
        sum += sample;
    if (sum == 1)
        std::fputc(0, stderr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const InputFile file(data, size);
    if (!file.written())
        return 0;
    const ReadOnly input(file.path());
    if (input.fd() < 0)
        return 0;
    const DecodedPart first = DecodeMediaFile(input.fd(), 0, kPartFrames);
    TouchEverySample(first);
    if (!first.decoded || first.framesInFile < 2)
        return 0;
    // A part from the middle of the file, as paging through it reads.
    TouchEverySample(DecodeMediaFile(input.fd(), first.framesInFile / 2, kPartFrames));
    return 0;
}
