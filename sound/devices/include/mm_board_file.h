#ifndef KOEVRA_SOUND_MM_BOARD_FILE_H
#define KOEVRA_SOUND_MM_BOARD_FILE_H

#include "media_time.h"
#include "record_outcome.h"

#include <wx/string.h>

#include <cstdint>

class wxWindow;

// A media file the program plays or records, whatever its kind.
class MMBoardFile
{
public:
    MMBoardFile() = default;
    virtual ~MMBoardFile() = default;
    MMBoardFile(const MMBoardFile&) = delete;
    MMBoardFile& operator=(const MMBoardFile&) = delete;

    virtual bool UsesWindow() const = 0;
    virtual void AttachWindow(wxWindow* window) = 0;
    virtual bool StartPlay() = 0;
    virtual bool StartRecord(int seconds) = 0;
    virtual bool PauseMedia() = 0;
    virtual bool ResumeMedia() = 0;
    virtual bool StopMedia() = 0;
    virtual MediaTime GetElapsed() const = 0;
    virtual MediaTime GetDuration() const = 0;
    virtual void SeekTo(const MediaTime& time) = 0;
    virtual bool IsMediaStopped() const = 0;
    virtual bool IsMediaPaused() const = 0;
    virtual wxString DescribeType() const = 0;
    virtual wxString DescribeFormat() const = 0;
    // How the last recording ended; None for media that do not record.
    virtual RecordOutcome GetRecordOutcome() const { return RecordOutcome::None; }

    // 0 when the file was opened without error.
    std::uint8_t m_openError = 0;
};

#endif
