#ifndef KOEVRA_SOUND_AUDIO_DEVICE_STREAM_H
#define KOEVRA_SOUND_AUDIO_DEVICE_STREAM_H

#include "recording/capture_device.h"
#include "sound_format.h"

#include <chrono>
#include <memory>

// The default audio capture device. It is opened (idle) on construction in
// the recording format, so the error state tells at once whether recording
// is possible; destroying the stream closes the device.
class AudioDeviceStream
{
public:
    // Receives captured bytes on the audio thread, in the stream's format.
    using Sink = CaptureDevice::Sink;

    AudioDeviceStream();
    AudioDeviceStream(const AudioDeviceStream&) = delete;
    AudioDeviceStream& operator=(const AudioDeviceStream&) = delete;

    // kDeviceOk when the device can be used.
    int GetError() const { return m_error; }

    // Reopens the device to capture in the given format, letting the audio
    // layer convert from what the hardware delivers. Refused while capturing
    // and for formats that are not capturable; the format is then unchanged.
    bool SetFormat(const SoundFormat& format);
    const SoundFormat& GetFormat() const { return m_format; }

    // Starts delivering captured bytes to sink, from the sound that reaches
    // the input now.
    bool StartCapture(Sink sink);
    void PauseCapture();
    void ResumeCapture();
    // Stops delivering; once it returns the sink is no longer called.
    void StopCapture();
    // True when the device has gone away while capturing (the sound server
    // quit, the microphone was unplugged): nothing more will arrive.
    bool IsLost() const;

    // For tests: holds every capture start back by this long after its
    // device was opened, as when the thread starting it loses its processor.
    static void DelayStartsForTesting(std::chrono::milliseconds delay);

private:
    bool Open(const SoundFormat& format);

    std::unique_ptr<CaptureDevice> m_device;
    SoundFormat m_format;
    bool m_capturing = false;
    int m_error = kDeviceOk;
};

#endif
