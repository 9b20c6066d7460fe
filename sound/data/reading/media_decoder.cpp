#include "reading/media_decoder.h"

#include "reading/media_input.h"
#include "reading/media_part.h"
#include "reading/packet_samples.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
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

// A packet and a frame to decode it into.
struct Packets
{
    Packet packet{av_packet_alloc()};
    Frame frame{av_frame_alloc()};
    bool ready() const { return packet && frame; }
};

// Seeks before the part by its pre-roll and decodes on, each packet's frames
// placed by its timestamp.
bool DecodeByTimestamps(AVFormatContext& format, const AVStream& stream, AVCodecContext& codec,
                        int rate, long long preroll, MediaPart& part)
{
    const long long from = std::max(0LL, part.firstFrame() - preroll);
    if (from > 0 && av_seek_frame(&format, stream.index,
                                  av_rescale_q(from, AVRational{1, rate}, stream.time_base),
                                  AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    Packets p;
    if (!p.ready())
        return false;
    const AVRational samples{1, rate};
    long long next = 0;
    bool decoded = true;
    while (decoded && !part.complete() && ReadWhole(format, *p.packet)) {
        if (p.packet->stream_index == stream.index) {
            if (p.packet->pts != AV_NOPTS_VALUE)
                next = av_rescale_q(p.packet->pts, stream.time_base, samples);
            const long long end = next + av_rescale_q(p.packet->duration, stream.time_base, samples);
            decoded = DecodePacket(codec, p.packet.get(), *p.frame, part, next, end);
            next = end;
        }
        av_packet_unref(p.packet.get());
    }
    return decoded && (part.complete() || DecodePacket(codec, nullptr, *p.frame, part, next, next));
}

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

// Walks the stream's packets from its start, counting their samples, and
// decodes those from the part's pre-roll to its end; the walk goes on to the
// last packet, whose end is the stream's length. A packet's frames are
// placed to end where its samples end: a decoder that starts mid-stream may
// give less for its first packet than the packet holds.
bool DecodeByCounting(AVFormatContext& format, const AVStream& stream, AVCodecContext& codec,
                      long long preroll, long long& length, MediaPart& part)
{
    PacketSamples samplesOf(*stream.codecpar, stream.time_base.num, stream.time_base.den);
    Packets p;
    if (!p.ready())
        return false;
    const long long from = part.firstFrame() - preroll;
    // Priming the container records (Opus's pre-skip) lies before sample 0.
    long long at = -stream.codecpar->initial_padding;
    long long endPadding = 0;
    // A packet that fails to decode is damage, unless it is the last: a file
    // cut within its last packet ends before it.
    bool failed = false;
    while (ReadWhole(format, *p.packet)) {
        if (p.packet->stream_index == stream.index) {
            const long long end = at + samplesOf.of(*p.packet);
            if (failed) {
                av_packet_unref(p.packet.get());
                return false;
            }
            failed = end > from && !part.complete() && !DecodeFramesEndingAt(codec, *p.packet, part, end);
            if (!failed) {
                endPadding = EndPaddingOf(*p.packet);
                at = end;
            }
        }
        av_packet_unref(p.packet.get());
    }
    length = std::max(0LL, at - endPadding);
    return true;
}

} // namespace

namespace {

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

} // namespace

DecodedPart DecodeMediaFile(int fd, long long firstFrame, int maxFrames)
{
    if (firstFrame < 0 || maxFrames <= 0)
        return Refused(RefusalReason::NotSound);
    const MediaInput input(fd);
    AVFormatContext* const format = input.format();
    if (!format || avformat_find_stream_info(format, nullptr) < 0)
        return Refused(RefusalReason::NotSound);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A container with streams but none of sound holds no sound; one whose
    // header gives no stream at all (cut within it) is nothing to read.
    if (index < 0)
        return Refused(format->nb_streams > 0 ? RefusalReason::NoSound : RefusalReason::NotSound);
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVStream& stream = *format->streams[index];
    const MediaCode* const code = CodeOf(stream.codecpar->codec_id);
    if (!code)
        return Refused(RefusalReason::Undecodable, NameOfUndecoded(stream.codecpar->codec_id));
    const int rate = stream.codecpar->sample_rate;
    const int channels = stream.codecpar->ch_layout.nb_channels;
    if (rate < 1 || channels < 1)
        return Refused(RefusalReason::NotSound);
    const std::string codeName = *code->name != '\0' ? code->name : NameOfUndecoded(code->id);
    const Codec codec = OpenDecoder(stream);
    if (!codec)
        return Refused(RefusalReason::Undecodable, codeName);

    MediaPart part(firstFrame, maxFrames);
    const long long slack = static_cast<long long>(rate) * kLengthSlackMilliseconds / 1000;
    const long long preroll = static_cast<long long>(rate) * code->prerollMilliseconds / 1000;
    long long length = StatedFrames(*format, stream, rate);
    bool decoded = false;
    if (length >= 0 && TimestampsPinSamples(stream, rate)) {
        part.setLength(length);
        decoded = firstFrame >= length || DecodeByTimestamps(*format, stream, *codec, rate, preroll, part);
    } else {
        long long counted = 0;
        decoded = DecodeByCounting(*format, stream, *codec, preroll, counted, part);
        // A stated duration rounded to milliseconds lies within the slack of
        // the packets' count; a count that falls further short is a file
        // that lost its end.
        const long long segment = SegmentFrames(*format, rate);
        length = segment < 0 ? counted
                 : counted + slack >= segment ? std::min(counted, segment)
                                              : segment;
        part.setLength(length);
    }
    if (!decoded)
        return Refused(RefusalReason::Undecodable, codeName);
    if (length == 0)
        return Refused(RefusalReason::NoSound);
    const long long wanted = std::min<long long>(maxFrames, length - firstFrame);
    const long long got = static_cast<long long>(part.samples().size());
    if (wanted <= 0 || got == 0 || got + slack < wanted)
        return Refused(RefusalReason::Truncated);

    DecodedPart result;
    result.conversion = ConversionOf(*codec, *code);
    result.conversion.clipped = part.clipped();
    result.samples = std::move(part.samples());
    result.framesInFile = got < wanted ? firstFrame + got : length;
    result.sampleRate = rate;
    result.channels = channels;
    result.video = HoldsVideo(*format);
    result.decoded = true;
    return result;
}
