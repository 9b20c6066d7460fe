/*
 * Records to and plays from a sound file by joining a capture device, an output file and a
 * WavFileStream that works on both. The constructor builds them in that order and stops at the
 * first failure, leaving m_openError set and m_fileStream null. The playback, recording and
 * position calls test for that null, and OpenRecordFile hands out an object only when no error was
 * set.
 */
#include "mm_board_sound_file.h"

#include "media_description.h"
#include "recording/audio_device_stream.h"
#include "recording/audio_stream_open.h"
#include "recording/wav_file_stream.h"

#include <wx/log.h>

#include <algorithm>
#include <csignal>
#include <limits>

MMBoardSoundFile::MMBoardSoundFile(const wxString& path)
{
    // The device comes before the file: opening the output stream empties an existing file, so
    // when no device can be had the old contents stay as they were.
    m_audioStream = OpenAudioStream();
    if (!m_audioStream) {
        m_openError = kOpenErrorNoDevice;
        return;
    }
#ifdef SIGXFSZ
    // A file-size limit reached while recording must end the recording with
    // a write error, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    {
        // The caller reports the failure in its own words.
        const wxLogNull quiet;
        m_fileOut = std::make_unique<wxFileOutputStream>(path);
    }
    if (!m_fileOut->IsOk()) {
        m_openError = kOpenErrorNoFile;
        return;
    }
    m_fileStream = std::make_unique<WavFileStream>(*m_fileOut, *m_audioStream);
    m_fileType = kFileTypeWave;
    m_fileStream->SetFormat(SoundFormat{});
}

// The file stream goes first: it finishes the file through the device and
// the output stream, which must both still exist.
MMBoardSoundFile::~MMBoardSoundFile()
{
    m_fileStream.reset();
    m_audioStream.reset();
    m_fileOut.reset();
}

bool MMBoardSoundFile::UsesWindow() const
{
    return false;
}

void MMBoardSoundFile::AttachWindow(wxWindow*)
{
}

bool MMBoardSoundFile::StartPlay()
{
    return m_fileStream && m_fileStream->Play();
}

bool MMBoardSoundFile::StartRecord(int seconds)
{
    return m_fileStream && m_fileStream->Record(seconds);
}

bool MMBoardSoundFile::PauseMedia()
{
    return m_fileStream && m_fileStream->Pause();
}

bool MMBoardSoundFile::ResumeMedia()
{
    return m_fileStream && m_fileStream->Resume();
}

bool MMBoardSoundFile::StopMedia()
{
    return m_fileStream && m_fileStream->Stop();
}

MediaTime MMBoardSoundFile::GetElapsed() const
{
    // This is also true without a file stream, so the dereference below is reached only when there
    // is one.
    if (IsMediaStopped())
        return {0, 0, 0};
    return MediaTimeFromSeconds(m_fileStream->GetFormat().BytesToSeconds(m_fileStream->GetPosition()));
}

MediaTime MMBoardSoundFile::GetDuration() const
{
    return m_duration;
}

void MMBoardSoundFile::SeekTo(const MediaTime& time)
{
    if (!m_fileStream)
        return;
    const std::uint64_t bytes = m_fileStream->GetFormat().SecondsToBytes(SecondsOf(time));
    // Positions are 32-bit, so a larger offset is clamped: 5000000000 bytes becomes 4294967295,
    // where a bare cast would wrap it to 705032704, a place much earlier in the sound.
    m_fileStream->SetPosition(
        static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max())));
}

bool MMBoardSoundFile::IsMediaStopped() const
{
    return !m_fileStream || m_fileStream->GetState() == StreamState::Idle;
}

bool MMBoardSoundFile::IsMediaPaused() const
{
    return m_fileStream && m_fileStream->GetState() == StreamState::Paused;
}

wxString MMBoardSoundFile::DescribeType() const
{
    return DescribeFileType(m_fileType);
}

wxString MMBoardSoundFile::DescribeFormat() const
{
    SoundFormat unknown;
    // A default SoundFormat is a real format, the one new recordings start with, so the encoding
    // is changed to keep a missing stream from being described as that.
    unknown.encoding = SoundEncoding::Other;
    return DescribeSoundFormat(m_fileStream ? m_fileStream->GetFormat() : unknown);
}

RecordOutcome MMBoardSoundFile::GetRecordOutcome() const
{
    return m_fileStream ? m_fileStream->GetOutcome() : RecordOutcome::None;
}

std::unique_ptr<MMBoardFile> OpenRecordFile(const wxString& path)
{
    auto file = std::make_unique<MMBoardSoundFile>(path);
    // Returning null destroys the object, which closes whatever the constructor had opened before
    // it failed.
    if (file->m_openError != 0)
        return nullptr;
    return file;
}
