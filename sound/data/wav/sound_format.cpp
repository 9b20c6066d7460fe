/*
 * Converts between bytes and whole seconds of sound through one byte rate, and compares formats
 * field by field. A non-positive rate, width or channel count makes the byte rate 0, and both
 * conversions then give 0.
 */
#include "sound_format.h"

std::uint64_t SoundFormat::BytesPerSecond() const
{
    if (sampleRate <= 0 || bitsPerSample <= 0 || channels <= 0)
        return 0;
    // Widened before multiplying, so the product is not limited to int: 44100 Hz, 2 channels and
    // 16 bits give 176400.
    return static_cast<std::uint64_t>(sampleRate) * static_cast<std::uint64_t>(channels)
           * static_cast<std::uint64_t>(bitsPerSample) / 8;
}

std::uint64_t SoundFormat::BytesToSeconds(std::uint64_t bytes) const
{
    const std::uint64_t rate = BytesPerSecond();
    return rate == 0 ? 0 : bytes / rate;
}

std::uint64_t SoundFormat::SecondsToBytes(std::uint64_t seconds) const
{
    return seconds * BytesPerSecond();
}

std::uint32_t SoundFormat::FrameBytes() const
{
    if (bitsPerSample <= 0 || channels <= 0)
        return 1;
    // Widths round up to whole bytes: 12-bit stereo takes (12 + 7) / 8 * 2 = 4 bytes.
    return static_cast<std::uint32_t>((bitsPerSample + 7) / 8 * channels);
}

bool operator==(const SoundFormat& a, const SoundFormat& b)
{
    return a.encoding == b.encoding && a.sampleRate == b.sampleRate
           && a.bitsPerSample == b.bitsPerSample && a.channels == b.channels
           && a.isSigned == b.isSigned && a.littleEndian == b.littleEndian;
}
