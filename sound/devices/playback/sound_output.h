#ifndef KOEVRA_SOUND_SOUND_OUTPUT_H
#define KOEVRA_SOUND_SOUND_OUTPUT_H

#include "sdl_audio_subsystem.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The settings of the output device for one sound.
struct OutputSpec
{
    int rate = 0;
    std::uint16_t format = 0; // an SDL sample format
    int channels = 0;

    bool operator==(const OutputSpec& other) const
    {
        return rate == other.rate && format == other.format && channels == other.channels;
    }
    bool operator!=(const OutputSpec& other) const { return !(*this == other); }
    // Bytes of one sample frame.
    std::size_t FrameBytes() const;
};

// Frames of the device buffer for a rate: the power of two nearest to
// kOutputBufferSeconds of sound, at least 256 frames.
//
// Playing back a recording needs no low latency but must not drop out on a
// busy desktop: the sound server keeps about one device buffer, so the audio
// thread must refill it within that time however long it is kept from the
// processor. A fifth of a second outlasts the waits a fully loaded machine
// imposes on it. The larger buffer does not delay the sound:
// the first one is handed over whole as the play starts, and the server
// starts on it at once, so the play-position line stays in step with what is
// heard. A stop still silences at once: it empties the queue and pauses the
// device without waiting for the buffer.
constexpr double kOutputBufferSeconds = 0.2;
std::uint16_t OutputBufferFrames(int rate);

// Plays sounds on SDL's default output device, one at a time.
//
// The device opens at a play in the sound's settings and queues the sound
// followed by two device buffers of silence, which carry the last samples
// through every stage between the queue and the speaker (the conversion the
// audio layer may add keeps back less than one buffer). Once the queue has
// drained, the device is paused, and after kRestTime without a new sound it is
// closed: an idle program holds no playback stream, and no audio thread runs.
// The next play opens it again.
//
// A device the sound server drops (the server quit or was killed) is closed
// and reported through the lost-output callback when it happens while a
// sound plays; the next play reconnects to the server when one is back.
class SoundOutput
{
public:
    using LostHandler = std::function<void()>;
    static constexpr std::chrono::milliseconds kRestTime{1000};

    explicit SoundOutput(LostHandler onLost);
    // Silences and closes the device.
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Whether SDL's audio can be started here.
    bool IsAvailable();
    // Replaces whatever plays with these whole frames; returns at once.
    bool Play(const OutputSpec& spec, const std::uint8_t* pcm, std::size_t bytes);
    // Silences at once and drops the rest of the sound.
    void Stop();
    // True until every sample of the sound has been handed to the device.
    bool IsPlaying() const;
    // True while an output device is open (playing or resting).
    bool IsOpen() const;

private:
    enum class State
    {
        Closed,
        Playing,
        Resting,
    };

    bool EnsureAudioLocked();
    bool OpenLocked(const OutputSpec& spec);
    std::uint32_t TryOpenLocked(const OutputSpec& spec);
    bool QueueLocked(const std::uint8_t* pcm, std::size_t bytes);
    void RestLocked();
    void CloseLocked();
    bool LostLocked() const;
    void Watch();

    const LostHandler m_onLost;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unique_ptr<SdlAudioSubsystem> m_audio;
    std::uint32_t m_device = 0;
    OutputSpec m_spec;
    std::size_t m_bufferBytes = 0;
    State m_state = State::Closed;
    std::chrono::steady_clock::time_point m_restSince;
    bool m_quit = false;
    std::thread m_watcher; // last: starts once everything it reads exists
};

#endif
