// A time as the user types it for Ctrl+G, a time as the window writes it,
// and the place of a part that the status bar gives.
#include "parts/part_place.h"
#include "parts/typed_time.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// One text and the seconds it stands for; an empty optional means that the text must be refused.
struct Typed
{
    const char* text;
    std::optional<double> seconds;
};

// GoogleTest finds this overload by the argument's type and shows the typed text when a case
// fails, instead of the struct's raw bytes.
void PrintTo(const Typed& t, std::ostream* out)
{
    *out << '"' << t.text << '"';
}

class TypedTimeTest : public ::testing::TestWithParam<Typed>
{
};

TEST_P(TypedTimeTest, IsReadAsTheSecondsItNames)
{
    // Exact comparison works because the fractions used, such as 75.5, have an exact binary form.
    EXPECT_EQ(ParseTypedTime(GetParam().text), GetParam().seconds);
}

// The first field may pass 59, so "90:00" is 90 * 60 = 5400. A comma serves as the decimal sign
// too, blanks around the time are skipped, and fifteen digits are still accepted.
INSTANTIATE_TEST_SUITE_P(Times, TypedTimeTest,
                         ::testing::Values(Typed{"75", 75}, Typed{"75.5", 75.5}, Typed{"75,5", 75.5},
                                           Typed{"1:15", 75}, Typed{"1:15.5", 75.5}, Typed{"0:01:15", 75},
                                           Typed{"1:00:00", 3600}, Typed{"90:00", 5400}, Typed{" 1:15\t", 75},
                                           Typed{"0", 0}, Typed{"1:05", 65}, Typed{".5", 0.5},
                                           Typed{"0:00:00.5", 0.5}, Typed{"07", 7}, Typed{"59:59", 3599},
                                           Typed{"999999999999999", 999999999999999.0}));

// Fields after the first must stay below 60, so "1:60" and "1:60:00" fail. Only the last field may
// have a fraction, which rules out "1.5:00", and no field may be empty. Signs, exponents, units
// and sixteen digits are refused as well.
INSTANTIATE_TEST_SUITE_P(NoTimes, TypedTimeTest,
                         ::testing::Values(Typed{"", std::nullopt}, Typed{"  ", std::nullopt},
                                           Typed{"abc", std::nullopt}, Typed{"-5", std::nullopt},
                                           Typed{"+5", std::nullopt}, Typed{"1:75", std::nullopt},
                                           Typed{"1:60", std::nullopt}, Typed{"1:60:00", std::nullopt},
                                           Typed{"1:2:3:4", std::nullopt}, Typed{"1.5:00", std::nullopt},
                                           Typed{":30", std::nullopt}, Typed{"1:", std::nullopt},
                                           Typed{"1::2", std::nullopt}, Typed{"1.2.3", std::nullopt},
                                           Typed{"1 2", std::nullopt}, Typed{".", std::nullopt},
                                           Typed{"1e3", std::nullopt}, Typed{"1:00:60", std::nullopt},
                                           Typed{"1..5", std::nullopt}, Typed{"5 s", std::nullopt},
                                           Typed{"1234567890123456", std::nullopt}));

TEST(ClockTimeTest, WritesWholeMinutesAndSecondsCountingMinutesOnPastAnHour)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // Seconds are cut, so 59.99 gives 0:59; hours stay in the minutes, so 36000 gives 600:00; a
    // negative time is written as 0:00.
    for (const Case& c : {Case{0, "0:00"}, Case{59.99, "0:59"}, Case{60, "1:00"}, Case{2530, "42:10"},
                          Case{3600, "60:00"}, Case{36000, "600:00"}, Case{-3, "0:00"}})
        EXPECT_EQ(ClockTime(c.seconds), c.text) << c.seconds;
}

TEST(PartPlaceTest, NamesTheFileThePartAndItsTimes)
{
    // The end, 2540.9, is 42 * 60 + 20.9 and is cut to 42:20.
    EXPECT_EQ(PartPlace("lecture.mp3", 257, 365, 2530, 2540.9, 3600),
              "lecture.mp3 \u00b7 part 257 of 365 \u00b7 42:10\u201342:20 of 60:00");
}

} // namespace
