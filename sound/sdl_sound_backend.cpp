#include "sdl_sound_backend.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace
{

constexpr Uint16 kOutputFrames = 1024;
// SDL's audio thread waits a whole device buffer at a time while the device
// idles or is paused, and closing the device waits for that thread: at 1 Hz a
// buffer lasts 17 minutes. Below this rate a buffer lasts over a quarter of a
// second, and such sounds are not played.
constexpr std::uint32_t kLowestRate = 4000;
constexpr auto kDrainPoll = std::chrono::milliseconds(10);

// The sample bytes of a sound. Some versions of the toolkit point the data
// at the WAV "data" chunk (tag and size) rather than at the samples; the tag
// followed by the sound's own byte count tells that case apart.
struct PcmBytes
{
    const Uint8* data = nullptr;
    std::size_t size = 0;
};

std::uint32_t ReadLittleEndian32(const Uint8* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
           | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

constexpr std::size_t kChunkHeaderSize = 8;

// A sound shorter than a chunk header cannot be told apart safely and is
// far too short to be heard: it yields nothing.
PcmBytes PcmOf(const wxSoundData& sound)
{
    if (sound.m_data == nullptr || sound.m_dataBytes < kChunkHeaderSize)
        return {};
    const bool tagged = std::memcmp(sound.m_data, "data", 4) == 0
                        && ReadLittleEndian32(sound.m_data + 4) == sound.m_dataBytes;
    return {tagged ? sound.m_data + kChunkHeaderSize : sound.m_data, sound.m_dataBytes};
}

// The device settings for a sound; an empty spec when SDL cannot play it.
SdlSoundBackend::OutputSpec SpecOf(const wxSoundData& sound)
{
    SdlSoundBackend::OutputSpec spec;
    if (sound.m_samplingRate < kLowestRate || sound.m_samplingRate > 384000 || sound.m_channels == 0
        || sound.m_channels > 8)
        return spec;
    if (sound.m_bitsPerSample == 8)
        spec.format = AUDIO_U8;
    else if (sound.m_bitsPerSample == 16)
        spec.format = AUDIO_S16LSB;
    else
        return spec;
    spec.rate = static_cast<int>(sound.m_samplingRate);
    spec.channels = static_cast<int>(sound.m_channels);
    return spec;
}

bool SameSpec(const SdlSoundBackend::OutputSpec& a, const SdlSoundBackend::OutputSpec& b)
{
    return a.rate == b.rate && a.format == b.format && a.channels == b.channels;
}

// Whole frames only: the device must never be fed half a frame.
std::size_t WholeFrames(std::size_t bytes, const SdlSoundBackend::OutputSpec& spec)
{
    const std::size_t frame = static_cast<std::size_t>(spec.channels) * SDL_AUDIO_BITSIZE(spec.format) / 8;
    return bytes - bytes % frame;
}

} // namespace

SdlSoundBackend::~SdlSoundBackend()
{
    CloseDevice();
}

wxString SdlSoundBackend::GetName() const
{
    return "SDL2 audio output";
}

int SdlSoundBackend::GetPriority() const
{
    return 20;
}

bool SdlSoundBackend::IsAvailable() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return EnsureAudio();
}

bool SdlSoundBackend::Play(wxSoundData* data, unsigned flags, volatile wxSoundPlaybackStatus* status)
{
    if (data == nullptr)
        return false;
    const OutputSpec spec = SpecOf(*data);
    const PcmBytes pcm = PcmOf(*data);
    if (spec.rate == 0)
        return false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequested = false;
        if (!OpenFor(spec))
            return false;
        // A new sound replaces whatever still plays.
        SDL_ClearQueuedAudio(m_device);
        const std::size_t size = WholeFrames(pcm.size, spec);
        if (size > 0 && SDL_QueueAudio(m_device, pcm.data, static_cast<Uint32>(size)) != 0)
            return false;
        SDL_PauseAudioDevice(m_device, 0);
    }
    if ((flags & wxSOUND_ASYNC) == 0)
        WaitUntilPlayed(status);
    return true;
}

void SdlSoundBackend::Stop()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stopRequested = true;
    if (m_device == 0)
        return;
    SDL_PauseAudioDevice(m_device, 1);
    SDL_ClearQueuedAudio(m_device);
}

bool SdlSoundBackend::IsPlaying() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_device != 0 && SDL_GetQueuedAudioSize(m_device) > 0;
}

bool SdlSoundBackend::EnsureAudio() const
{
    if (!m_audio)
        m_audio = std::make_unique<SdlAudioSubsystem>();
    if (m_audio->IsOk())
        return true;
    m_audio.reset();
    return false;
}

bool SdlSoundBackend::OpenFor(const OutputSpec& spec)
{
    if (m_device != 0 && SameSpec(spec, m_spec))
        return true;
    CloseDevice();
    if (!EnsureAudio())
        return false;
    SDL_AudioSpec want{};
    want.freq = spec.rate;
    want.format = spec.format;
    want.channels = static_cast<Uint8>(spec.channels);
    want.samples = kOutputFrames;
    want.callback = nullptr; // queued playback
    SDL_AudioSpec have{};
    // No changes allowed: the audio layer converts from the sound's format.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0)
        return false;
    m_spec = spec;
    return true;
}

void SdlSoundBackend::CloseDevice()
{
    if (m_device == 0)
        return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
}

bool SdlSoundBackend::StopRequested(volatile wxSoundPlaybackStatus* status) const
{
    return m_stopRequested || (status != nullptr && status->m_stopRequested);
}

void SdlSoundBackend::WaitUntilPlayed(volatile wxSoundPlaybackStatus* status) const
{
    while (IsPlaying() && !StopRequested(status))
        std::this_thread::sleep_for(kDrainPoll);
}
