#ifndef KOEVRA_SOUND_LE_BYTES_H
#define KOEVRA_SOUND_LE_BYTES_H

#include <cstdint>

// WAV numbers are little-endian on every host; these read and write them byte
// by byte so the host's own byte order never matters.
namespace le {

inline std::uint32_t uint32At(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline std::int32_t int32At(const unsigned char* bytes)
{
    const std::uint32_t u = uint32At(bytes);
    // Two's complement spelled out: the conversion of an out-of-range unsigned
    // value is not portable before C++20.
    return u <= 0x7fffffffu ? static_cast<std::int32_t>(u) : -static_cast<std::int32_t>(~u) - 1;
}

inline std::int16_t int16At(const unsigned char* bytes)
{
    const unsigned u = static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8;
    return static_cast<std::int16_t>(u <= 0x7fffu ? static_cast<int>(u)
                                                  : static_cast<int>(u) - 0x10000);
}

inline void put16(unsigned char* bytes, std::uint32_t value)
{
    bytes[0] = static_cast<unsigned char>(value & 0xffu);
    bytes[1] = static_cast<unsigned char>(value >> 8 & 0xffu);
}

inline void put32(unsigned char* bytes, std::uint32_t value)
{
    put16(bytes, value & 0xffffu);
    put16(bytes + 2, value >> 16);
}

} // namespace le

#endif
