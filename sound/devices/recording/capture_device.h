#ifndef KOEVRA_SOUND_CAPTURE_DEVICE_H
#define KOEVRA_SOUND_CAPTURE_DEVICE_H

#include "sound_format.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// An open capture device of the default input, in one fixed format. It opens
// idle; from Start on it hands every captured byte to the sink, on an audio
// thread of its own, beginning with the sound that reaches the input at that
// moment.
class CaptureDevice
{
public:
    using Sink = std::function<void(const std::uint8_t* data, std::size_t size)>;

    virtual ~CaptureDevice() = default;

    // False when the device could not start; the sink is then never called.
    virtual bool Start(Sink sink) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Once it returns the sink is no longer called.
    virtual void Stop() = 0;
    // True once the device has gone away (the sound server quit, the
    // microphone was unplugged): nothing more will arrive.
    virtual bool IsLost() const = 0;
};

// Why no capture device could be opened.
constexpr int kDeviceOk = 0;
constexpr int kDeviceNoAudio = 1;   // the audio subsystem cannot be started
constexpr int kDeviceNotOpened = 2; // there is no usable capture device

// The formats a device captures in: plain PCM, 8-bit unsigned or 16- and
// 32-bit signed in either byte order, 1 to 8 channels.
bool IsCapturable(const SoundFormat& format);

#endif
