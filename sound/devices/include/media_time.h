#ifndef KOEVRA_SOUND_MEDIA_TIME_H
#define KOEVRA_SOUND_MEDIA_TIME_H

#include <cstdint>

// A play or record time split into seconds, minutes and hours.
struct MediaTime
{
    std::uint8_t sec;  // 0 ... 59
    std::uint8_t min;  // 0 ... 59
    std::uint8_t hour;
};

// Hours beyond what the field holds wrap around.
MediaTime MediaTimeFromSeconds(std::uint64_t seconds);
std::uint64_t SecondsOf(const MediaTime& time);

bool operator==(const MediaTime& a, const MediaTime& b);

#endif
