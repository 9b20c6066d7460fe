#ifndef KOEVRA_SOUND_PACKET_SAMPLES_H
#define KOEVRA_SOUND_PACKET_SAMPLES_H

#include <memory>

struct AVCodecParameters;
struct AVPacket;
struct AVVorbisParseContext;

// How many samples a packet of a stream decodes to, told without decoding
// it. Matroska times its packets in milliseconds, which do not pin a
// sample; Opus and Vorbis packets say their own length exactly (Opus in its
// first byte, Vorbis in its block's mode), codes of a fixed frame size (AAC,
// MP3) hold that many, and other codes' packets carry it as their duration.
class PacketSamples
{
public:
    explicit PacketSamples(const AVCodecParameters& stream, int timeBaseNum, int timeBaseDen);
    ~PacketSamples();
    PacketSamples(const PacketSamples&) = delete;
    PacketSamples& operator=(const PacketSamples&) = delete;

    long long of(const AVPacket& packet);

private:
    struct VorbisCloser
    {
        void operator()(AVVorbisParseContext* context) const;
    };

    int m_codec;
    int m_sampleRate;
    int m_frameSize; // samples in every packet, where the code fixes it
    int m_timeBaseNum;
    int m_timeBaseDen;
    std::unique_ptr<AVVorbisParseContext, VorbisCloser> m_vorbis;
    bool m_vorbisStarted = false;
};

// Samples at 48 kHz in an Opus packet, from its table of contents; 0 for a
// packet too short to have one.
long long OpusPacketSamples(const unsigned char* data, int size);

#endif
