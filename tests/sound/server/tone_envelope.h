#ifndef KOEVRA_TESTS_SOUND_SERVER_TONE_ENVELOPE_H
#define KOEVRA_TESTS_SOUND_SERVER_TONE_ENVELOPE_H

// A steady tone heard after the server changed its rate, where samples can no
// longer be compared one by one: a gap in playback shows as a drop in the
// tone's level, and as a tone that lasts longer than it was played.

#include "signals.h"

#include <gtest/gtest.h>

namespace koevra_test
{

struct HeardTone
{
    int rate = 0;         // of the heard samples
    double amplitude = 0; // of the tone played
    double seconds = 0;   // how long it was played
};

// The tone comes once, as long as it was played, and no stretch of 2 ms of it
// falls to half its level.
testing::AssertionResult ToneWithoutGap(const Samples& heard, const HeardTone& tone);

} // namespace koevra_test

#endif
