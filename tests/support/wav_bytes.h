#ifndef KOEVRA_TESTS_SUPPORT_WAV_BYTES_H
#define KOEVRA_TESTS_SUPPORT_WAV_BYTES_H

// WAV files as bytes, put together field by field the way a reader reads
// them, little-endian; well-formed ones and any malformed one a test needs.

#include <cstdint>
#include <string>
#include <vector>

namespace koevra_test {

using Bytes = std::vector<std::uint8_t>;

class WavBytes
{
public:
    WavBytes& id(const std::string& text);
    WavBytes& u16(std::uint32_t v) { return put(v, 2); }
    WavBytes& u32(std::uint32_t v) { return put(v, 4); }
    WavBytes& samples(const std::vector<std::int16_t>& v);
    WavBytes& raw(std::size_t count, unsigned char value);
    const Bytes& bytes() const { return m_bytes; }

private:
    WavBytes& put(std::uint32_t v, int width);
    Bytes m_bytes;
};

// The fields of the usual 44-byte header.
struct WavFields
{
    std::uint32_t formatTag = 1;
    std::uint32_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint32_t bits = 16;
    std::uint32_t dataSize = 0;
};

WavBytes CanonicalHeader(const WavFields& h);

// A WAV file of interleaved 16-bit samples with a correct header; the rate's
// 32 bits are stated as they are, whatever their sign.
WavBytes WavFile(const std::vector<std::int16_t>& interleaved, int channels, int rate = 44100);

// The header of a PCM WAV file holding dataBytes bytes of samples.
Bytes PcmWavHeader(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels, std::uint32_t dataBytes);

// A complete mono 16-bit PCM WAV file.
Bytes MonoWavImage(std::uint32_t rate, const std::vector<std::int16_t>& samples);

// Little-endian fields of a byte string.
std::uint16_t Le16(const Bytes& bytes, std::size_t at);
std::uint32_t Le32(const Bytes& bytes, std::size_t at);

// The 16-bit samples of a little-endian byte string, every channel.
std::vector<std::int16_t> SamplesOf(const Bytes& bytes);

} // namespace koevra_test

#endif
