#include "reading/sound_file_decoder.h"

#include "reading/length_to_file_end.h"
#include "reading/media_decoder.h"
#include "reading/ogg_refusal.h"
#include "reading/wav_code.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SndfileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using Sndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

// Frames decoded at a time: every channel of them is held only that long.
constexpr int kBlockFrames = 4096;

// Real WAV and AIFF files hold a handful of chunks; a file that makes the
// walk below take more steps than this is not one.
constexpr int kMostChunks = 4096;

// A header-less MP3 states no length; the decoder estimates it from the size
// and the bit rate, which can miss the end by a frame or so (a tag at the
// end counted as sound). A shortfall of more than that, or of more than a
// hundredth of the sound, is a file that lost its end.
constexpr long long kMpegLengthSlack = 2 * 1152;

long long LengthSlack(const SF_INFO& info)
{
    if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG)
        return 0;
    return std::min<long long>(kMpegLengthSlack, info.frames / 100);
}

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

// What a chunked file's header says of the length of its sound chunk.
struct SoundChunk
{
    enum Length {
        Fits,     // it is stated, and the file holds it; or the decoder judges
        Beyond,   // more is stated than follows the chunk's head
        Unstated, // a RIFF WAV file's header gives no length (see length_to_file_end.h)
    };
    Length length = Fits;
    long long sizeAt = 0; // where the chunk's size is, when Unstated
};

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

// A WAV, RF64, Wave64 or AIFF file whose sound chunk claims more bytes than
// follow it has lost its end (or lies about it). Decoders read what is
// there, but the program refuses such a file, as it always has the truncated
// WAV. A RIFF WAV file whose data chunk's size is 0xFFFFFFFF, or 0 with
// bytes after it that are no further chunk, states no length: its sound runs
// to the end of the file. Other files, and files whose chunks do not lead to
// a sound chunk, are left to the decoder to judge.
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

// The codes whose samples are put on the 16-bit scale in a way of their
// own; any other is decoded to integers under libsndfile's name for it.
struct KnownCode
{
    int subtype;
    SampleSource source;
    int sourceBits;
    const char* name;
};

constexpr KnownCode kKnownCodes[] = {
    {SF_FORMAT_PCM_16, SampleSource::Pcm16, 16, ""},
    {SF_FORMAT_PCM_S8, SampleSource::Integer, 8, ""},
    {SF_FORMAT_PCM_U8, SampleSource::Integer, 8, ""},
    {SF_FORMAT_PCM_24, SampleSource::Integer, 24, ""},
    {SF_FORMAT_PCM_32, SampleSource::Integer, 32, ""},
    {SF_FORMAT_FLOAT, SampleSource::Float, 32, ""},
    {SF_FORMAT_DOUBLE, SampleSource::Float, 64, ""},
    {SF_FORMAT_VORBIS, SampleSource::Lossy, 16, "Ogg Vorbis"},
    {SF_FORMAT_OPUS, SampleSource::Lossy, 16, "Opus"},
    {SF_FORMAT_MPEG_LAYER_I, SampleSource::Lossy, 16, "MPEG layer I"},
    {SF_FORMAT_MPEG_LAYER_II, SampleSource::Lossy, 16, "MPEG layer II"},
    {SF_FORMAT_MPEG_LAYER_III, SampleSource::Lossy, 16, "MP3"},
};

SampleConversion ConversionOf(int format)
{
    SampleConversion c;
    const int subtype = format & SF_FORMAT_SUBMASK;
    for (const KnownCode& known : kKnownCodes) {
        if (known.subtype == subtype) {
            c.source = known.source;
            c.sourceBits = known.sourceBits;
            c.codeName = known.name;
            return c;
        }
    }
    c.source = SampleSource::Encoded;
    SF_FORMAT_INFO name{};
    name.format = subtype;
    c.codeName = sf_command(nullptr, SFC_GET_FORMAT_INFO, &name, sizeof name) == 0 && name.name
                     ? name.name
                     : "encoded";
    return c;
}

// Integer codes are decoded as 32-bit integers, their bits at the top, and
// rounded; floating-point and lossy ones as doubles, scaled and clipped.
bool DecodesAsFloat(SampleSource source)
{
    return source == SampleSource::Float || source == SampleSource::Lossy;
}

