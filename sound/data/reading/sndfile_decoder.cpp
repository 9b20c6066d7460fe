#include "reading/sndfile_decoder.h"

#include "reading/descriptor.h"
#include "reading/length_to_file_end.h"
#include "reading/ogg_refusal.h"
#include "reading/sound_chunk.h"
#include "reading/wav_code.h"

#include <algorithm>
#include <string>
#include <utility>

#include <sndfile.h>

namespace {

struct SndfileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using Sndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

// Frames decoded at a time: every channel of them is held only that long.
constexpr int kBlockFrames = 4096;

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

class SndfileDecoder final : public PartDecoder
{
public:
    SndfileDecoder(int fd, long long unstatedSizeAt);
    bool open() const { return m_file != nullptr; }
    const SF_INFO& info() const { return m_info; }
    DecodedPart Read(long long firstFrame, int maxFrames) override;

private:
    Descriptor m_fd;
    bool m_unstated;
    LengthToFileEnd m_toFileEnd;
    SF_INFO m_info{};
    Sndfile m_file;
};

SndfileDecoder::SndfileDecoder(int fd, long long unstatedSizeAt)
    : m_fd(fd), m_unstated(unstatedSizeAt > 0), m_toFileEnd(m_fd.get(), unstatedSizeAt)
{
    // libsndfile closes the descriptor of a file it fails to open, whatever
    // it is told; it is given a copy of its own, which it closes either way.
    // It takes the descriptor's position for the start of the file.
    if (::lseek(m_fd.get(), 0, SEEK_SET) == 0)
        m_file.reset(m_unstated ? m_toFileEnd.Open(m_info)
                                : sf_open_fd(::dup(m_fd.get()), SFM_READ, &m_info, SF_TRUE));
}

DecodedPart SndfileDecoder::Read(long long firstFrame, int maxFrames)
{
    if (firstFrame < 0 || maxFrames <= 0)
        return Refused(RefusalReason::NotSound);
    if (m_info.frames == 0)
        return Refused(RefusalReason::NoSound);
    // A regular file whose length the decoder cannot tell (an Ogg stream
    // without its last page) has lost its end; so has one that no longer
    // reaches the part asked for.
    if (m_info.frames == SF_COUNT_MAX || m_info.frames <= firstFrame ||
        sf_seek(m_file.get(), firstFrame, SEEK_SET) != firstFrame)
        return Refused(RefusalReason::Truncated);

    DecodedPart part;
    part.conversion = ConversionOf(m_info.format);
    const long long wanted = std::min<long long>(maxFrames, m_info.frames - firstFrame);
    part.samples = DecodeFirstChannel(m_file.get(), m_info.channels, wanted, part.conversion);
    const long long got = static_cast<long long>(part.samples.size());
    // A decoding error, or sound that ends before its header said, is damage,
    // wherever it lies in what was to be kept.
    if (sf_error(m_file.get()) != SF_ERR_NO_ERROR)
        return Refused(RefusalReason::Undecodable, CodeOf(m_info, part.conversion));
    if (got == 0 || got + LengthSlack(m_info) < wanted)
        return Refused(RefusalReason::Truncated);
    part.framesInFile = got < wanted ? firstFrame + got : m_info.frames;
    part.sampleRate = m_info.samplerate;
    part.channels = m_info.channels;
    part.lengthToFileEnd = m_unstated;
    part.decoded = true;
    return part;
}

} // namespace

std::unique_ptr<PartDecoder> OpenSndfileDecoder(int fd, ReadRefusal& refusal, bool& recognised)
{
    recognised = true;
    const SoundChunk chunk = SoundChunkOf(fd);
    if (chunk.length == SoundChunk::Beyond) {
        refusal = ReadRefusal{RefusalReason::Truncated, {}};
        return nullptr;
    }
    if (IsRefusedOggFile(fd)) {
        refusal = ReadRefusal{RefusalReason::Undecodable, "Ogg"};
        return nullptr;
    }
    auto decoder = std::make_unique<SndfileDecoder>(
        fd, chunk.length == SoundChunk::Unstated ? chunk.sizeAt : 0);
    if (!decoder->open()) {
        std::string code = UndecodedWavCode(fd);
        recognised = !code.empty();
        refusal = recognised ? ReadRefusal{RefusalReason::Undecodable, std::move(code)}
                             : ReadRefusal{RefusalReason::NotSound, {}};
        return nullptr;
    }
    if (decoder->info().channels < 1 || decoder->info().samplerate < 1) {
        refusal = ReadRefusal{RefusalReason::NotSound, {}};
        return nullptr;
    }
    return decoder;
}
