#ifndef KOEVRA_APP_TYPED_TIME_H
#define KOEVRA_APP_TYPED_TIME_H

#include <optional>
#include <string>

// A time in a sound as people type it: seconds ("75", "75.5", "75,5"), m:ss
// ("1:15", "1:15.5") or h:mm:ss ("0:01:15"), every field after the first
// below 60; blanks around it are ignored. None for anything else.
std::optional<double> ParseTypedTime(const std::string& text);

// A time as m:ss in whole seconds, the minutes counted on past 59 ("60:00"
// is an hour), as a time in a recording is read.
std::string ClockTime(double seconds);

#endif
