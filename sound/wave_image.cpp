/*
 * Lays out a mono 16-bit PCM sound as a RIFF/WAVE image in memory. buildWaveImage sizes the vector
 * with waveImageSize, then lets writeWaveImage fill in the header and the samples. Callers of
 * writeWaveImage must supply that many bytes themselves.
 */
#include "wave_image.h"

#include <cstdint>
#include <cstring>

namespace {

// Little-endian whatever the host's byte order.
void put16(unsigned char* bytes, std::uint32_t value)
{
    bytes[0] = static_cast<unsigned char>(value & 0xffu);
    bytes[1] = static_cast<unsigned char>(value >> 8 & 0xffu);
}

void put32(unsigned char* bytes, std::uint32_t value)
{
    put16(bytes, value & 0xffffu);
    put16(bytes + 2, value >> 16);
}

// Header fields are 32 or 16 bits wide; wider values keep their low bits.
std::uint32_t low32(long long value) { return static_cast<std::uint32_t>(value); }

void putId(unsigned char* bytes, const char* id) { std::memcpy(bytes, id, 4); }

} // namespace

std::size_t waveImageSize(int count)
{
    // A negative count gives the header alone; widening before doubling keeps a large count from
    // overflowing int.
    return kWaveHeaderSize + 2 * static_cast<std::size_t>(count > 0 ? count : 0);
}

void writeWaveImage(unsigned char* image, const short* samples, int count, int sampleRate,
                    int bitsPerSample)
{
    const long long n = count > 0 ? count : 0;
    const long long bytesPerSample = bitsPerSample / 8;
    putId(image, "RIFF");
    // The RIFF size leaves out its own id and size field: 36 header bytes follow them, so 3
    // samples give 42.
    put32(image + 4, low32(36 + 2 * n));
    putId(image + 8, "WAVE");
    putId(image + 12, "fmt ");
    put32(image + 16, 16);
    put16(image + 20, 1);
    put16(image + 22, 1);
    put32(image + 24, low32(sampleRate));
    put32(image + 28, low32(bytesPerSample * sampleRate));
    put16(image + 32, low32(bytesPerSample) & 0xffffu);
    put16(image + 34, low32(bitsPerSample) & 0xffffu);
    putId(image + 36, "data");
    put32(image + 40, low32(2 * n));
    unsigned char* out = image + kWaveHeaderSize;
    // The unsigned cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
    for (long long i = 0; i < n; ++i, out += 2)
        put16(out, static_cast<std::uint16_t>(samples[i]));
}

std::vector<unsigned char> buildWaveImage(const short* samples, int count, int sampleRate,
                                          int bitsPerSample)
{
    std::vector<unsigned char> image(waveImageSize(count));
    writeWaveImage(image.data(), samples, count, sampleRate, bitsPerSample);
    return image;
}
