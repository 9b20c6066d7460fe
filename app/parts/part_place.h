#ifndef KOEVRA_APP_PART_PLACE_H
#define KOEVRA_APP_PART_PLACE_H

#include <string>

// Where a shown part lies in its long file, for the status bar: the file's
// name, the part (counted from 1) and its times, as
// "lecture.mp3 · part 257 of 365 · 42:10–42:21 of 60:00". UTF-8.
std::string PartPlace(const std::string& name, long long part, long long parts, double from, double to,
                      double length);

#endif
