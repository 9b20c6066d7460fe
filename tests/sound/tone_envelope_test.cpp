// The check that a steady tone heard from a resampling server came through
// without a gap, on tones with the faults playback can have.

#include "tone_envelope.h"

#include <string>

using namespace koevra_test;

namespace
{

constexpr int kRate = 48000;
constexpr double kSeconds = 1;
constexpr double kAmplitude = 8000;
constexpr int kLead = 4800;

// A second of tone between silence, with `lost` samples taken out and `gap`
// zeros put in at `at` samples into the tone.
Samples Heard(int at, int lost, int gap)
{
    const Samples tone = HarmonicTone(static_cast<int>(kSeconds * kRate), kRate, 1000, {kAmplitude / 1000});
    Samples heard(kLead, 0);
    heard.insert(heard.end(), tone.begin(), tone.begin() + at);
    heard.insert(heard.end(), static_cast<std::size_t>(gap), 0);
    heard.insert(heard.end(), tone.begin() + at + lost, tone.end());
    heard.insert(heard.end(), kLead, 0);
    return heard;
}

struct ToneCase
{
    std::string name;
    int at;
    int lost;
    int gap;
    bool passes;
};

void PrintTo(const ToneCase& c, std::ostream* out)
{
    *out << c.name;
}

class ToneEnvelopeTest : public testing::TestWithParam<ToneCase>
{
};

TEST_P(ToneEnvelopeTest, FindsAGapInTheTone)
{
    const ToneCase& c = GetParam();
    EXPECT_EQ(static_cast<bool>(ToneWithoutGap(Heard(c.at, c.lost, c.gap), {kRate, kAmplitude, kSeconds})), c.passes);
}

INSTANTIATE_TEST_SUITE_P(Tones, ToneEnvelopeTest,
                         testing::Values(ToneCase{"Whole", 0, 0, 0, true},
                                         ToneCase{"ABufferOfSilenceInTheMiddle", 20000, 0, 1024, false},
                                         ToneCase{"ABufferOfSilenceAtTheStart", 10, 0, 1024, false},
                                         ToneCase{"TwoMillisecondsOfSilence", 30000, 0, 96, false},
                                         ToneCase{"ABufferLostWithoutSilence", 20000, 1024, 0, false},
                                         ToneCase{"ABufferReplacedBySilence", 20000, 1024, 1024, false}),
                         [](const testing::TestParamInfo<ToneCase>& info) { return info.param.name; });

} // namespace
