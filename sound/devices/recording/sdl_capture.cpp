#include "recording/sdl_capture.h"

#include "sdl_audio_subsystem.h"

#include <SDL.h>

#include <utility>

namespace
{

// Small enough for a prompt start and stop, large enough not to wake the
// audio thread needlessly often.
constexpr Uint16 kCaptureFrames = 1024;

SDL_AudioFormat SdlFormatOf(const SoundFormat& format)
{
    if (format.bitsPerSample == 8)
        return AUDIO_U8;
    if (format.bitsPerSample == 16)
        return format.littleEndian ? AUDIO_S16LSB : AUDIO_S16MSB;
    return format.littleEndian ? AUDIO_S32LSB : AUDIO_S32MSB;
}

class SdlCapture final : public CaptureDevice
{
public:
    bool Open(const SoundFormat& format);
    ~SdlCapture() override;

    bool Start(Sink sink) override;
    void Pause() override { SDL_PauseAudioDevice(m_device, 1); }
    void Resume() override { SDL_PauseAudioDevice(m_device, 0); }
    void Stop() override;
    bool IsLost() const override { return SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED; }

    bool HasAudio() const { return m_audio.IsOk(); }

private:
    static void Deliver(void* self, std::uint8_t* data, int size);
    void SetSink(Sink sink);

    SdlAudioSubsystem m_audio;
    SDL_AudioDeviceID m_device = 0;
    Sink m_sink; // changed only while the device is locked
};

bool SdlCapture::Open(const SoundFormat& format)
{
    SDL_AudioSpec want{};
    want.freq = format.sampleRate;
    want.format = SdlFormatOf(format);
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = kCaptureFrames;
    want.callback = &SdlCapture::Deliver;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: the audio layer converts to exactly this format.
    m_device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    return m_device != 0;
}

SdlCapture::~SdlCapture()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
}

bool SdlCapture::Start(Sink sink)
{
    SetSink(std::move(sink));
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlCapture::Stop()
{
    SDL_PauseAudioDevice(m_device, 1);
    SetSink(nullptr);
}

// A device that has gone away still calls back, with made-up silence at the
// capture's pace; that is not captured sound.
void SdlCapture::Deliver(void* self, std::uint8_t* data, int size)
{
    const auto* capture = static_cast<const SdlCapture*>(self);
    if (capture->m_sink && size > 0 && !capture->IsLost())
        capture->m_sink(data, static_cast<std::size_t>(size));
}

// The audio thread calls the sink with the device locked, so swapping it
// under the same lock never races with a delivery.
void SdlCapture::SetSink(Sink sink)
{
    SDL_LockAudioDevice(m_device);
    m_sink = std::move(sink);
    SDL_UnlockAudioDevice(m_device);
}

} // namespace

std::unique_ptr<CaptureDevice> OpenSdlCapture(const SoundFormat& format, int& error)
{
    auto capture = std::make_unique<SdlCapture>();
    if (!capture->HasAudio()) {
        error = kDeviceNoAudio;
        return nullptr;
    }
    if (!capture->Open(format)) {
        error = kDeviceNotOpened;
        return nullptr;
    }
    error = kDeviceOk;
    return capture;
}
