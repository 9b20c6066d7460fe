#include "audio_device_stream.h"

#include <SDL.h>

#include <utility>

namespace
{

// Small enough for a prompt start and stop, large enough not to wake the
// audio thread needlessly often.
constexpr Uint16 kCaptureFrames = 1024;

// The SDL sample format for a PCM format; 0 when SDL has none for it.
SDL_AudioFormat SdlFormatOf(const SoundFormat& format)
{
    if (format.encoding != SoundEncoding::Pcm)
        return 0;
    switch (format.bitsPerSample) {
    case 8:
        return format.isSigned ? AUDIO_S8 : AUDIO_U8;
    case 16:
        if (format.isSigned)
            return format.littleEndian ? AUDIO_S16LSB : AUDIO_S16MSB;
        return format.littleEndian ? AUDIO_U16LSB : AUDIO_U16MSB;
    case 32:
        if (format.isSigned)
            return format.littleEndian ? AUDIO_S32LSB : AUDIO_S32MSB;
        return 0;
    default:
        return 0;
    }
}

bool IsCapturable(const SoundFormat& format)
{
    return SdlFormatOf(format) != 0 && format.sampleRate > 0 && format.channels > 0 && format.channels <= 8;
}

} // namespace

AudioDeviceStream::AudioDeviceStream()
{
    if (!m_audio.IsOk()) {
        m_error = kDeviceNoAudio;
        return;
    }
    if (!Open(m_format))
        m_error = kDeviceNotOpened;
}

AudioDeviceStream::~AudioDeviceStream()
{
    Close();
}

bool AudioDeviceStream::SetFormat(const SoundFormat& format)
{
    if (m_capturing || !m_audio.IsOk() || !IsCapturable(format))
        return false;
    if (m_device != 0 && format == m_format)
        return true;
    Close();
    if (!Open(format)) {
        m_error = kDeviceNotOpened;
        return false;
    }
    m_format = format;
    m_error = kDeviceOk;
    return true;
}

bool AudioDeviceStream::StartCapture(Sink sink)
{
    if (m_device == 0 || m_capturing)
        return false;
    SetSink(std::move(sink));
    m_capturing = true;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void AudioDeviceStream::PauseCapture()
{
    if (m_capturing)
        SDL_PauseAudioDevice(m_device, 1);
}

void AudioDeviceStream::ResumeCapture()
{
    if (m_capturing)
        SDL_PauseAudioDevice(m_device, 0);
}

void AudioDeviceStream::StopCapture()
{
    if (!m_capturing)
        return;
    SDL_PauseAudioDevice(m_device, 1);
    SetSink(nullptr);
    m_capturing = false;
}

bool AudioDeviceStream::IsLost() const
{
    return m_capturing && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED;
}

// SDL's PulseAudio capture, while a device is paused, throws away what the
// server sends until a wake-up brings nothing, and only then looks whether it
// is still paused. Every device opens paused, so from a source that delivers
// without a break from the moment the stream connects it never gets round to
// the first callback after the unpause. Closing the device ends that; a
// device opened again usually starts at once.
bool AudioDeviceStream::Reopen()
{
    if (m_device == 0)
        return false;
    const bool capturing = m_capturing;
    Sink sink = m_sink;
    Close();
    if (!Open(m_format)) {
        m_error = kDeviceNotOpened;
        return false;
    }
    if (capturing) {
        SetSink(std::move(sink));
        m_capturing = true;
        SDL_PauseAudioDevice(m_device, 0);
    }
    return true;
}

// A device that has gone away still calls back, with made-up silence at the
// capture's pace; that is not captured sound.
void AudioDeviceStream::Deliver(void* self, std::uint8_t* data, int size)
{
    const auto* stream = static_cast<const AudioDeviceStream*>(self);
    if (stream->m_sink && size > 0 && SDL_GetAudioDeviceStatus(stream->m_device) != SDL_AUDIO_STOPPED)
        stream->m_sink(data, static_cast<std::size_t>(size));
}

bool AudioDeviceStream::Open(const SoundFormat& format)
{
    SDL_AudioSpec want{};
    want.freq = format.sampleRate;
    want.format = SdlFormatOf(format);
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = kCaptureFrames;
    want.callback = &AudioDeviceStream::Deliver;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: the audio layer converts to exactly this format.
    m_device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    return m_device != 0;
}

void AudioDeviceStream::Close()
{
    if (m_device == 0)
        return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_sink = nullptr;
    m_capturing = false;
}

// The audio thread calls the sink with the device locked, so swapping it
// under the same lock never races with a delivery.
void AudioDeviceStream::SetSink(Sink sink)
{
    SDL_LockAudioDevice(m_device);
    m_sink = std::move(sink);
    SDL_UnlockAudioDevice(m_device);
}
