#ifndef KOEVRA_SOUND_AUDIO_DEVICE_STREAM_H
#define KOEVRA_SOUND_AUDIO_DEVICE_STREAM_H

#include "sdl_audio_subsystem.h"
#include "sound_format.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// Error states of a device stream.
constexpr int kDeviceOk = 0;
constexpr int kDeviceNoAudio = 1;   // the audio subsystem cannot be started
constexpr int kDeviceNotOpened = 2; // there is no usable capture device

// The default audio capture device. It is opened (paused) on construction in
// the recording format, so the error state tells at once whether recording
// is possible; destroying the stream closes the device.
class AudioDeviceStream
{
public:
    // Receives captured bytes on the audio thread, in the stream's format.
    using Sink = std::function<void(const std::uint8_t* data, std::size_t size)>;

    AudioDeviceStream();
    ~AudioDeviceStream();
    AudioDeviceStream(const AudioDeviceStream&) = delete;
    AudioDeviceStream& operator=(const AudioDeviceStream&) = delete;

    // 0 when the device can be used.
    int GetError() const { return m_error; }

    // Reopens the device to capture in the given format, letting the audio
    // layer convert from what the hardware delivers. Refused while capturing
    // and for formats that are not plain PCM; the format is then unchanged.
    bool SetFormat(const SoundFormat& format);
    const SoundFormat& GetFormat() const { return m_format; }

    // Starts delivering captured bytes to sink.
    bool StartCapture(Sink sink);
    void PauseCapture();
    void ResumeCapture();
    // Stops delivering; once it returns the sink is no longer called.
    void StopCapture();
    // True when the device has gone away while capturing (the sound server
    // quit, the microphone was unplugged): nothing more will arrive.
    bool IsLost() const;
    // Closes the device and opens it again in the same format, capturing into
    // the same sink if it was capturing: for a device that is there but
    // delivers nothing. False when it cannot be opened again; the stream then
    // has no device and captures nothing.
    bool Reopen();

private:
    static void Deliver(void* self, std::uint8_t* data, int size);
    bool Open(const SoundFormat& format);
    void Close();
    void SetSink(Sink sink);

    SdlAudioSubsystem m_audio;
    std::uint32_t m_device = 0;
    SoundFormat m_format;
    Sink m_sink; // changed only while the device is locked
    bool m_capturing = false;
    int m_error = kDeviceOk;
};

#endif
