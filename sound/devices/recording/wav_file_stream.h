#ifndef KOEVRA_SOUND_WAV_FILE_STREAM_H
#define KOEVRA_SOUND_WAV_FILE_STREAM_H

#include "record_outcome.h"
#include "recording/audio_device_stream.h"
#include "recording/capture_queue.h"
#include "sound_format.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class wxOutputStream;

enum class StreamState
{
    Idle,
    Paused,
    Playing,
    Recording,
};

// Records from a capture device into a RIFF/WAVE file written through an
// output stream. A recording runs on its own: the device's audio thread
// queues the bytes, a writer thread stores them, and when the requested
// length has arrived the writer completes the header and the stream turns
// idle. It also turns idle early, with a complete file of what it holds,
// when the device goes away or the file takes no more. State, position and
// outcome may be read from any thread at any time.
//
// The output stream and the device are borrowed and must outlive the stream.
class WavFileStream
{
public:
    WavFileStream(wxOutputStream& out, AudioDeviceStream& device);
    // Stops a running recording and leaves the file complete.
    ~WavFileStream();
    WavFileStream(const WavFileStream&) = delete;
    WavFileStream& operator=(const WavFileStream&) = delete;

    // Only while idle, and only for formats a plain PCM WAV file holds and
    // the device can capture; the format is otherwise unchanged.
    bool SetFormat(const SoundFormat& format);
    SoundFormat GetFormat() const;

    // Starts recording exactly that many seconds and returns at once; false
    // when it could not start (not even the header could be written).
    bool Record(int seconds);
    // The file is being written, not read: there is nothing to play.
    bool Play();
    bool Pause();
    bool Resume();
    // Ends a recording early; true when the file is complete and consistent.
    bool Stop();

    StreamState GetState() const;
    // Bytes of sound written so far.
    std::uint32_t GetPosition() const { return m_position.load(); }
    // A capture cannot be moved within its file: always refused.
    bool SetPosition(std::uint32_t bytes);
    RecordOutcome GetOutcome() const;

private:
    void WriteCaptured();
    bool WriteChunk(const std::vector<std::uint8_t>& chunk);
    bool WriteHeader(std::uint32_t dataBytes);
    bool CompleteHeader();
    void JoinWriter();

    wxOutputStream& m_out;
    AudioDeviceStream& m_device;
    CaptureQueue m_queue;
    std::atomic<std::uint32_t> m_position{0};
    std::uint64_t m_quota = 0;

    // Guards the state and every change of the device or the format, so a
    // recording that ends by itself never crosses a pause or a resume.
    mutable std::mutex m_control;
    SoundFormat m_format;
    StreamState m_state = StreamState::Idle;
    RecordOutcome m_outcome = RecordOutcome::None;
    bool m_fileOk = true;

    std::thread m_writer;
};

#endif
