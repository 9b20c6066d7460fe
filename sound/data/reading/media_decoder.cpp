#include "reading/media_decoder.h"

#include "reading/descriptor.h"
#include "reading/media_input.h"
#include "reading/media_part.h"
#include "reading/packet_samples.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
}
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct CodecCloser
{
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketCloser
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameCloser
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Packet = std::unique_ptr<AVPacket, PacketCloser>;
using Frame = std::unique_ptr<AVFrame, FrameCloser>;

// The codes decoded, named as the log names them, and how much sound before
// a part its decoder must be given for the part to come out as it does in a
// decode from the start: the overlap of transforms, a bit reservoir, and
// Opus's predicted band energies, which take longest to settle.
struct MediaCode
{
    AVCodecID id;
    const char* name;
    int prerollMilliseconds;
};

constexpr MediaCode kCodes[] = {
    {AV_CODEC_ID_AAC, "AAC", 200},      {AV_CODEC_ID_ALAC, "", 0},
    {AV_CODEC_ID_AMR_NB, "AMR-NB", 500}, {AV_CODEC_ID_AMR_WB, "AMR-WB", 500},
    {AV_CODEC_ID_MP3, "MP3", 200},      {AV_CODEC_ID_OPUS, "Opus", 1000},
    {AV_CODEC_ID_VORBIS, "Vorbis", 400},
};

const MediaCode* CodeOf(AVCodecID id)
{
    const auto code = std::find_if(std::begin(kCodes), std::end(kCodes),
                                   [id](const MediaCode& c) { return c.id == id; });
    return code == std::end(kCodes) ? nullptr : code;
}

// A code that is not decoded, by FFmpeg's short name for it ("AC3").
std::string NameOfUndecoded(AVCodecID id)
{
    const AVCodecDescriptor* const descriptor = avcodec_descriptor_get(id);
    std::string name = descriptor ? descriptor->name : "unknown";
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

DecodedPart Refused(RefusalReason reason, std::string code = {})
{
    DecodedPart part;
    part.refusal = ReadRefusal{reason, std::move(code)};
    return part;
}

bool HoldsVideo(const AVFormatContext& format)
{
    return std::any_of(format.streams, format.streams + format.nb_streams, [](const AVStream* s) {
        return s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
               !(s->disposition & AV_DISPOSITION_ATTACHED_PIC); // a cover picture is no video
    });
}

Codec OpenDecoder(const AVStream& stream)
{
    const AVCodec* const decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    Codec codec(decoder ? avcodec_alloc_context3(decoder) : nullptr);
    if (!codec || avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0)
        return nullptr;
    codec->pkt_timebase = stream.time_base;
    // Priming and padding are cut by the samples' positions below, the same
    // way at the start of the file and after a seek.
    codec->flags2 |= AV_CODEC_FLAG2_SKIP_MANUAL;
    codec->codec_whitelist = av_strdup(kMediaDecoders);
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return nullptr;
    return codec;
}

// Timestamps pin each sample where the stream's time base resolves them
// (QuickTime's is the sample rate, ADTS's a multiple of every rate);
// Matroska's milliseconds do not.
bool TimestampsPinSamples(const AVStream& stream, int rate)
{
    return stream.time_base.num == 1 && stream.time_base.den % rate == 0;
}

// The stream's length in samples as its container states it; -1 where it
// states none, or only an estimate from the bit rate.
long long StatedFrames(const AVFormatContext& format, const AVStream& stream, int rate)
{
    if (stream.duration == AV_NOPTS_VALUE || stream.duration <= 0 ||
        format.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        return -1;
    return av_rescale_q(stream.duration, stream.time_base, AVRational{1, rate});
}

// The file's length from its stated duration, which Matroska gives for its
// whole segment in milliseconds; -1 where it gives none.
long long SegmentFrames(const AVFormatContext& format, int rate)
{
    if (format.duration == AV_NOPTS_VALUE || format.duration <= 0 ||
        format.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        return -1;
    return av_rescale(format.duration, rate, AV_TIME_BASE);
}

// Decodes the packet and hands its frames to the part, the first at
// `position` and each following on from it. A packet that fails to decode
// is damage, unless all of it lies before the part: the first packets after
// a seek may lack what they refer back to (an MP3's bit reservoir).
bool DecodePacket(AVCodecContext& codec, const AVPacket* packet, AVFrame& frame, MediaPart& part,
                  long long position, long long packetEnd)
{
    const bool beforePart = packetEnd <= part.firstFrame();
    if (avcodec_send_packet(&codec, packet) < 0)
        return beforePart;
    for (;;) {
        const int received = avcodec_receive_frame(&codec, &frame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return beforePart;
        const bool placed = part.take(frame, position);
        position += frame.nb_samples;
        av_frame_unref(&frame);
        if (!placed)
            return false;
    }
}

// Reads the next packet; false at the end of the file, and at a packet the
// file ends within: the sound ends there.
bool ReadWhole(AVFormatContext& format, AVPacket& packet)
{
    if (av_read_frame(&format, &packet) != 0)
        return false;
    if (!(packet.flags & AV_PKT_FLAG_CORRUPT))
        return true;
    av_packet_unref(&packet);
    return false;
}

// A QuickTime or MPEG-4 file cut within its boxes: a box at the top level
// claims more bytes than follow its head. Its header may have lost the sound
// track while the video's survived.
bool BoxRunsPastTheEnd(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    long long at = 0;
    for (int box = 0; box < 1024 && at + 8 <= info.st_size; ++box) {
        unsigned char head[16] = {};
        const ssize_t got = ::pread(fd, head, sizeof head, at);
        if (got < 8)
            return false;
        std::uint64_t size = 0;
        for (int i = 0; i < 4; ++i)
            size = size << 8 | head[i];
        if (size == 1) { // the size follows the type, in 64 bits
            if (got < 16)
                return true;
            size = 0;
            for (int i = 8; i < 16; ++i)
                size = size << 8 | head[i];
        }
        if (size == 0) // the box runs to the end of the file
            return false;
        if (size < 8 || size > static_cast<std::uint64_t>(info.st_size - at))
            return size >= 8;
        at += static_cast<long long>(size);
    }
    return false;
}

// A packet and a frame to decode it into.
struct Packets
{
    Packet packet{av_packet_alloc()};
    Frame frame{av_frame_alloc()};
    bool ready() const { return packet && frame; }
};

// The end padding a packet's side data records (Opus's, at the last one).
long long EndPaddingOf(const AVPacket& packet)
{
    std::size_t size = 0;
    const std::uint8_t* const skip = av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    if (!skip || size < 8)
        return 0;
    return static_cast<long long>(skip[4] | skip[5] << 8 | skip[6] << 16) |
           static_cast<long long>(skip[7]) << 24;
}

// Decodes the packet and places its frames to end at `end`.
bool DecodeFramesEndingAt(AVCodecContext& codec, const AVPacket& packet, MediaPart& part,
                          long long end)
{
    const bool beforePart = end <= part.firstFrame();
    if (avcodec_send_packet(&codec, &packet) < 0)
        return beforePart;
    std::vector<Frame> frames;
    long long samples = 0;
    for (;;) {
        Frame frame(av_frame_alloc());
        if (!frame)
            return false;
        const int received = avcodec_receive_frame(&codec, frame.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            break;
        if (received < 0)
            return beforePart;
        samples += frame->nb_samples;
        frames.push_back(std::move(frame));
    }
    long long position = end - samples;
    for (const Frame& frame : frames) {
        if (!part.take(*frame, position))
            return false;
        position += frame->nb_samples;
    }
    return true;
}


// What the decoder puts on the 16-bit scale: its samples' format and width.
SampleConversion ConversionOf(const AVCodecContext& codec, const MediaCode& code)
{
    SampleConversion c;
    c.codeName = code.name;
    switch (av_get_packed_sample_fmt(codec.sample_fmt)) {
    case AV_SAMPLE_FMT_S16:
        break;
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_DBL:
        c.source = *code.name != '\0' ? SampleSource::Lossy : SampleSource::Float;
        c.sourceBits = av_get_bytes_per_sample(codec.sample_fmt) * 8;
        break;
    default:
        c.source = SampleSource::Integer;
        c.sourceBits = codec.bits_per_raw_sample > 0 ? codec.bits_per_raw_sample
                                                     : av_get_bytes_per_sample(codec.sample_fmt) * 8;
        break;
    }
    if (c.source == SampleSource::Lossy)
        c.sourceBits = 16;
    return c;
}

// A header-less stream's length is found by counting, and a stated one may
// be rounded to its container's milliseconds: an end that falls short of the
// length by less than this is where the sound ends, not damage.
constexpr long long kLengthSlackMilliseconds = 25;

// Where a packet's samples start in the stream, by its timestamp: what a
// walk of Matroska's packets from the start learns once.
struct PacketPlace
{
    std::int64_t pts;
    long long at;
};

class MediaDecoder final : public PartDecoder
{
public:
    explicit MediaDecoder(int fd) : m_fd(::dup(fd)), m_input(m_fd.get()) {}
    // Finds the sound's stream and its length; the refusal where it has none.
    ReadRefusal Open();
    DecodedPart Read(long long firstFrame, int maxFrames) override;

private:
    bool WalkPackets();
    bool DecodeByTimestamps(MediaPart& part);
    bool DecodeByCounting(MediaPart& part);
    DecodedPart Finish(MediaPart& part, long long firstFrame, int maxFrames) const;

    Descriptor m_fd;
    MediaInput m_input;
    AVFormatContext* m_format = nullptr;
    const AVStream* m_stream = nullptr;
    const MediaCode* m_code = nullptr;
    std::string m_codeName;
    Codec m_codec;
    int m_rate = 0;
    long long m_preroll = 0;
    long long m_slack = 0;
    long long m_length = 0;
    bool m_byTimestamps = false;
    // Every packet of the stream in order, where its timestamps do not pin
    // samples.
    std::vector<PacketPlace> m_places;
    // Where the last packet's samples end.
    long long m_walkEnd = 0;
};

ReadRefusal MediaDecoder::Open()
{
    m_format = m_input.format();
    if (!m_format || avformat_find_stream_info(m_format, nullptr) < 0)
        return {RefusalReason::NotSound, {}};
    const int index = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A container with streams but none of sound holds no sound; one whose
    // header gives no stream at all (cut within it) is nothing to read.
    if (index < 0) {
        if (m_format->nb_streams == 0)
            return {RefusalReason::NotSound, {}};
        const bool quickTime = std::strncmp(m_format->iformat->name, "mov", 3) == 0;
        return {quickTime && BoxRunsPastTheEnd(m_fd.get()) ? RefusalReason::Truncated : RefusalReason::NoSound,
                {}};
    }
    for (unsigned i = 0; i < m_format->nb_streams; ++i)
        m_format->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    m_stream = m_format->streams[index];
    m_code = CodeOf(m_stream->codecpar->codec_id);
    if (!m_code)
        return {RefusalReason::Undecodable, NameOfUndecoded(m_stream->codecpar->codec_id)};
    m_rate = m_stream->codecpar->sample_rate;
    if (m_rate < 1 || m_stream->codecpar->ch_layout.nb_channels < 1)
        return {RefusalReason::NotSound, {}};
    m_codeName = *m_code->name != '\0' ? m_code->name : NameOfUndecoded(m_code->id);
    m_codec = OpenDecoder(*m_stream);
    if (!m_codec)
        return {RefusalReason::Undecodable, m_codeName};
    m_slack = static_cast<long long>(m_rate) * kLengthSlackMilliseconds / 1000;
    m_preroll = static_cast<long long>(m_rate) * m_code->prerollMilliseconds / 1000;
    m_length = StatedFrames(*m_format, *m_stream, m_rate);
    m_byTimestamps = m_length >= 0 && TimestampsPinSamples(*m_stream, m_rate);
    if (!m_byTimestamps && !WalkPackets())
        return {RefusalReason::Undecodable, m_codeName};
    // A stated duration with no packet to it is a file that lost its end.
    if (!m_byTimestamps && m_places.empty())
        return {m_length > 0 ? RefusalReason::Truncated : RefusalReason::NoSound, {}};
    if (m_length == 0)
        return {RefusalReason::NoSound, {}};
    return {};
}

// Walks the stream's packets from its start without decoding them, counting
// their samples from the priming the container records (Opus's pre-skip),
// which lies before sample 0. The walk's end, less the padding the last
// packet records, is the length, unless a stated duration says otherwise:
// one rounded to milliseconds lies within the slack of the count, and a
// count that falls further short is a file that lost its end.
bool MediaDecoder::WalkPackets()
{
    PacketSamples samplesOf(*m_stream->codecpar, m_stream->time_base.num, m_stream->time_base.den);
    const Packet packet(av_packet_alloc());
    if (!packet)
        return false;
    long long at = -m_stream->codecpar->initial_padding;
    long long endPadding = 0;
    while (ReadWhole(*m_format, *packet)) {
        if (packet->stream_index == m_stream->index && packet->pts != AV_NOPTS_VALUE) {
            m_places.push_back({packet->pts, at});
            at += samplesOf.of(*packet);
            endPadding = EndPaddingOf(*packet);
        }
        av_packet_unref(packet.get());
    }
    m_walkEnd = at;
    const long long counted = std::max(0LL, at - endPadding);
    const long long segment = SegmentFrames(*m_format, m_rate);
    m_length = segment < 0                   ? counted
               : counted + m_slack >= segment ? std::min(counted, segment)
                                              : segment;
    return true;
}

// Seeks before the part by its pre-roll and decodes on, each packet's frames
// placed by its timestamp.
bool MediaDecoder::DecodeByTimestamps(MediaPart& part)
{
    const AVRational samples{1, m_rate};
    // The pre-roll of the first part is the priming before sample 0, which
    // the stream times below 0: the seek goes to the first packet.
    const std::int64_t from =
        av_rescale_q(part.firstFrame() - m_preroll, samples, m_stream->time_base);
    if (avformat_seek_file(m_format, m_stream->index, INT64_MIN, from, from, 0) < 0)
        return false;
    Packets p;
    if (!p.ready())
        return false;
    long long next = 0;
    bool decoded = true;
    while (decoded && !part.complete() && ReadWhole(*m_format, *p.packet)) {
        if (p.packet->stream_index == m_stream->index) {
            if (p.packet->pts != AV_NOPTS_VALUE)
                next = av_rescale_q(p.packet->pts, m_stream->time_base, samples);
            const long long end = next + av_rescale_q(p.packet->duration, m_stream->time_base, samples);
            decoded = DecodePacket(*m_codec, p.packet.get(), *p.frame, part, next, end);
            next = end;
        }
        av_packet_unref(p.packet.get());
    }
    return decoded && (part.complete() || DecodePacket(*m_codec, nullptr, *p.frame, part, next, next));
}

// Seeks to the last packet the walk found at or before the part's pre-roll
// and decodes on, each packet placed where the walk found its samples. A
// packet's frames are placed to end where its samples end: a decoder that
// starts mid-stream may give less for its first packet than the packet holds.
bool MediaDecoder::DecodeByCounting(MediaPart& part)
{
    const long long from = part.firstFrame() - m_preroll;
    const auto after = std::upper_bound(m_places.begin(), m_places.end(), from,
                                        [](long long at, const PacketPlace& p) { return at < p.at; });
    const PacketPlace& target = after == m_places.begin() ? m_places.front() : *(after - 1);
    if (avformat_seek_file(m_format, m_stream->index, INT64_MIN, target.pts, target.pts, 0) < 0)
        return false;
    Packets p;
    if (!p.ready())
        return false;
    auto place = m_places.end();
    // A packet that fails to decode is damage, unless it is the last: a file
    // cut within its last packet ends before it.
    bool failed = false;
    long long failedAt = 0;
    while (!part.complete() && ReadWhole(*m_format, *p.packet)) {
        if (p.packet->stream_index == m_stream->index) {
            const std::int64_t pts = p.packet->pts;
            if (place == m_places.end() || ++place == m_places.end() || place->pts != pts)
                place = std::lower_bound(m_places.begin(), m_places.end(), pts,
                                         [](const PacketPlace& p, std::int64_t pts) { return p.pts < pts; });
            if (failed || place == m_places.end() || place->pts != pts) {
                av_packet_unref(p.packet.get());
                return false;
            }
            const long long end = place + 1 == m_places.end() ? m_walkEnd : (place + 1)->at;
            failed = end > from && !DecodeFramesEndingAt(*m_codec, *p.packet, part, end);
            if (failed)
                failedAt = place->at;
        }
        av_packet_unref(p.packet.get());
    }
    if (failed) {
        m_length = std::min(m_length, std::max(0LL, failedAt));
        part.setLength(m_length);
    }
    return true;
}

DecodedPart MediaDecoder::Read(long long firstFrame, int maxFrames)
{
    if (firstFrame < 0 || maxFrames <= 0)
        return Refused(RefusalReason::NotSound);
    if (firstFrame >= m_length)
        return Refused(RefusalReason::Truncated);
    avcodec_flush_buffers(m_codec.get());
    MediaPart part(firstFrame, maxFrames);
    part.setLength(m_length);
    const bool decoded = m_byTimestamps ? DecodeByTimestamps(part) : DecodeByCounting(part);
    if (!decoded)
        return Refused(RefusalReason::Undecodable, m_codeName);
    const long long wanted = std::min<long long>(maxFrames, m_length - firstFrame);
    const long long got = static_cast<long long>(part.samples().size());
    if (got == 0 || got + m_slack < wanted)
        return Refused(RefusalReason::Truncated);

    DecodedPart result;
    result.conversion = ConversionOf(*m_codec, *m_code);
    result.conversion.clipped = part.clipped();
    result.samples = std::move(part.samples());
    result.framesInFile = got < wanted ? firstFrame + got : m_length;
    result.sampleRate = m_rate;
    result.channels = m_stream->codecpar->ch_layout.nb_channels;
    result.video = HoldsVideo(*m_format);
    result.decoded = true;
    return result;
}

} // namespace

std::unique_ptr<PartDecoder> OpenMediaDecoder(int fd, ReadRefusal& refusal)
{
    auto decoder = std::make_unique<MediaDecoder>(fd);
    refusal = decoder->Open();
    if (refusal.reason != RefusalReason::NotRefused)
        return nullptr;
    return decoder;
}
