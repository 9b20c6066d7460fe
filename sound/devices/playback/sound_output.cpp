#include "playback/sound_output.h"

#include <SDL.h>

#include <vector>

namespace
{

// How often a playing device is looked at: often enough that the pause
// follows the end of the sound closely, rare enough to cost nothing.
constexpr auto kPlayingPoll = std::chrono::milliseconds(20);
constexpr std::uint16_t kFewestFrames = 256;
// Silence after the sound, in device buffers.
constexpr std::size_t kTailBuffers = 2;

} // namespace

std::size_t OutputSpec::FrameBytes() const
{
    return static_cast<std::size_t>(channels) * SDL_AUDIO_BITSIZE(format) / 8;
}

std::uint16_t OutputBufferFrames(int rate)
{
    const double wanted = rate * kOutputBufferSeconds;
    std::uint32_t frames = kFewestFrames;
    // Twice the frames lie nearer to the wanted count exactly when three
    // times the frames fall short of twice the wanted count.
    while (frames * 3 < wanted * 2 && frames * 2 <= 32768)
        frames *= 2;
    return static_cast<std::uint16_t>(frames);
}

SoundOutput::SoundOutput(LostHandler onLost)
    : m_onLost(std::move(onLost)), m_watcher(&SoundOutput::Watch, this)
{
}

SoundOutput::~SoundOutput()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        CloseLocked();
    }
    m_changed.notify_all();
    m_watcher.join();
}

bool SoundOutput::IsAvailable()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const bool available = EnsureAudioLocked();
    if (m_device == 0)
        m_audio.reset();
    return available;
}

bool SoundOutput::Play(const OutputSpec& spec, const std::uint8_t* pcm, std::size_t bytes)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!OpenLocked(spec))
            return false;
        // A new sound replaces whatever still plays.
        SDL_PauseAudioDevice(m_device, 1);
        SDL_ClearQueuedAudio(m_device);
        if (!QueueLocked(pcm, bytes - bytes % spec.FrameBytes())) {
            SDL_ClearQueuedAudio(m_device);
            RestLocked();
            return false;
        }
        SDL_PauseAudioDevice(m_device, 0);
        m_state = State::Playing;
    }
    m_changed.notify_all();
    return true;
}

void SoundOutput::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_device == 0)
            return;
        SDL_PauseAudioDevice(m_device, 1);
        SDL_ClearQueuedAudio(m_device);
        RestLocked();
    }
    m_changed.notify_all();
}

bool SoundOutput::IsPlaying() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_state == State::Playing;
}

bool SoundOutput::IsOpen() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_device != 0;
}

bool SoundOutput::EnsureAudioLocked()
{
    if (!m_audio)
        m_audio = std::make_unique<SdlAudioSubsystem>();
    if (m_audio->IsOk())
        return true;
    m_audio.reset();
    return false;
}

bool SoundOutput::OpenLocked(const OutputSpec& spec)
{
    if (m_device != 0 && spec == m_spec)
        return true;
    CloseLocked();
    if (!EnsureAudioLocked())
        return false;
    m_device = TryOpenLocked(spec);
    if (m_device == 0) {
        m_audio.reset();
        return false;
    }
    m_spec = spec;
    m_state = State::Resting;
    m_restSince = std::chrono::steady_clock::now();
    return true;
}

std::uint32_t SoundOutput::TryOpenLocked(const OutputSpec& spec)
{
    SDL_AudioSpec want{};
    want.freq = spec.rate;
    want.format = spec.format;
    want.channels = static_cast<Uint8>(spec.channels);
    want.samples = OutputBufferFrames(spec.rate);
    want.callback = nullptr; // queued playback
    SDL_AudioSpec have{};
    // No changes allowed: the audio layer converts from the sound's format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device != 0)
        m_bufferBytes = static_cast<std::size_t>(want.samples) * spec.FrameBytes();
    return device;
}

bool SoundOutput::QueueLocked(const std::uint8_t* pcm, std::size_t bytes)
{
    if (bytes > 0 && SDL_QueueAudio(m_device, pcm, static_cast<Uint32>(bytes)) != 0)
        return false;
    const std::uint8_t silence = m_spec.format == AUDIO_U8 ? 0x80 : 0;
    const std::vector<std::uint8_t> tail(kTailBuffers * m_bufferBytes, silence);
    return SDL_QueueAudio(m_device, tail.data(), static_cast<Uint32>(tail.size())) == 0;
}

void SoundOutput::RestLocked()
{
    m_state = State::Resting;
    m_restSince = std::chrono::steady_clock::now();
}

// Lets go of the audio layer as well: an idle program keeps no connection to
// the sound server, and the next play connects to whichever server runs then.
void SoundOutput::CloseLocked()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_state = State::Closed;
    m_audio.reset();
}

bool SoundOutput::LostLocked() const
{
    return SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED;
}

// The watcher thread: pauses a drained device, closes a rested or lost one,
// and sleeps without a timeout while no device is open.
void SoundOutput::Watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        if (m_state == State::Closed) {
            m_changed.wait(lock);
            continue;
        }
        if (m_state == State::Playing)
            m_changed.wait_for(lock, kPlayingPoll);
        else
            m_changed.wait_until(lock, m_restSince + kRestTime);
        if (m_quit || m_device == 0)
            continue;
        const bool wasPlaying = m_state == State::Playing;
        if (LostLocked()) {
            CloseLocked();
            if (wasPlaying && m_onLost) {
                lock.unlock();
                m_onLost();
                lock.lock();
            }
        } else if (wasPlaying && SDL_GetQueuedAudioSize(m_device) == 0) {
            SDL_PauseAudioDevice(m_device, 1);
            RestLocked();
        } else if (!wasPlaying && std::chrono::steady_clock::now() >= m_restSince + kRestTime) {
            CloseLocked();
        }
    }
}
