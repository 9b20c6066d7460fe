/*
 * Prefers the sound server and falls back to SDL; a failed server attempt leaves error at
 * kDeviceOk, so only SDL reports one.
 */
#include "recording/capture_choice.h"

#include "recording/pulse_capture.h"
#include "recording/sdl_capture.h"
#include "sdl_audio_subsystem.h"

std::unique_ptr<CaptureDevice> OpenCaptureDevice(const SoundFormat& format, int& error)
{
    error = kDeviceOk;
    if (SoundServerComesFirst())
        if (auto device = OpenPulseCapture(format))
            return device;
    return OpenSdlCapture(format, error);
}
