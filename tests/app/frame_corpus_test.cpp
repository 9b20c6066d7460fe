// Every file of the reader's hostile corpus through the real window: read it,
// then run every command the window offers (voiceprint, play, each item of
// every context menu at every place of a press, resize, redraw), on a fresh
// window and on one that shows a voiceprint. Nothing may hang, crash or be
// reported by the sanitizers, and nothing may be logged as an error.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include "canvas_panel.h"
#include "command_test.h"
#include "ids.h"
#include "my_frame.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

// Answers every file dialog with the name it offers, in a folder of the
// test's: the commands that save a result write it there.
class SaveInto : public wxModalDialogHook
{
public:
    explicit SaveInto(const std::filesystem::path& folder) : m_folder(folder) { Register(); }
    ~SaveInto() override { Unregister(); }
    SaveInto(const SaveInto&) = delete;
    SaveInto& operator=(const SaveInto&) = delete;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* const files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files)
            return wxID_NONE;
        const wxString path = wxString::FromUTF8(
            (m_folder / std::filesystem::u8path(files->GetFilename().utf8_string())).u8string());
        files->SetPath(path);
        EXPECT_TRUE(koevra_test::PumpUntil([&] { return files->GetPath() == path; })) << path;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    std::filesystem::path m_folder;
};

std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(KOEVRA_READWAVE_CORPUS))
        if (entry.is_regular_file())
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

struct CorpusCase
{
    std::string file;
    bool afterAVoiceprint;
};

void PrintTo(const CorpusCase& c, std::ostream* out)
{
    *out << c.file << (c.afterAVoiceprint ? " after a voiceprint" : " on a fresh window");
}

std::vector<CorpusCase> CorpusCases()
{
    std::vector<CorpusCase> cases;
    for (const std::string& file : CorpusFiles())
        for (const bool after : {false, true})
            cases.push_back({file, after});
    return cases;
}

class CorpusWindowTest : public CommandTest, public ::testing::WithParamInterface<CorpusCase>
{
protected:
    // The menu a right press at (x, y) opens on the panel, as its mouse
    // handler chooses it; none where the panel offers no menu.
    static std::unique_ptr<wxMenu> MenuAt(const myCanvasPanel& panel, int x, int y)
    {
        if (panel.m_isVoiceprintPanel) {
            if (panel.m_contentKind == 1)
                return panel.BuildSpectrumMenu(x);
            if (panel.m_contentKind == 2)
                return panel.BuildVoiceprintMenu(x, y);
            return nullptr;
        }
        if (panel.m_waveEmpty || panel.m_contentKind != 0)
            return nullptr;
        return panel.BuildWaveMenu();
    }

    // A press in each region of the panel: the corners, the middle of each
    // edge and the centre.
    static std::vector<wxPoint> PressPoints(const myCanvasPanel& panel)
    {
        const wxSize size = panel.GetClientSize();
        std::vector<wxPoint> points;
        for (const int x : {1, size.x / 2, size.x - 2})
            for (const int y : {1, size.y / 2, size.y - 2})
                points.emplace_back(x, y);
        return points;
    }

    // Runs a command, lets a voiceprint run it started come to its end, and
    // stops the playback that the end starts.
    void RunToTheEnd(const std::function<void()>& command)
    {
        command();
        ASSERT_TRUE(koevra_test::PumpUntil([&] { return frame->m_dlgProgress == nullptr; },
                                           std::chrono::seconds(60)));
        koevra_test::Pump(std::chrono::milliseconds(20));
        Click(ID_STOP);
    }

    // Every command that some region's menu offers, each once: a command does
    // not depend on where the menu was opened, and running a voiceprint once
    // per region would only repeat itself.
    void EveryMenuCommand(myCanvasPanel& panel)
    {
        const SaveInto saving(m_dir);
        std::set<int> ids;
        for (const wxPoint& point : PressPoints(panel)) {
            const std::unique_ptr<wxMenu> menu = MenuAt(panel, point.x, point.y);
            if (!menu)
                continue;
            for (const wxMenuItem* item : menu->GetMenuItems())
                if (!item->IsSeparator())
                    ids.insert(item->GetId());
        }
        for (const int id : ids) {
            RunToTheEnd([&] {
                wxCommandEvent event(wxEVT_MENU, id);
                event.SetEventObject(&panel);
                panel.ProcessWindowEvent(event);
            });
        }
    }

    void ResizeAndRedraw()
    {
        frame->SetClientSize(frame->GetClientSize() + wxSize(50, 30));
        koevra_test::Pump();
        Click(ID_REDRAW);
        koevra_test::Pump();
        EXPECT_FALSE(frame->m_canvasPanelUp->IsBitmapStale());
        EXPECT_FALSE(frame->m_canvasPanel->IsBitmapStale());
    }

    // The panels draw only from the arrays the work memory holds now.
    void ExpectNothingDangles() const
    {
        const CWorkMemory& work = *frame->m_workPara;
        const myCanvasPanel& up = *frame->m_canvasPanelUp;
        const myCanvasPanel& down = *frame->m_canvasPanel;
        EXPECT_TRUE(up.m_waveData == nullptr || up.m_waveData == work.m_span.get());
        EXPECT_TRUE(down.m_spectrumData == nullptr || down.m_spectrumData == work.m_firstRestDb.get());
        EXPECT_TRUE(down.m_vpData == nullptr || down.m_vpData == work.m_stdDb.get() ||
                    down.m_vpData == work.m_restDb.get());
        EXPECT_TRUE(down.m_pitchHzData == nullptr || down.m_pitchHzData == work.m_pitchHz.get());
    }
};

TEST_P(CorpusWindowTest, EveryCommandAfterReadingTheFile)
{
    const CorpusCase& c = GetParam();
    if (c.afterAVoiceprint) {
        LoadMono(8000, VoicedSamples(12000, 8000));
        RunToTheEnd([&] { Click(ID_VOICEPRINT); });
        ASSERT_EQ(frame->m_canvasPanel->m_contentKind, 2);
        frame->ProcPitch();
    }
    const std::string path = (std::filesystem::path(KOEVRA_READWAVE_CORPUS) / c.file).string();

    Read(path);
    EXPECT_EQ(LogTexts().back(), path + " read.");
    ExpectNothingDangles();

    RunToTheEnd([&] { Click(ID_VOICEPRINT); });
    RunToTheEnd([&] { Click(ID_PLAY); });
    EveryMenuCommand(*frame->m_canvasPanelUp);
    EveryMenuCommand(*frame->m_canvasPanel);
    ResizeAndRedraw();
    EveryMenuCommand(*frame->m_canvasPanel);
    ExpectNothingDangles();

    EXPECT_FALSE(frame->m_refreshTimer->IsRunning());
    for (const wxString& line : LogLines())
        EXPECT_FALSE(line.Contains("Error:")) << line;
    audio.Played();
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusWindowTest, ::testing::ValuesIn(CorpusCases()),
                         [](const ::testing::TestParamInfo<CorpusCase>& info) {
                             std::string name = info.param.file.substr(0, info.param.file.find('.'));
                             return name + (info.param.afterAVoiceprint ? "_after_a_voiceprint"
                                                                        : "_on_a_fresh_window");
                         });

} // namespace
} // namespace app_test
