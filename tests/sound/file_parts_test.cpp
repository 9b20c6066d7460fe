// Where the parts of a long file start, and how many there are.
#include "file_parts.h"

#include <gtest/gtest.h>

#include <ostream>

#include "wav_para.h"

namespace {

struct PartsCase
{
    int rate;
    long long frames;
    long long step;  // from one part's start to the next
    long long count; // parts of the file
};

void PrintTo(const PartsCase& c, std::ostream* out)
{
    *out << c.frames << " frames at " << c.rate << " Hz";
}

class FileParts : public ::testing::TestWithParam<PartsCase>
{
};

TEST_P(FileParts, StepCountAndStarts)
{
    const PartsCase& c = GetParam();
    EXPECT_EQ(PartStep(c.rate), c.step);
    EXPECT_EQ(PartCount(c.frames, c.rate), c.count);
    const long long last = c.count - 1;
    // The last part reaches the end of the file; the one before does not.
    EXPECT_GE(PartStart(last, c.rate) + kMaxSamples, c.frames);
    if (last > 0) {
        EXPECT_LT(PartStart(last - 1, c.rate) + kMaxSamples, c.frames);
    }
    for (const long long part : {0LL, 1LL, last})
        EXPECT_EQ(PartAt(PartStart(part, c.rate), c.rate), part) << part;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileParts,
    ::testing::Values(
        // One second of overlap: 480000 - 44100.
        PartsCase{44100, 100, 435900, 1}, PartsCase{44100, 480000, 435900, 1},
        PartsCase{44100, 480001, 435900, 2}, PartsCase{44100, 915900, 435900, 2},
        PartsCase{44100, 915901, 435900, 3},
        // An hour: 1 + ceil((158760000 - 480000) / 435900).
        PartsCase{44100, 158760000, 435900, 365}, PartsCase{8000, 28800000, 472000, 61},
        // At most a quarter of a part overlaps.
        PartsCase{192000, 1000000, 360000, 3}, PartsCase{480000, 1000000, 360000, 3},
        // A header may state any rate; without one, parts do not overlap.
        PartsCase{0, 1000000, 480000, 3}, PartsCase{-44100, 960000, 480000, 2},
        PartsCase{1, 480001, 479999, 2}));

} // namespace
