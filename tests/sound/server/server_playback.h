#ifndef KOEVRA_TESTS_SOUND_SERVER_SERVER_PLAYBACK_H
#define KOEVRA_TESTS_SOUND_SERVER_SERVER_PLAYBACK_H

// The program's playback on a test's sound server, heard from the speaker
// sink's monitor.

#include "signals.h"

#include <wx/sound.h>

namespace koevra_test
{

// Makes the sound hold the samples, as a mono WAV at the rate.
void Load(wxSound& sound, const Samples& samples, int rate);

// Plays the samples at their rate to the end and returns what the speaker
// played, recorded at the speaker's rate: the sound between silence.
Samples PlayAndHear(const Samples& samples, int rate, int speakerRate);

// What the program's play and, at the same time, a plain client's play of
// the same samples into the beside sink with the program's buffer made
// heard. Where the server itself drops sound, from a stream fed in time,
// both break.
struct HeardBeside
{
    Samples program;
    Samples plain;
};
HeardBeside PlayBesideAPlainClientAndHear(const Samples& samples, int rate, int speakerRate);

} // namespace koevra_test

#endif
