#ifndef KOEVRA_TESTS_SUPPORT_ENDED_RECORDING_H
#define KOEVRA_TESTS_SUPPORT_ENDED_RECORDING_H

// Recording objects for the main window's recording timer to find, without
// a sound device behind them.

#include "mm_board_file.h"

namespace koevra_test {

// A recording object that never records.
class IdleRecording : public MMBoardFile
{
public:
    bool UsesWindow() const override { return false; }
    void AttachWindow(wxWindow*) override {}
    bool StartPlay() override { return false; }
    bool StartRecord(int) override { return false; }
    bool PauseMedia() override { return false; }
    bool ResumeMedia() override { return false; }
    bool StopMedia() override { return false; }
    MediaTime GetElapsed() const override { return {}; }
    MediaTime GetDuration() const override { return {}; }
    void SeekTo(const MediaTime&) override {}
    bool IsMediaStopped() const override { return true; }
    bool IsMediaPaused() const override { return false; }
    wxString DescribeType() const override { return "Unknown file"; }
    wxString DescribeFormat() const override { return "Unknown"; }
};

// A recording that has ended, in the given way.
class EndedRecording : public IdleRecording
{
public:
    explicit EndedRecording(RecordOutcome outcome) : m_outcome(outcome) {}
    RecordOutcome GetRecordOutcome() const override { return m_outcome; }

private:
    RecordOutcome m_outcome;
};

} // namespace koevra_test

#endif
