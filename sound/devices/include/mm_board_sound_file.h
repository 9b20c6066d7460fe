#ifndef KOEVRA_SOUND_MM_BOARD_SOUND_FILE_H
#define KOEVRA_SOUND_MM_BOARD_SOUND_FILE_H

#include "mm_board_file.h"

#include <wx/wfstream.h>

#include <cstdint>
#include <memory>

class AudioDeviceStream;
class WavFileStream;

// Error states of a sound file object besides 0 (opened).
constexpr std::uint8_t kOpenErrorNoDevice = 1; // no usable capture device
constexpr std::uint8_t kOpenErrorNoFile = 2;   // the file cannot be created

// A WAV file recorded from the default capture device in the recording
// format (PCM, 44100 Hz, 16 bits, 2 channels).
class MMBoardSoundFile : public MMBoardFile
{
public:
    // Opens the capture device and creates (or truncates) the file at path;
    // m_openError tells whether both succeeded.
    explicit MMBoardSoundFile(const wxString& path);
    // Stops a running recording, leaving the file complete, then closes the
    // device and the file.
    ~MMBoardSoundFile() override;

    bool UsesWindow() const override;
    void AttachWindow(wxWindow* window) override;
    bool StartPlay() override;
    bool StartRecord(int seconds) override;
    bool PauseMedia() override;
    bool ResumeMedia() override;
    bool StopMedia() override;
    MediaTime GetElapsed() const override;
    MediaTime GetDuration() const override;
    void SeekTo(const MediaTime& time) override;
    bool IsMediaStopped() const override;
    bool IsMediaPaused() const override;
    wxString DescribeType() const override;
    wxString DescribeFormat() const override;
    RecordOutcome GetRecordOutcome() const override;

private:
    std::unique_ptr<WavFileStream> m_fileStream;
    std::unique_ptr<AudioDeviceStream> m_audioStream;
    std::unique_ptr<wxFileOutputStream> m_fileOut;
    MediaTime m_duration{0, 0, 0};
    std::uint8_t m_fileType = 0;
};

// A recording object on path, or null when it could not be opened.
std::unique_ptr<MMBoardFile> OpenRecordFile(const wxString& path);

#endif
