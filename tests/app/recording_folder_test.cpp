// Where recordings go: the program's folder when it can be written, the
// user's data folder otherwise. The tests run as a user who may write
// everywhere, so an unwritable folder is stood for by one that is missing or
// is a file.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/filename.h>

#include "command_test.h"
#include "files/recording_folder.h"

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
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            m_saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        unsetenv("XDG_DATA_HOME");
        ClearLog();
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        CommandTest::TearDown();
    }

    // The user's folders are looked up under this home from now on.
    void UseHome(const std::filesystem::path& home) const { setenv("HOME", home.c_str(), 1); }

    std::string Folder(const std::string& name) const { return (m_dir / name).string() + "/"; }

    // A program folder as the package or `cmake --install` lays it out: the
    // program in <prefix>/bin beside <prefix>/share/applications/koevra.desktop.
    std::string InstalledFolder() const
    {
        std::filesystem::create_directories(m_dir / "usr/bin");
        std::filesystem::create_directories(m_dir / "usr/share/applications");
        WriteBytes(m_dir / "usr/share/applications/koevra.desktop", {'[', ']'});
        return Folder("usr/bin");
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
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
    const wxString userDir = (m_dir / "home/.local/share/koevra").string();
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

TEST_F(RecordingFolderTest, TheUsersFolderFollowsXdgDataHome)
{
    std::filesystem::create_directory(m_dir / "home");
    UseHome(m_dir / "home");
    const std::string missing = Folder("missing");
    setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    EXPECT_EQ(RecordingFolder(missing), wxString((m_dir / "data/koevra/").string()));
    // A relative setting is not a place: the convention says to ignore it.
    setenv("XDG_DATA_HOME", "data", 1);
    EXPECT_EQ(RecordingFolder(missing), wxString((m_dir / "home/.local/share/koevra/").string()));
}

// Root may write into /usr/bin, but an installed program never records there.
TEST_F(RecordingFolderTest, AnInstalledProgramRecordsIntoTheUsersFolderEvenWhereItMayWrite)
{
    std::filesystem::create_directory(m_dir / "home");
    UseHome(m_dir / "home");
    const wxString userDir = (m_dir / "home/.local/share/koevra").string();
    const std::string installed = InstalledFolder();
    ASSERT_TRUE(wxFileName::IsDirWritable(installed));

    EXPECT_EQ(RecordingFolder(installed), userDir + "/");
    EXPECT_TRUE(wxFileName::DirExists(userDir));
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"recording into " + userDir + "."});
}

TEST_F(RecordingFolderTest, TheFolderOfEarlierVersionsBecomesTheUsersFolderWithItsRecordings)
{
    std::filesystem::create_directory(m_dir / "home");
    UseHome(m_dir / "home");
    const std::filesystem::path userDir = m_dir / "home/.local/share/koevra";
    const std::filesystem::path earlier = m_dir / "home/.koevra";
    std::filesystem::create_directory(earlier);
    WriteBytes(earlier / "20261215-130542.wav", {1, 2, 3});

    EXPECT_EQ(RecordingFolder(Folder("missing")), wxString(userDir.string()) + "/");
    EXPECT_FALSE(std::filesystem::exists(earlier));
    EXPECT_EQ(ReadBytes(userDir / "20261215-130542.wav"), (Bytes{1, 2, 3}));
    EXPECT_EQ(LogTexts(), (std::vector<wxString>{
                              "recordings moved from " + wxString(earlier.string()) + " to " +
                                  wxString(userDir.string()) + ".",
                              "program folder not writable, recording into " +
                                  wxString(userDir.string()) + "."}));

    // Once the user's folder exists, a folder of the earlier name is left alone.
    std::filesystem::create_directory(earlier);
    EXPECT_EQ(RecordingFolder(Folder("missing")), wxString(userDir.string()) + "/");
    EXPECT_TRUE(std::filesystem::exists(earlier));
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
