/*
 * Builds the header that precedes the samples of a PCM WAV file. MakeWavHeader fills it through a
 * small writer that appends tags and little-endian numbers one after another, so the order of its
 * calls is the layout of the file. IsWavPcmFormat tells which formats such a header can describe;
 * MakeWavHeader does not ask it, so that check is up to the caller.
 */
#include "wav_header.h"

#include <algorithm>

namespace
{

constexpr std::uint16_t kFormatTagPcm = 1;
constexpr std::uint32_t kFmtChunkSize = 16;

class HeaderWriter
{
public:
    explicit HeaderWriter(WavHeader& header) : m_header(header) {}

    // The array type holds four characters and the terminating zero, which is not copied.
    void Tag(const char (&tag)[5])
    {
        std::copy(tag, tag + 4, m_header.begin() + m_at);
        m_at += 4;
    }
    void U32(std::uint32_t value)
    {
        const auto bytes = LittleEndian32(value);
        std::copy(bytes.begin(), bytes.end(), m_header.begin() + m_at);
        m_at += 4;
    }
    void U16(std::uint16_t value)
    {
        m_header[m_at] = static_cast<std::uint8_t>(value & 0xFF);
        m_header[m_at + 1] = static_cast<std::uint8_t>(value >> 8);
        m_at += 2;
    }

private:
    WavHeader& m_header;
    // Where the next field goes; the calls in MakeWavHeader move it on by 44 bytes in all, which
    // the header must have room for.
    std::size_t m_at = 0;
};

} // namespace

std::array<std::uint8_t, 4> LittleEndian32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
            static_cast<std::uint8_t>((value >> 16) & 0xFF), static_cast<std::uint8_t>(value >> 24)};
}

bool IsWavPcmFormat(const SoundFormat& format)
{
    if (format.encoding != SoundEncoding::Pcm || format.sampleRate <= 0 || format.channels <= 0
        || format.channels > 0xFFFF)
        return false;
    // WAV keeps 8-bit PCM unsigned and wider samples signed and little-endian. A single byte has
    // no byte order, so littleEndian does not count here.
    if (format.bitsPerSample == 8)
        return !format.isSigned;
    const bool wide = format.bitsPerSample == 16 || format.bitsPerSample == 24 || format.bitsPerSample == 32;
    return wide && format.isSigned && format.littleEndian;
}

std::uint32_t WavRiffSize(std::uint32_t dataBytes)
{
    // The RIFF size leaves out the 8 bytes of its own tag and size field.
    return dataBytes + static_cast<std::uint32_t>(kWavHeaderSize - 8);
}

WavHeader MakeWavHeader(const SoundFormat& format, std::uint32_t dataBytes)
{
    // Bytes of one frame across all channels: 2 channels of 16 bits give 4.
    const auto blockAlign = static_cast<std::uint16_t>(format.channels * (format.bitsPerSample / 8));
    WavHeader header{};
    HeaderWriter out(header);
    out.Tag("RIFF");
    out.U32(WavRiffSize(dataBytes));
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(kFmtChunkSize);
    out.U16(kFormatTagPcm);
    out.U16(static_cast<std::uint16_t>(format.channels));
    out.U32(static_cast<std::uint32_t>(format.sampleRate));
    out.U32(static_cast<std::uint32_t>(format.BytesPerSecond()));
    out.U16(blockAlign);
    out.U16(static_cast<std::uint16_t>(format.bitsPerSample));
    out.Tag("data");
    out.U32(dataBytes);
    return header;
}