// The first channel of `wanted` frames from the current position; fewer
// where the file ends first.
std::vector<std::int16_t> DecodeFirstChannel(SNDFILE* file, int channels, long long wanted,
                                             SampleConversion& conversion)
{
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(wanted));
    const bool asFloat = DecodesAsFloat(conversion.source);
    std::vector<int> ints(asFloat ? 0 : static_cast<std::size_t>(kBlockFrames) * channels);
    std::vector<double> doubles(asFloat ? static_cast<std::size_t>(kBlockFrames) * channels : 0);
    while (static_cast<long long>(samples.size()) < wanted) {
        const sf_count_t block =
            std::min<long long>(kBlockFrames, wanted - static_cast<long long>(samples.size()));
        const sf_count_t got = asFloat ? sf_readf_double(file, doubles.data(), block)
                                       : sf_readf_int(file, ints.data(), block);
        for (sf_count_t i = 0; i < got; ++i) {
            const std::size_t first = static_cast<std::size_t>(i) * channels;
            if (asFloat) {
                bool clipped = false;
                samples.push_back(FloatTo16(doubles[first], clipped));
                conversion.clipped += clipped;
            } else {
                samples.push_back(IntegerTo16(ints[first]));
            }
        }
        if (got < block)
            break;
    }
    return samples;
}

// The code of an open file in plain words: the name of a lossy or encoded
// code, or the container's name for integer and floating-point samples.
std::string CodeOf(const SF_INFO& info, const SampleConversion& conversion)
{
    if (*conversion.codeName != '\0')
        return conversion.codeName;
    SF_FORMAT_INFO name{};
    name.format = info.format & SF_FORMAT_TYPEMASK;
    return sf_command(nullptr, SFC_GET_FORMAT_INFO, &name, sizeof name) == 0 && name.name
               ? name.name
               : "encoded";
}

DecodedPart Refused(RefusalReason reason, std::string code = {})
{
    DecodedPart part;
    part.refusal = ReadRefusal{reason, std::move(code)};
    return part;
}

} // namespace

DecodedPart DecodeSoundFile(int fd, long long firstFrame, int maxFrames)
{
    // libsndfile takes the descriptor's position for the start of the file;
    // the checks before it read the file from its first byte.
    if (firstFrame < 0 || maxFrames <= 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return Refused(RefusalReason::NotSound);
    const SoundChunk chunk = SoundChunkOf(fd);
    if (chunk.length == SoundChunk::Beyond)
        return Refused(RefusalReason::Truncated);
    if (IsRefusedOggFile(fd))
        return Refused(RefusalReason::Undecodable, "Ogg");
    SF_INFO info{};
    const bool unstated = chunk.length == SoundChunk::Unstated;
    LengthToFileEnd toFileEnd(fd, chunk.sizeAt);
    // libsndfile closes the descriptor of a file it fails to open, whatever
    // it is told; it is given a copy of its own, which it closes either way.
    const Sndfile file(unstated ? toFileEnd.Open(info)
                                : sf_open_fd(::dup(fd), SFM_READ, &info, SF_TRUE));
    if (!file) {
        std::string code = UndecodedWavCode(fd);
        return code.empty() ? DecodeMediaFile(fd, firstFrame, maxFrames)
                            : Refused(RefusalReason::Undecodable, std::move(code));
    }
    if (info.channels < 1 || info.samplerate < 1)
        return Refused(RefusalReason::NotSound);
    if (info.frames == 0)
        return Refused(RefusalReason::NoSound);
    // A regular file whose length the decoder cannot tell (an Ogg stream
    // without its last page) has lost its end; so has one that no longer
    // reaches the part asked for.
    if (info.frames == SF_COUNT_MAX || info.frames <= firstFrame ||
        (firstFrame > 0 && sf_seek(file.get(), firstFrame, SEEK_SET) != firstFrame))
        return Refused(RefusalReason::Truncated);

    DecodedPart part;
    part.conversion = ConversionOf(info.format);
    const long long wanted = std::min<long long>(maxFrames, info.frames - firstFrame);
    part.samples = DecodeFirstChannel(file.get(), info.channels, wanted, part.conversion);
    const long long got = static_cast<long long>(part.samples.size());
    // A decoding error, or sound that ends before its header said, is damage,
    // wherever it lies in what was to be kept.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
        return Refused(RefusalReason::Undecodable, CodeOf(info, part.conversion));
    if (got == 0 || got + LengthSlack(info) < wanted)
        return Refused(RefusalReason::Truncated);
    part.framesInFile = got < wanted ? firstFrame + got : info.frames;
    part.sampleRate = info.samplerate;
    part.channels = info.channels;
    part.lengthToFileEnd = unstated;
    part.decoded = true;
    return part;
}
