#ifndef KOEVRA_SOUND_SOUND_FORMAT_H
#define KOEVRA_SOUND_SOUND_FORMAT_H

#include <cstdint>

enum class SoundEncoding
{
    Pcm,
    Ulaw,
    MsAdpcm,
    Other,
};

// How a stream of sound bytes is to be read: encoding, rate, sample width,
// channels and, for PCM, signedness and byte order. The default value is the
// format recordings are made in.
struct SoundFormat
{
    SoundEncoding encoding = SoundEncoding::Pcm;
    int sampleRate = 44100;
    int bitsPerSample = 16;
    int channels = 2;
    bool isSigned = true;
    bool littleEndian = true;

    // Bytes of one second of sound; 0 when rate, width or channels are not positive.
    std::uint64_t BytesPerSecond() const;
    // Whole seconds held by the bytes (0 when the format has no byte rate).
    std::uint64_t BytesToSeconds(std::uint64_t bytes) const;
    std::uint64_t SecondsToBytes(std::uint64_t seconds) const;
    // Bytes of one sample frame (one sample of every channel); at least 1.
    std::uint32_t FrameBytes() const;
};

bool operator==(const SoundFormat& a, const SoundFormat& b);

#endif
