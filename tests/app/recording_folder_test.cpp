// Where recordings go: the program's folder when it can be written, the
// user's data folder otherwise. The tests run as a user who may write
// everywhere, so an unwritable folder is stood for by one that is missing or
// is a file.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "command_test.h"
#include "recording_folder.h"

namespace app_test {
namespace {

using namespace koevra_test;

class RecordingFolderTest : public CommandTest
{
protected:
    RecordingFolderTest() : CommandTest(Pace::RealTime) {}

    void SetUp() override
    {
        CommandTest::SetUp();
        if (const char* home = std::getenv("HOME"))
            m_home = home;
        ClearLog();
    }
    void TearDown() override
    {
        if (m_home)
            setenv("HOME", m_home->c_str(), 1);
        else
            unsetenv("HOME");
        CommandTest::TearDown();
    }

    // The user's folders are looked up under this home from now on.
    void UseHome(const std::filesystem::path& home) const { setenv("HOME", home.c_str(), 1); }

    std::string Folder(const std::string& name) const { return (m_dir / name).string() + "/"; }

    std::optional<std::string> m_home;
};

TEST_F(RecordingFolderTest, AWritableProgramFolderIsKept)
{
    const wxString folder = Folder("");
    EXPECT_EQ(RecordingFolder(folder), folder);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
}

TEST_F(RecordingFolderTest, OtherwiseTheUsersDataFolderIsMadeAndTaken)
{
    std::filesystem::create_directory(m_dir / "home");
    UseHome(m_dir / "home");
    const wxString userDir = wxStandardPaths::Get().GetUserDataDir();
    ASSERT_TRUE(userDir.StartsWith(wxString((m_dir / "home").string())));
    WriteBytes(m_dir / "file", {1, 2, 3});

    for (const std::string& unusable : {Folder("missing"), Folder("file")}) {
        SCOPED_TRACE(unusable);
        ClearLog();
        EXPECT_EQ(RecordingFolder(unusable), userDir + "/");
        EXPECT_TRUE(wxFileName::DirExists(userDir));
        EXPECT_EQ(LogTexts(), std::vector<wxString>{"program folder not writable, recording into " +
                                                    userDir + "."});
    }
}

TEST_F(RecordingFolderTest, WithoutAUsersFolderTheProgramFolderStays)
{
    // A home that is a file holds no folders.
    WriteBytes(m_dir / "home", {1});
    UseHome(m_dir / "home");
    const wxString missing = Folder("missing");
    EXPECT_EQ(RecordingFolder(missing), missing);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
}

} // namespace
} // namespace app_test
