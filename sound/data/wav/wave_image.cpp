/*
 * Lays out a mono WAV file in memory, the header first and then each sample as two little-endian
 * bytes. writeWaveImage fills a buffer of the caller's, which must hold waveImageSize(count)
 * bytes; buildWaveImage allocates one of that size and returns it. A count of zero or less gives a
 * header with no samples after it.
 */
#include "wave_image.h"

#include <algorithm>
#include <cstdint>

#include "wav_header.h"

std::size_t waveImageSize(int count)
{
    return kWaveHeaderSize + 2 * static_cast<std::size_t>(count > 0 ? count : 0);
}

void writeWaveImage(unsigned char* image, const short* samples, int count, int sampleRate,
                    int bitsPerSample)
{
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    SoundFormat format;
    format.sampleRate = sampleRate;
    format.bitsPerSample = bitsPerSample;
    format.channels = 1;
    // The data size field keeps the low 32 bits of a larger count, as the
    // other header fields do.
    const WavHeader header = MakeWavHeader(format, static_cast<std::uint32_t>(2 * n));
    std::copy(header.begin(), header.end(), image);
    unsigned char* out = image + kWaveHeaderSize;
    for (std::size_t i = 0; i < n; ++i, out += 2) {
        // Taken as unsigned so that the shift brings in no sign bits: -2 becomes 0xFFFE and is
        // stored as FE, FF.
        const auto bits = static_cast<std::uint16_t>(samples[i]);
        out[0] = static_cast<unsigned char>(bits & 0xffu);
        out[1] = static_cast<unsigned char>(bits >> 8);
    }
}

std::vector<unsigned char> buildWaveImage(const short* samples, int count, int sampleRate,
                                          int bitsPerSample)
{
    std::vector<unsigned char> image(waveImageSize(count));
    writeWaveImage(image.data(), samples, count, sampleRate, bitsPerSample);
    return image;
}
