#include "recording/wav_file_stream.h"

#include "wav_header.h"

#include <wx/log.h>
#include <wx/stream.h>

#include <chrono>

namespace
{

// How often the writer looks after the device while no sound arrives.
constexpr auto kDevicePoll = std::chrono::milliseconds(100);

// Writes every byte, judged by the bytes written alone: a file stream stays
// failed after one failed write and then reports every later write as
// failed, even those that reach the file.
bool WriteExactly(wxOutputStream& out, const std::uint8_t* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const std::size_t n = out.Write(data + done, size - done).LastWrite();
        if (n == 0)
            return false;
        done += n;
    }
    return true;
}

bool WriteAt(wxOutputStream& out, wxFileOffset offset, std::uint32_t value)
{
    const auto bytes = LittleEndian32(value);
    return out.SeekO(offset, wxFromStart) != wxInvalidOffset && WriteExactly(out, bytes.data(), bytes.size());
}

} // namespace

WavFileStream::WavFileStream(wxOutputStream& out, AudioDeviceStream& device)
    : m_out(out), m_device(device), m_format(device.GetFormat())
{
}

WavFileStream::~WavFileStream()
{
    Stop();
}

bool WavFileStream::SetFormat(const SoundFormat& format)
{
    const std::lock_guard<std::mutex> lock(m_control);
    if (m_state != StreamState::Idle || !IsWavPcmFormat(format) || !m_device.SetFormat(format))
        return false;
    m_format = format;
    return true;
}

SoundFormat WavFileStream::GetFormat() const
{
    const std::lock_guard<std::mutex> lock(m_control);
    return m_format;
}

bool WavFileStream::Record(int seconds)
{
    if (seconds < 0)
        return false;
    {
        const std::lock_guard<std::mutex> lock(m_control);
        if (m_state != StreamState::Idle)
            return false;
    }
    // A recording that ended by itself leaves its writer to be collected.
    JoinWriter();

    const std::lock_guard<std::mutex> lock(m_control);
    const std::uint64_t bytes = m_format.SecondsToBytes(static_cast<std::uint64_t>(seconds));
    if (bytes > kWavMaxDataBytes || !m_out.IsOk())
        return false;
    // The header is complete from the start, for no data, so the file is
    // consistent at every moment the writer is not inside a write.
    m_position = 0;
    {
        // A file that takes not even the header is told by the result.
        const wxLogNull quiet;
        if (!WriteHeader(0))
            return false;
    }
    m_quota = bytes;
    m_queue.Reset(bytes);
    if (!m_device.StartCapture([this](const std::uint8_t* data, std::size_t size) { m_queue.Push(data, size); }))
        return false;
    m_fileOk = true;
    m_state = StreamState::Recording;
    m_outcome = RecordOutcome::Recording;
    m_writer = std::thread(&WavFileStream::WriteCaptured, this);
    return true;
}

bool WavFileStream::Play()
{
    return false;
}

bool WavFileStream::Pause()
{
    const std::lock_guard<std::mutex> lock(m_control);
    if (m_state != StreamState::Recording)
        return false;
    m_device.PauseCapture();
    m_state = StreamState::Paused;
    return true;
}

bool WavFileStream::Resume()
{
    const std::lock_guard<std::mutex> lock(m_control);
    if (m_state != StreamState::Paused)
        return false;
    m_device.ResumeCapture();
    m_state = StreamState::Recording;
    return true;
}

bool WavFileStream::Stop()
{
    m_queue.Close();
    JoinWriter();
    const std::lock_guard<std::mutex> lock(m_control);
    return m_fileOk;
}

StreamState WavFileStream::GetState() const
{
    const std::lock_guard<std::mutex> lock(m_control);
    return m_state;
}

bool WavFileStream::SetPosition(std::uint32_t)
{
    return false;
}

RecordOutcome WavFileStream::GetOutcome() const
{
    const std::lock_guard<std::mutex> lock(m_control);
    return m_outcome;
}

// The writer thread: stores what the device delivers until the capture ends,
// then stops the device and completes the header. After a failed write, or
// when the device has gone away, the rest of the capture is dropped, so the
// header describes what the file holds.
void WavFileStream::WriteCaptured()
{
    // The failure is told through the outcome; the toolkit's own report of
    // it would name a file descriptor.
    const wxLogNull quiet;
    std::vector<std::uint8_t> chunk;
    bool written = true;
    bool lost = false;
    for (;;) {
        const CaptureQueue::Taken taken = m_queue.TakeFor(chunk, kDevicePoll);
        if (taken == CaptureQueue::Taken::Ended)
            break;
        if (taken == CaptureQueue::Taken::Nothing) {
            lost = m_device.IsLost();
            if (lost)
                m_queue.Close();
            continue;
        }
        if (written) {
            written = WriteChunk(chunk);
            if (!written)
                m_queue.Close();
        }
    }
    const std::lock_guard<std::mutex> lock(m_control);
    m_device.StopCapture();
    // Only whole sample frames count as sound.
    m_position -= m_position % m_format.FrameBytes();
    m_fileOk = CompleteHeader() && written;
    if (!written || !m_fileOk)
        m_outcome = RecordOutcome::WriteFailed;
    else if (lost)
        m_outcome = RecordOutcome::DeviceLost;
    else
        m_outcome = m_position == m_quota ? RecordOutcome::Complete : RecordOutcome::Stopped;
    m_state = StreamState::Idle;
}

// Counts every byte that reached the file, also those of a write that failed
// part way (the file then ends with them).
bool WavFileStream::WriteChunk(const std::vector<std::uint8_t>& chunk)
{
    std::size_t done = 0;
    while (done < chunk.size()) {
        m_out.Write(chunk.data() + done, chunk.size() - done);
        const std::size_t n = m_out.LastWrite();
        if (n == 0)
            return false;
        done += n;
        m_position += static_cast<std::uint32_t>(n);
    }
    return true;
}

bool WavFileStream::WriteHeader(std::uint32_t dataBytes)
{
    const WavHeader header = MakeWavHeader(m_format, dataBytes);
    return m_out.SeekO(0, wxFromStart) != wxInvalidOffset && WriteExactly(m_out, header.data(), header.size());
}

bool WavFileStream::CompleteHeader()
{
    const std::uint32_t dataBytes = m_position.load();
    return WriteAt(m_out, kWavRiffSizeOffset, WavRiffSize(dataBytes))
           && WriteAt(m_out, kWavDataSizeOffset, dataBytes);
}

void WavFileStream::JoinWriter()
{
    if (m_writer.joinable())
        m_writer.join();
}
