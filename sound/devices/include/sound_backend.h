#ifndef KOEVRA_SOUND_SOUND_BACKEND_H
#define KOEVRA_SOUND_SOUND_BACKEND_H

// Makes the toolkit's sound class play through a working audio output where
// the toolkit's own has none (Unix: SDL instead of /dev/dsp); elsewhere the
// native output stays. Called once at start-up, before the first sound plays.
void InstallSoundBackend();

#endif
