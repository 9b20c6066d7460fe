#include "playback/sdl_sound_backend.h"

#include <SDL.h>

#include <wx/log.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace
{

// SDL's audio thread waits a whole device buffer at a time while the device
// idles or is paused, and closing the device waits for that thread: at 1 Hz
// even the smallest buffer lasts minutes. Sounds below this rate, far from
// any speech, are not played.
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
OutputSpec SpecOf(const wxSoundData& sound)
{
    OutputSpec spec;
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

} // namespace

SdlSoundBackend::SdlSoundBackend()
    : m_output([] { wxLogMessage("sound output lost, playback stopped."); })
{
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
    return m_output.IsAvailable();
}

bool SdlSoundBackend::Play(wxSoundData* data, unsigned flags, volatile wxSoundPlaybackStatus* status)
{
    if (data == nullptr)
        return false;
    const OutputSpec spec = SpecOf(*data);
    if (spec.rate == 0)
        return false;
    m_stopRequested = false;
    const PcmBytes pcm = PcmOf(*data);
    if (!m_output.Play(spec, pcm.data, pcm.size))
        return false;
    if ((flags & wxSOUND_ASYNC) == 0)
        WaitUntilPlayed(status);
    return true;
}

void SdlSoundBackend::Stop()
{
    m_stopRequested = true;
    m_output.Stop();
}

bool SdlSoundBackend::IsPlaying() const
{
    return m_output.IsPlaying();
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
