#ifndef KOEVRA_SOUND_SDL_CAPTURE_H
#define KOEVRA_SOUND_SDL_CAPTURE_H

#include "recording/capture_device.h"

#include <memory>

// The default input through SDL's audio, in whatever driver SDL runs:
// the microphone through ALSA or PipeWire, or the disk driver's input file.
// Null, with the reason, when SDL's audio or the device cannot be opened.
std::unique_ptr<CaptureDevice> OpenSdlCapture(const SoundFormat& format, int& error);

#endif
