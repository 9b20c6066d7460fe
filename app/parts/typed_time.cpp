/*
 * Converts between typed times and seconds. ParseTypedTime trims the text, splits it at colons and
 * folds the fields from left to right, while ClockTime formats whole minutes and seconds.
 */
#include "parts/typed_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A field of digits with at most one decimal mark ('.' or ','), only in
// the last field; none for anything else.
std::optional<double> FieldValue(const std::string& field, bool last)
{
    if (field.empty())
        return std::nullopt;
    double whole = 0;
    double fraction = 0;
    double scale = 1;
    bool mark = false;
    int digits = 0;
    for (const char c : field) {
        if ((c == '.' || c == ',') && last && !mark) {
            mark = true;
        } else if (c >= '0' && c <= '9') {
            ++digits;
            if (mark) {
                // Each digit after the mark counts a tenth of the one before: "5.25" adds 0.2,
                // then 0.05.
                scale /= 10;
                fraction += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    // A lone mark has no digit and is refused. Up to 15 digits, a whole number is held exactly in
    // a double.
    if (digits == 0 || digits > 15)
        return std::nullopt;
    return whole + fraction;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::optional<double> ParseTypedTime(const std::string& text)
{
    // Starting with one empty field makes blank text fail in FieldValue, as "1:" does for its
    // empty last field.
    std::vector<std::string> fields{""};
    for (const char c : Trimmed(text)) {
        if (c == ':')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    if (fields.size() > 3)
        return std::nullopt;
    double seconds = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::optional<double> value = FieldValue(fields[i], i + 1 == fields.size());
        // The first field has no upper limit, so "90:00" is accepted as 5400 seconds.
        if (!value || (i > 0 && *value >= 60))
            return std::nullopt;
        // "1:02:03.5" runs through 1, 62 and 3723.5.
        seconds = seconds * 60 + *value;
    }
    return seconds;
}

std::string ClockTime(double seconds)
{
    // Rounds down and lifts negatives to zero: 62.9 gives "1:02".
    const long long whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}
