/*
 * Splits a count of seconds into hours, minutes and seconds and joins them again: 3725 becomes 1 h
 * 2 min 5 s and back.
 */
#include "media_time.h"

MediaTime MediaTimeFromSeconds(std::uint64_t seconds)
{
    return {static_cast<std::uint8_t>(seconds % 60), static_cast<std::uint8_t>(seconds / 60 % 60),
            static_cast<std::uint8_t>(seconds / 3600)};
}

std::uint64_t SecondsOf(const MediaTime& time)
{
    return time.sec + 60u * time.min + 3600u * time.hour;
}

bool operator==(const MediaTime& a, const MediaTime& b)
{
    return a.sec == b.sec && a.min == b.min && a.hour == b.hour;
}
