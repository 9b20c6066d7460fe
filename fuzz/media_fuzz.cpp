// Feeds arbitrary bytes to the media containers' decoder as a file: FFmpeg's
// demuxers behind the program's own I/O context, its decoders, and the
// program's placing of their frames; the first part, then a later one and
// the first again through the decoder kept open, found by a seek where
// timestamps pin samples and by the packets' walk where not.

#include "input_file.h"
#include "reading/descriptor.h"
#include "reading/media_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The frames a part holds: a few seconds, enough to span several packets
// and a seek's pre-roll, few enough to keep each run short.
constexpr int kPartFrames = 1 << 16;

// What a part promises the reader: a refusal has its reason, and a decoded
// part holds at least one frame and no more than were asked for, all within
// the file's length, at a rate and with channels. A part that breaks this
// stops the run as a crash would.
void CheckPart(const DecodedPart& part, long long firstFrame)
{
    if (part.decoded != (part.refusal.reason == RefusalReason::NotRefused))
        std::abort();
    if (!part.decoded)
        return;
    const auto held = static_cast<long long>(part.samples.size());
    if (held < 1 || held > kPartFrames || part.framesInFile < firstFrame + held || part.sampleRate < 1 ||
        part.channels < 1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const InputFile file(data, size);
    if (!file.written())
        return 0;
    // Opened read-only, as the reader opens a file.
    const Descriptor input(::open(file.path(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0)
        return 0;
    ReadRefusal refusal;
    const std::unique_ptr<PartDecoder> decoder = OpenMediaDecoder(input.get(), refusal);
    if (!decoder) {
        if (refusal.reason == RefusalReason::NotRefused)
            std::abort();
        return 0;
    }
    const DecodedPart first = decoder->Read(0, kPartFrames);
    CheckPart(first, 0);
    if (!first.decoded || first.framesInFile < 2)
        return 0;
    // A part from the middle of the file, then the first again, through the
    // decoder kept open, as paging through the file reads them.
    const long long middle = first.framesInFile / 2;
    CheckPart(decoder->Read(middle, kPartFrames), middle);
    CheckPart(decoder->Read(0, kPartFrames), 0);
    return 0;
}
