/*
 * Builds the status line from plain concatenation; ClockTime drops fractions, so a start of 2530.9
 * seconds reads 42:10.
 */
#include "parts/part_place.h"

#include "parts/typed_time.h"

std::string PartPlace(const std::string& name, long long part, long long parts, double from, double to,
                      double length)
{
    return name + " \u00b7 part " + std::to_string(part) + " of " + std::to_string(parts) + " \u00b7 " +
           ClockTime(from) + "\u2013" + ClockTime(to) + " of " + ClockTime(length);
}
