// The ways into the commands besides the buttons: files dropped on the
// window and the keyboard's shortcuts.
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include "command_test.h"
#include "ids.h"
#include "my_frame.h"
#include "panel_feeds.h"
#include "wav_para.h"

namespace app_test {
namespace {

using namespace koevra_test;

// What the read command leaves behind: the lines it logged, and the sound
// and names the window then holds.
struct ReadOutcome
{
    std::vector<wxString> lines;
    wxString status;
    wxString wavePath;
    wxString saveName;
    bool ready = false;
    int samples = 0;
    wxString workingDir;

    bool operator==(const ReadOutcome& o) const
    {
        return lines == o.lines && status == o.status && wavePath == o.wavePath &&
               saveName == o.saveName && ready == o.ready && samples == o.samples &&
               workingDir == o.workingDir;
    }
};

void PrintTo(const ReadOutcome& o, std::ostream* out)
{
    *out << "lines:";
    for (const wxString& line : o.lines)
        *out << " [" << line << "]";
    *out << " status [" << o.status << "] path [" << o.wavePath << "] save [" << o.saveName
         << "] ready " << o.ready << " samples " << o.samples << " dir [" << o.workingDir << "]";
}

class InputTest : public CommandTest
{
protected:
    // Runs a way of reading a file and reports what it left, starting from a
    // loaded sound with a recording waiting to be saved, in another folder.
    ReadOutcome OutcomeOf(const std::function<void()>& read)
    {
        if (m_before.empty())
            m_before = WriteMono("before.wav", 8000, RampSamples(9300));
        Read(m_before);
        EXPECT_EQ(frame->m_wavePath, m_before);
        frame->m_saveName = "20260101-120000.wav";
        // Reading starts from the folder the test's files lie in.
        wxSetWorkingDirectory(m_dir.string());
        const std::size_t before = LogTexts().size();
        read();
        ReadOutcome o;
        const std::vector<wxString> texts = LogTexts();
        o.lines.assign(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end());
        o.status = frame->GetStatusBar()->GetStatusText(1);
        o.wavePath = frame->m_wavePath;
        o.saveName = frame->m_saveName;
        o.ready = frame->Feeds().SoundReady();
        o.samples = frame->m_wavePara->m_numSamples;
        o.workingDir = wxGetCwd();
        return o;
    }

private:
    std::string m_before;
};

// Files of every kind the read command meets.
struct FileCase
{
    const char* name;
    Bytes (*bytes)();
};

void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

Bytes Valid()
{
    return MonoWavImage(8000, RampSamples(12000));
}

Bytes ThreeChannels()
{
    return WavFile(RampSamples(3 * 9300), 3, 8000).bytes();
}

Bytes TooShort()
{
    return MonoWavImage(8000, RampSamples(9216));
}

Bytes NotAWave()
{
    const std::string text = "no sound here, only text long enough to be taken for a header";
    return Bytes(text.begin(), text.end());
}

const FileCase kFiles[] = {
    {"valid", Valid}, {"three_channels", ThreeChannels}, {"too_short", TooShort}, {"not_a_wave", NotAWave}};

class DropTest : public InputTest, public ::testing::WithParamInterface<FileCase>
{
};

TEST_P(DropTest, ReadsTheFileExactlyAsTheReadCommand)
{
    const std::string path = WriteFile(std::string(GetParam().name) + ".wav", GetParam().bytes());
    const ReadOutcome read = OutcomeOf([&] { Read(path); });
    const ReadOutcome dropped = OutcomeOf([&] { EXPECT_TRUE(DropFiles({path})); });
    EXPECT_EQ(dropped, read);
    EXPECT_EQ(read.lines.back(), path + " read.");
    EXPECT_EQ(read.workingDir, wxFileName(path).GetPath());
}

INSTANTIATE_TEST_SUITE_P(Files, DropTest, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(InputTest, OfSeveralDroppedFilesTheFirstIsReadAndTheRestNamedIgnored)
{
    const std::string first = WriteFile("first.wav", Valid());
    const std::string second = WriteFile("second.wav", ThreeChannels());
    const std::string third = WriteFile("third.wav", Valid());

    EXPECT_TRUE(DropFiles({first, second, third}));

    EXPECT_EQ(LogTexts(), (std::vector<wxString>{first + " read.", "only the first dropped file is read."}));
    EXPECT_EQ(frame->m_wavePath, first);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), wxFileName(first).GetFullName());
}

TEST_F(InputTest, OnlyFilesAreTakenFromADrag)
{
    auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
    ASSERT_NE(target, nullptr);
    const wxDataObject* data = target->GetDataObject();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsSupported(wxDF_FILENAME, wxDataObject::Set));
    for (const wxDataFormat format : {wxDataFormat(wxDF_TEXT), wxDataFormat(wxDF_UNICODETEXT),
                                      wxDataFormat(wxDF_BITMAP), wxDataFormat(wxDF_HTML)})
        EXPECT_FALSE(data->IsSupported(format, wxDataObject::Set)) << format.GetType();
    EXPECT_FALSE(DropFiles({}));
    EXPECT_TRUE(LogTexts().empty());
}

