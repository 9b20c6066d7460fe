/*
 * Checks that typed times are read into seconds, that seconds are written as minutes and seconds,
 * and that a part's place is put into one line of text.
 */
#include "parts/part_place.h"
#include "parts/typed_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Typed
{
    const char* text;
    std::optional<double> seconds;
};

// Times as people type them, and what is not one.
TEST(TypedTimeTest, ReadsSecondsMinutesAndHours)
{
    // An empty optional marks text that must be refused, so "0" giving 0 stays distinct from no
    // time. "42:10" and "0:42:10" both mean 42 * 60 + 10 = 2530.
    const Typed cases[] = {
        {"2530", 2530},      {"42:10", 2530},      {"0:42:10", 2530},  {" 42:10 ", 2530},
        {"1:15.5", 75.5},    {"75,25", 75.25},     {"0", 0},           {"0:00:00.5", 0.5},
        {"100:00", 6000},    {"1:02:03", 3723},    {"07", 7},          {"59:59", 3599},
        {"", std::nullopt},  {"abc", std::nullopt}, {"1:75", std::nullopt}, {"-5", std::nullopt},
        {"1:2:3:4", std::nullopt}, {"1.5:10", std::nullopt}, {":30", std::nullopt}, {"1:", std::nullopt},
        {"1:60", std::nullopt}, {"1:00:60", std::nullopt}, {"1..5", std::nullopt}, {"5 s", std::nullopt},
        {"1e3", std::nullopt}, {"9999999999999999", std::nullopt},
    };
    for (const Typed& c : cases)
        EXPECT_EQ(ParseTypedTime(c.text), c.seconds) << '"' << c.text << '"';
}

TEST(TypedTimeTest, ClockTimesCountMinutesOnPastTheHour)
{
    EXPECT_EQ(ClockTime(0), "0:00");
    // The fraction is cut, not rounded: 9.99 stays at 0:09.
    EXPECT_EQ(ClockTime(9.99), "0:09");
    EXPECT_EQ(ClockTime(2530.4), "42:10");
    EXPECT_EQ(ClockTime(3600.02), "60:00");
    EXPECT_EQ(ClockTime(-1), "0:00");
}

TEST(PartPlaceTest, NamesThePartAndItsTimes)
{
    // 2541.3 is 42 * 60 + 21.3, hence 42:21.
    EXPECT_EQ(PartPlace("lecture.mp3", 257, 365, 2530.4, 2541.3, 3600.0),
              "lecture.mp3 \u00b7 part 257 of 365 \u00b7 42:10\u201342:21 of 60:00");
}

} // namespace
