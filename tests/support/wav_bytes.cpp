/*
 * Builds WAV data by appending little-endian fields to a byte vector, and reads such fields back.
 * Each appender returns the object, so a chain of calls reads in file order. The header is laid
 * out from the fields as given, unchecked, which lets a test state sizes that do not match the
 * samples.
 */
#include "wav_bytes.h"

namespace koevra_test {

WavBytes& WavBytes::id(const std::string& text)
{
    // Byte by byte: a range insert trips a false stringop-overflow in g++ 12 at -O3.
    for (const char c : text)
        m_bytes.push_back(static_cast<std::uint8_t>(c));
    return *this;
}

WavBytes& WavBytes::samples(const std::vector<std::int16_t>& v)
{
    for (const std::int16_t s : v)
        u16(static_cast<std::uint16_t>(s));
    return *this;
}

WavBytes& WavBytes::raw(std::size_t count, unsigned char value)
{
    m_bytes.insert(m_bytes.end(), count, value);
    return *this;
}

// Appends the lowest byte first and drops bits above the width: 0x12345 at width 2 gives 45 23.
WavBytes& WavBytes::put(std::uint32_t v, int width)
{
    for (int i = 0; i < width; ++i)
        m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i) & 0xff));
    return *this;
}

WavBytes CanonicalHeader(const WavFields& h)
{
    WavBytes b;
    // The RIFF size leaves out its own 8 bytes of id and size, so 44 - 8 = 36 is added to the
    // data; 16 is the length of the format fields.
    b.id("RIFF").u32(36 + h.dataSize).id("WAVE").id("fmt ").u32(16);
    // Multiplied before dividing by 8: 44100 * 2 * 16 / 8 = 176400 bytes a second, with 4 bytes a
    // frame below.
    b.u16(h.formatTag).u16(h.channels).u32(h.rate).u32(h.rate * h.channels * h.bits / 8);
    b.u16(h.channels * h.bits / 8).u16(h.bits).id("data").u32(h.dataSize);
    return b;
}

WavBytes WavFile(const std::vector<std::int16_t>& interleaved, int channels, int rate)
{
    WavFields h;
    h.channels = static_cast<std::uint32_t>(channels);
    h.rate = static_cast<std::uint32_t>(rate);
    h.dataSize = static_cast<std::uint32_t>(2 * interleaved.size());
    return CanonicalHeader(h).samples(interleaved);
}

Bytes PcmWavHeader(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels, std::uint32_t dataBytes)
{
    WavFields h;
    h.channels = channels;
    h.rate = rate;
    h.bits = bits;
    h.dataSize = dataBytes;
    return CanonicalHeader(h).bytes();
}

Bytes MonoWavImage(std::uint32_t rate, const std::vector<std::int16_t>& samples)
{
    return WavFile(samples, 1, static_cast<int>(rate)).bytes();
}

std::uint16_t Le16(const Bytes& bytes, std::size_t at)
{
    // Reading past the end throws std::out_of_range, through at().
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

std::uint32_t Le32(const Bytes& bytes, std::size_t at)
{
    // Widened before the shift, so a high half of 0x8000 or more cannot overflow a signed int.
    return static_cast<std::uint32_t>(Le16(bytes, at)) | static_cast<std::uint32_t>(Le16(bytes, at + 2)) << 16;
}

std::vector<std::int16_t> SamplesOf(const Bytes& bytes)
{
    // Starts at byte 0, header or not, and leaves out an odd last byte: 5 bytes give 2 samples.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(Le16(bytes, 2 * i));
    return samples;
}

} // namespace koevra_test