// The keys run their buttons' commands; Space stays with the focused button.
TEST_F(InputTest, ShiftSpacePlaysAndEscapeStops)
{
    LoadMono(8000, RampSamples(30000));
    frame->m_btnRead->SetFocus();

    PressKey(WXK_SPACE, wxMOD_SHIFT);
    EXPECT_TRUE(frame->m_refreshTimer->IsRunning()) << "Shift+Space did not play";
    PressKey(WXK_ESCAPE);
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning()) << "Escape did not stop";
    audio.Played();
}

TEST_F(InputTest, SpacePressesTheFocusedButtonNotPlay)
{
    LoadMono(8000, RampSamples(30000));
    frame->m_btnRedraw->SetFocus();
    bool redrawn = false;
    frame->m_btnRedraw->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        redrawn = true;
        event.Skip();
    });

    PressKey(WXK_SPACE);

    EXPECT_TRUE(redrawn);
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning());
}

TEST_F(InputTest, CtrlOAsksForAFileToRead)
{
    const std::string path = WriteFile("chosen.wav", Valid());
    wxTEST_DIALOG(PressKey('O', wxMOD_CONTROL), ExpectOpenFile(path));
    EXPECT_EQ(LogTexts(), std::vector<wxString>{path + " read."});
}

// A command that takes the controls away for a while gives the keyboard
// back when it ends: the keys work with no click in between. The button is
// focused first, as the click that runs the command leaves it.
TEST_F(InputTest, TheKeysWorkAfterAVoiceprintRun)
{
    LoadMono(8000, RampSamples(30000));
    frame->m_btnVoiceprint->SetFocus();
    ASSERT_TRUE(RunVoiceprint());
    ExpectKeysWork();
}

TEST_F(InputTest, TheKeysWorkAfterAFileIsRead)
{
    frame->m_btnRead->SetFocus();
    Read(WriteMono("first.wav", 8000, RampSamples(30000)));
    ASSERT_TRUE(frame->Feeds().SoundReady());
    ExpectKeysWork();
}

TEST_F(InputTest, CtrlQQuits)
{
    const wxWeakRef<wxFrame> window(frame);

    PressKey('Q', wxMOD_CONTROL);

    EXPECT_TRUE(koevra_test::PumpUntil([&] { return !window; })) << "the window is still there";
    if (!window)
        frame = nullptr; // nothing left for the fixture to destroy
}

// While a voiceprint run blocks the window, neither a shortcut nor a drop
// reaches a command: tried while the run reports its first frame.
TEST_F(InputTest, NoShortcutOrDropActsWhileAVoiceprintRunBlocksTheWindow)
{
    LoadMono(8000, RampSamples(12000));
    const std::string path = WriteFile("dropped.wav", Valid());
    koevra_test::RefuseDialogs dialogs;
    ProgressRecorder progress;
    bool tried = false;
    bool dropTaken = true;
    progress.beforeHandler = [&](int) {
        if (tried)
            return;
        tried = true;
        for (const int id : {static_cast<int>(ID_READ), static_cast<int>(ID_PLAY), static_cast<int>(ID_STOP),
                             static_cast<int>(wxID_EXIT), static_cast<int>(ID_PART_NEXT),
                             static_cast<int>(ID_PART_PREVIOUS), static_cast<int>(ID_PART_FIRST),
                             static_cast<int>(ID_PART_LAST), static_cast<int>(ID_PART_GO_TO)}) {
            // What the accelerator table makes of each shortcut.
            wxCommandEvent shortcut(wxEVT_MENU, id);
            shortcut.SetEventObject(frame);
            frame->ProcessWindowEvent(shortcut);
        }
        dropTaken = DropFiles({path});
    };
    const wxWeakRef<wxFrame> window(frame);

    Click(ID_VOICEPRINT);
    ASSERT_TRUE(koevra_test::PumpUntil([&] {
        return window && frame->m_dlgProgress == nullptr && !LogTexts().empty() &&
               LogTexts().back() == "finish voiceprint calculation.";
    }));

    ASSERT_TRUE(tried);
    EXPECT_FALSE(dropTaken);
    EXPECT_EQ(dialogs.refused, 0);
    const std::vector<wxString> texts = LogTexts();
    EXPECT_EQ(std::vector<wxString>(texts.end() - 2, texts.end()),
              (std::vector<wxString>{"start voiceprint calculation.", "finish voiceprint calculation."}));
    EXPECT_NE(frame->m_wavePath, path);
    audio.Played();
}

} // namespace
} // namespace app_test
