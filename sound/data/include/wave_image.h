#ifndef KOEVRA_SOUND_WAVE_IMAGE_H
#define KOEVRA_SOUND_WAVE_IMAGE_H

#include <cstddef>
#include <vector>

// A complete one-channel RIFF/WAVE file in memory, as the sound output wants
// it: a 44-byte header ("fmt " chunk of 16 bytes, PCM) followed directly by the
// samples, every number little-endian.

#include "wav_header.h"

constexpr std::size_t kWaveHeaderSize = kWavHeaderSize;

// Bytes of the image of `count` samples (a negative count is taken as 0).
std::size_t waveImageSize(int count);

// Writes the image of `count` samples into `image`, which has room for
// waveImageSize(count) bytes.
void writeWaveImage(unsigned char* image, const short* samples, int count, int sampleRate,
                    int bitsPerSample);

std::vector<unsigned char> buildWaveImage(const short* samples, int count, int sampleRate,
                                          int bitsPerSample);

#endif
