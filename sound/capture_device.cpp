/*
 * Decides which formats can be captured and opens a device for one, by Pulse where the sound
 * server is preferred, else by SDL.
 */
#include "capture_device.h"

#include "pulse_capture.h"
#include "sdl_audio_subsystem.h"
#include "sdl_capture.h"

bool IsCapturable(const SoundFormat& format)
{
    // Width depends on signedness: 16 or 32 bits signed, 8 unsigned, so 24-bit is refused.
    const bool width = format.isSigned ? format.bitsPerSample == 16 || format.bitsPerSample == 32
                                       : format.bitsPerSample == 8;
    return format.encoding == SoundEncoding::Pcm && width && format.sampleRate > 0 && format.channels > 0 &&
           format.channels <= 8;
}

std::unique_ptr<CaptureDevice> OpenCaptureDevice(const SoundFormat& format, int& error)
{
    error = kDeviceOk;
    if (SoundServerComesFirst())
        if (auto device = OpenPulseCapture(format))
            return device;
    return OpenSdlCapture(format, error);
}
