#ifndef KOEVRA_SOUND_PULSE_CAPTURE_H
#define KOEVRA_SOUND_PULSE_CAPTURE_H

#include "recording/capture_device.h"

#include <memory>

// The default source of the PulseAudio server (or of PipeWire's PulseAudio
// service), through the server's own client library. The record stream is
// made on opening, held corked, and uncorked by Start: the server then sends
// the source's sound from that moment on, and nothing from before it has to
// be thrown away first. Null when no server answers within a few seconds or
// it has no source to record from.
std::unique_ptr<CaptureDevice> OpenPulseCapture(const SoundFormat& format);

#endif
