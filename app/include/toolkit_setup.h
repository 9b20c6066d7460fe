#ifndef KOEVRA_APP_TOOLKIT_SETUP_H
#define KOEVRA_APP_TOOLKIT_SETUP_H

// Gives the toolkit what the program needs of it before the first window
// opens: the PNG format, in which the window's icons are built in and the
// voiceprint's pictures are saved, and a sound output that plays (see
// sound_backend.h). Call once at start-up, after the toolkit has started;
// the tests and benchmarks that drive the window call it as the program does.
void SetUpToolkit();

#endif
