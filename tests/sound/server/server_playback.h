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

} // namespace koevra_test

#endif
