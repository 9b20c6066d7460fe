#include "reading/packet_samples.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/vorbis_parser.h>
#include <libavutil/mathematics.h>
}

long long OpusPacketSamples(const unsigned char* data, int size)
{
    if (size < 1)
        return 0;
    // The configuration's frame size, in 48 kHz samples: SILK, hybrid, CELT.
    const int config = data[0] >> 3;
    static constexpr int kSilk[] = {480, 960, 1920, 2880};
    static constexpr int kHybrid[] = {480, 960};
    static constexpr int kCelt[] = {120, 240, 480, 960};
    const int frameSamples = config < 12 ? kSilk[config % 4] : config < 16 ? kHybrid[config % 2] : kCelt[config % 4];
    int frames = 1;
    switch (data[0] & 3) {
    case 0:
        break;
    case 1:
    case 2:
        frames = 2;
        break;
    default:
        frames = size < 2 ? 0 : data[1] & 0x3F;
        break;
    }
    return static_cast<long long>(frames) * frameSamples;
}

void PacketSamples::VorbisCloser::operator()(AVVorbisParseContext* context) const
{
    av_vorbis_parse_free(&context);
}

PacketSamples::PacketSamples(const AVCodecParameters& stream, int timeBaseNum, int timeBaseDen)
    : m_codec(stream.codec_id), m_sampleRate(stream.sample_rate), m_frameSize(stream.frame_size),
      m_timeBaseNum(timeBaseNum), m_timeBaseDen(timeBaseDen)
{
    if (m_codec == AV_CODEC_ID_VORBIS && stream.extradata)
        m_vorbis.reset(av_vorbis_parse_init(stream.extradata, stream.extradata_size));
}

PacketSamples::~PacketSamples() = default;

long long PacketSamples::of(const AVPacket& packet)
{
    if (m_codec == AV_CODEC_ID_OPUS)
        return OpusPacketSamples(packet.data, packet.size) * m_sampleRate / 48000;
    if (m_vorbis) {
        // A Vorbis stream's first block only primes the overlap: it decodes
        // to nothing, whatever its length.
        const int samples = av_vorbis_parse_frame(m_vorbis.get(), packet.data, packet.size);
        const bool first = !m_vorbisStarted;
        m_vorbisStarted = true;
        return samples < 0 || first ? 0 : samples;
    }
    // A duration in a time base coarser than the samples (Matroska's
    // milliseconds) is rounded, and the first packet's is often missing:
    // codes of a fixed frame size (AAC, MP3) count that instead.
    const bool durationPinsSamples = m_timeBaseNum == 1 && m_timeBaseDen % m_sampleRate == 0;
    if (!durationPinsSamples && m_frameSize > 0)
        return m_frameSize;
    return packet.duration <= 0
               ? 0
               : av_rescale_q(packet.duration, AVRational{m_timeBaseNum, m_timeBaseDen}, AVRational{1, m_sampleRate});
}
