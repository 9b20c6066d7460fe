#ifndef KOEVRA_SOUND_CAPTURE_CHOICE_H
#define KOEVRA_SOUND_CAPTURE_CHOICE_H

#include "recording/capture_device.h"

#include <memory>

// Opens the default input in a capturable format; error tells why not. Where
// the sound goes to the PulseAudio server first (see SoundServerComesFirst),
// the capture goes to it directly; otherwise, or when no such server
// answers, through SDL.
std::unique_ptr<CaptureDevice> OpenCaptureDevice(const SoundFormat& format, int& error);

#endif
