// The save command: copying the working file under its time-stamped name,
// once, and reporting when there is nothing to copy or the copy fails.
#include <vector>

#include <wx/statusbr.h>

#include "command_test.h"
#include "ids.h"
#include "my_frame.h"

namespace app_test {
namespace {

using namespace koevra_test;

// Clicks the save command on files in the fixture's folder and checks the log, the bytes on disk
// and the second status field. Pending sets up the state before a save: the working file, the
// frame's two paths and its save name. A successful copy empties the save name, so the next click
// finds nothing to save, while a failed copy keeps it.
class SaveTest : public CommandTest
{
protected:
    SaveTest() : CommandTest(Pace::RealTime) {}

    // A recording waiting to be saved, as the record command leaves it.
    void Pending(const std::vector<unsigned char>& recorded, const std::filesystem::path& savePath)
    {
        WriteBytes(m_dir / "temp.wav", recorded);
        frame->m_wavePath = (m_dir / "temp.wav").string();
        frame->m_savePath = savePath.string();
        frame->m_saveName = savePath.filename().string();
        // Drops earlier log lines, so a test compares just what its own click logs.
        ClearLog();
    }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(1); }

    const std::vector<unsigned char> m_recorded = {'R', 'I', 'F', 'F', 0, 1, 2, 3};
};

TEST_F(SaveTest, NothingToSaveAtStart)
{
    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"no data to save."});
    EXPECT_EQ(Status(), "");
}

TEST_F(SaveTest, TheSecondSaveHasNothingLeft)
{
    Pending(m_recorded, m_dir / "20240102-030405.wav");
    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
    EXPECT_EQ(ReadBytes(m_dir / "20240102-030405.wav"), m_recorded);
    EXPECT_EQ(Status(), "20240102-030405.wav");
    EXPECT_EQ(frame->m_saveName, "");

    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"no data to save."});
    EXPECT_EQ(Status(), "20240102-030405.wav");
}

TEST_F(SaveTest, AnExistingFileIsOverwritten)
{
    // 100 old bytes against 8 new ones: a copy that left the old tail in place would fail the
    // comparison.
    WriteBytes(m_dir / "old.wav", std::vector<unsigned char>(100, 7));
    Pending(m_recorded, m_dir / "old.wav");
    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
    EXPECT_EQ(ReadBytes(m_dir / "old.wav"), m_recorded);
}

TEST_F(SaveTest, AFailedCopyKeepsTheNameForAnotherTry)
{
    // A known text put here first shows that the failed save leaves the status field alone.
    frame->SetStatusText("recorded, but not save.", 1);
    Pending(m_recorded, m_dir / "no-such-folder" / "20240102-030405.wav");
    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"save data failed."});
    EXPECT_EQ(frame->m_saveName, "20240102-030405.wav");
    EXPECT_EQ(Status(), "recorded, but not save.");

    // With the folder in place the same pending state can be saved, without calling Pending again.
    std::filesystem::create_directory(m_dir / "no-such-folder");
    ClearLog();
    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
    EXPECT_EQ(ReadBytes(m_dir / "no-such-folder" / "20240102-030405.wav"), m_recorded);
    EXPECT_EQ(Status(), "20240102-030405.wav");
}

TEST_F(SaveTest, AMissingWorkingFileIsAFailedCopy)
{
    Pending(m_recorded, m_dir / "20240102-030405.wav");
    // Removed after Pending, so the save name is still set and the click reports a failed copy
    // instead of "no data to save."
    std::filesystem::remove(m_dir / "temp.wav");
    Click(ID_SAVE);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"save data failed."});
    EXPECT_EQ(frame->m_saveName, "20240102-030405.wav");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "20240102-030405.wav"));
}

} // namespace
} // namespace app_test
