#include "reading/sndfile_decoder.h"

#include "reading/descriptor.h"
#include "reading/length_to_file_end.h"
#include "reading/ogg_refusal.h"
#include "reading/sndfile_handle.h"
#include "reading/sound_chunk.h"
#include "reading/walked_mp3.h"
#include "reading/wav_code.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <utility>

#include <sndfile.h>

namespace {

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

// The first channel of frames from the decoder's position, appended to
// `samples` until it holds `wanted`; fewer where the file ends first. Each
// sample's flag in `clipped` says whether it was beyond full scale.
void DecodeFirstChannel(SNDFILE* file, int channels, SampleSource source, long long wanted,
                        std::vector<std::int16_t>& samples, std::vector<std::uint8_t>& clipped)
{
    samples.reserve(static_cast<std::size_t>(wanted));
    clipped.reserve(static_cast<std::size_t>(wanted));
    const bool asFloat = DecodesAsFloat(source);
    std::vector<int> ints(asFloat ? 0 : static_cast<std::size_t>(kBlockFrames) * channels);
    std::vector<double> doubles(asFloat ? static_cast<std::size_t>(kBlockFrames) * channels : 0);
    while (static_cast<long long>(samples.size()) < wanted) {
        const sf_count_t block =
            std::min<long long>(kBlockFrames, wanted - static_cast<long long>(samples.size()));
        const sf_count_t got = asFloat ? sf_readf_double(file, doubles.data(), block)
                                       : sf_readf_int(file, ints.data(), block);
        for (sf_count_t i = 0; i < got; ++i) {
            const std::size_t first = static_cast<std::size_t>(i) * channels;
            bool beyond = false;
            samples.push_back(asFloat ? FloatTo16(doubles[first], beyond) : IntegerTo16(ints[first]));
            clipped.push_back(beyond);
        }
        if (got < block)
            break;
    }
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

// The end of the part read last, kept so that the next part, which starts
// a second before it, continues the decoding instead of seeking: sequential
// parts then hold exactly what a decoding from the start gives, which an
// MP3 decoder's seek misses by a step here and there.
struct PartTail
{
    long long start = 0;
    long long end = -1; // where the decoder stands; -1: nowhere known
    long long furthest = 0; // the furthest frame the decoder has read
    std::vector<std::int16_t> samples;
    std::vector<std::uint8_t> clipped;
};

// Frames of a part's end kept for the next: a second at any rate read.
constexpr std::size_t kTailFrames = 1 << 18;

class SndfileDecoder final : public PartDecoder
{
public:
    SndfileDecoder(int fd, long long unstatedSizeAt);
    bool open() const { return m_file != nullptr; }
    const SF_INFO& info() const { return m_info; }
    DecodedPart Read(long long firstFrame, int maxFrames) override;

private:
    void Open();
    // An MP3 file is walked to its end once, beside the reads, so that a
    // jump far into it seeks at once.
    void WalkIfMp3();
    // Puts the decoder at firstFrame, or the tail's samples from there into
    // the part; false where the file does not reach it.
    bool Start(long long firstFrame, long long wanted, std::vector<std::int16_t>& samples,
               std::vector<std::uint8_t>& clipped);
    void KeepTail(long long firstFrame, const std::vector<std::int16_t>& samples,
                  const std::vector<std::uint8_t>& clipped);

    Descriptor m_fd;
    bool m_unstated;
    LengthToFileEnd m_toFileEnd;
    SF_INFO m_info{};
    Sndfile m_file;
    PartTail m_tail;
    // An MP3 file's handle that has been to its end: being walked there, or
    // set aside while the first part is read from a fresh handle.
    std::unique_ptr<WalkedMp3> m_walk;
    Sndfile m_walked;
    bool m_fileWalked = false;
};

SndfileDecoder::SndfileDecoder(int fd, long long unstatedSizeAt)
    : m_fd(::dup(fd)), m_unstated(unstatedSizeAt > 0), m_toFileEnd(m_fd.get(), unstatedSizeAt)
{
    Open();
    WalkIfMp3();
}

void SndfileDecoder::WalkIfMp3()
{
    if (m_file && (m_info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG && m_info.frames > 0 &&
        m_info.frames != SF_COUNT_MAX)
        m_walk = std::make_unique<WalkedMp3>(m_fd.get(), m_info.frames);
}

void SndfileDecoder::Open()
{
    // libsndfile closes the descriptor of a file it fails to open, whatever
    // it is told; it is given a copy of its own, which it closes either way.
    // It takes the descriptor's position for the start of the file.
    m_info = SF_INFO{};
    if (::lseek(m_fd.get(), 0, SEEK_SET) == 0)
        m_file.reset(m_unstated ? m_toFileEnd.Open(m_info)
                                : sf_open_fd(::dup(m_fd.get()), SFM_READ, &m_info, SF_TRUE));
}

bool SndfileDecoder::Start(long long firstFrame, long long wanted, std::vector<std::int16_t>& samples,
                           std::vector<std::uint8_t>& clipped)
{
    const PartTail& t = m_tail;
    if (t.end >= 0 && firstFrame >= t.start && firstFrame <= t.end && firstFrame + wanted >= t.end) {
        const auto from = static_cast<std::size_t>(firstFrame - t.start);
        const auto count = static_cast<std::size_t>(std::min(wanted, t.end - firstFrame));
        samples.assign(t.samples.begin() + from, t.samples.begin() + from + count);
        clipped.assign(t.clipped.begin() + from, t.clipped.begin() + from + count);
        return true;
    }
    // The first part is read from a fresh start, as the file's first read
    // was, whatever the decoder's seeks left behind.
    if (firstFrame == 0) {
        // The walked handle reads the file at a position of its own, so it
        // can wait beside the fresh one for the next jump far ahead.
        if (m_fileWalked)
            m_walked = std::move(m_file);
        m_fileWalked = false;
        m_file.reset();
        Open();
        m_tail.furthest = 0;
        return m_file != nullptr;
    }
    // Where the handle has been, it seeks at once; beyond, the walked handle
    // takes over, once the walk is done.
    if (firstFrame > m_tail.furthest) {
        if (!m_walked && m_walk)
            m_walked = m_walk->Take();
        m_walk.reset();
        if (m_walked) {
            m_file = std::move(m_walked);
            m_fileWalked = true;
            m_tail.furthest = m_info.frames;
        }
    }
    return sf_seek(m_file.get(), firstFrame, SEEK_SET) == firstFrame;
}

void SndfileDecoder::KeepTail(long long firstFrame, const std::vector<std::int16_t>& samples,
                              const std::vector<std::uint8_t>& clipped)
{
    const std::size_t kept = std::min(kTailFrames, samples.size());
    m_tail.start = firstFrame + static_cast<long long>(samples.size() - kept);
    m_tail.end = firstFrame + static_cast<long long>(samples.size());
    m_tail.furthest = std::max(m_tail.furthest, m_tail.end);
    m_tail.samples.assign(samples.end() - static_cast<std::ptrdiff_t>(kept), samples.end());
    m_tail.clipped.assign(clipped.end() - static_cast<std::ptrdiff_t>(kept), clipped.end());
}

DecodedPart SndfileDecoder::Read(long long firstFrame, int maxFrames)
{
    if (firstFrame < 0 || maxFrames <= 0)
        return Refused(RefusalReason::NotSound);
    if (m_info.frames == 0)
        return Refused(RefusalReason::NoSound);
    DecodedPart part;
    part.conversion = ConversionOf(m_info.format);
    const long long wanted = std::min<long long>(maxFrames, m_info.frames - firstFrame);
    std::vector<std::uint8_t> clipped;
    // A regular file whose length the decoder cannot tell (an Ogg stream
    // without its last page) has lost its end; so has one that no longer
    // reaches the part asked for.
    if (m_info.frames == SF_COUNT_MAX || m_info.frames <= firstFrame ||
        !Start(firstFrame, wanted, part.samples, clipped))
        return Refused(RefusalReason::Truncated);
    DecodeFirstChannel(m_file.get(), m_info.channels, part.conversion.source, wanted, part.samples, clipped);
    const long long got = static_cast<long long>(part.samples.size());
    // A decoding error, or sound that ends before its header said, is damage,
    // wherever it lies in what was to be kept.
    if (sf_error(m_file.get()) != SF_ERR_NO_ERROR)
        return Refused(RefusalReason::Undecodable, CodeOf(m_info, part.conversion));
    if (got == 0 || got + LengthSlack(m_info) < wanted)
        return Refused(RefusalReason::Truncated);
    KeepTail(firstFrame, part.samples, clipped);
    part.conversion.clipped = std::count(clipped.begin(), clipped.end(), 1);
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
