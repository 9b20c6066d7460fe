#ifndef KOEVRA_SOUND_WAV_HEADER_H
#define KOEVRA_SOUND_WAV_HEADER_H

#include "sound_format.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The canonical PCM WAV header: "RIFF", "WAVE", a 16-byte "fmt " chunk and
// the "data" chunk tag with its size, 44 bytes in all, numbers little-endian.
constexpr std::size_t kWavHeaderSize = 44;
constexpr std::size_t kWavRiffSizeOffset = 4;
constexpr std::size_t kWavDataSizeOffset = 40;
// The most sound data a WAV file can hold: its RIFF size is 32 bits and
// counts the 36 header bytes after the size field.
constexpr std::uint64_t kWavMaxDataBytes = 0xFFFFFFFFu - (kWavHeaderSize - 8);

using WavHeader = std::array<std::uint8_t, kWavHeaderSize>;

// True for the formats such a header describes: PCM, 8-bit unsigned or
// 16/24/32-bit signed little-endian, positive rate and channel count.
bool IsWavPcmFormat(const SoundFormat& format);

// The header for dataBytes bytes of sound in the given PCM format.
WavHeader MakeWavHeader(const SoundFormat& format, std::uint32_t dataBytes);

// The RIFF size field that belongs to dataBytes bytes of sound.
std::uint32_t WavRiffSize(std::uint32_t dataBytes);

// A 32-bit number in the little-endian byte order of the header fields.
std::array<std::uint8_t, 4> LittleEndian32(std::uint32_t value);

#endif
