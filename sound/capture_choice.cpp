/*
 * Tries Pulse capture where the sound server is preferred, then falls back to SDL, which alone
 * receives error.
 */
#include "capture_choice.h"

#include "pulse_capture.h"
#include "sdl_audio_subsystem.h"
#include "sdl_capture.h"

std::unique_ptr<CaptureDevice> OpenCaptureDevice(const SoundFormat& format, int& error)
{
    error = kDeviceOk;
    if (SoundServerComesFirst())
        if (auto device = OpenPulseCapture(format))
            return device;
    return OpenSdlCapture(format, error);
}
