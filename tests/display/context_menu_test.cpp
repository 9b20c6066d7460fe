// The context menus: their items by panel, content and place of the press,
// and each command reaching its operation of the main window.
#include <memory>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "image_check.h"
#include "panel_fixture.h"

namespace display_test {
namespace {

using namespace koevra_test;

// Lists the items that the panel's menu builders return and sends each command id to the panel as
// a menu event. The table of commands serves both: an entry's index is its id, so ItemsOf finds
// the expected label by the item's id, and the dispatch test compares the entry's operation with
// the call the listener recorded. The menu tests therefore need to compare only lists of ids. They
// depend on a bitmap that fits the panel, because a stale one reduces each menu to the redraw.
struct Command
{
    int id;
    const char* text;
    const char* operation;
};

// Ids 4 ... 13 with ASCII parentheses, 17, 18 and 21 with full-width ones.
const Command kCommands[] = {
    {0, "&再生", "ProcPlay"},
    {1, "&停止", "ProcStop"},
    {2, "&再描画", "ProcRedraw"},
    {3, "&声紋", "ProcVoiceprint"},
    {4, "&周波数(Hz)の上限を上げる", "ProcFreqUpperUp"},
    {5, "&周波数(Hz)の上限を下げる", "ProcFreqUpperDown"},
    {6, "&周波数(Hz)の下限を上げる", "ProcFreqLowerUp"},
    {7, "&周波数(Hz)の下限を下げる", "ProcFreqLowerDown"},
    {8, "&周波数(Hz)の表示範囲を初期化する", "ProcFreqRangeReset"},
    {9, "&強度(dB)の上限を上げる", "ProcPowerUpperUp"},
    {10, "&強度(dB)の上限を下げる", "ProcPowerUpperDown"},
    {11, "&強度(dB)の下限を上げる", "ProcPowerLowerUp"},
    {12, "&強度(dB)の下限を下げる", "ProcPowerLowerDown"},
    {13, "&強度(dB)の表示範囲を初期化する", "ProcPowerRangeReset"},
    {14, "&感度を上げる", "ProcSensitivityUp"},
    {15, "&感度を下げる", "ProcSensitivityDown"},
    {16, "&感度を初期化する", "ProcSensitivityReset"},
    {17, "&標準（ハミング窓の使用）の結果を表示する", "ProcShowStandard"},
    {18, "&回復処理（広帯域位相を使用）の結果を表示する", "ProcShowRestored"},
    {19, "&範囲指定", "ProcSetRange"},
    {20, "&範囲解除", "ProcResetRange"},
    {21, "&ピッチ（音高）抽出", "ProcPitch"},
};

// A 404 x 204 panel: tenths of 40 and 20 pixels, halves of 202 and 102.
class ContextMenuTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // The clearing follows the resize so that the bitmap gets the new size; with a bitmap of
        // another size the menus would hold only item 2.
        Resize(404, 204);
        panel->ClearCanvas();
    }
};

// The ids of a menu's items in order, checking each item's text and kind.
std::vector<int> ItemsOf(const std::unique_ptr<wxMenu>& menu)
{
    std::vector<int> ids;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        const int id = item->GetId();
        ids.push_back(id);
        EXPECT_GE(id, 0);
        EXPECT_LE(id, 21);
        // The expectations above do not stop the test, so this keeps a wrong id from indexing past
        // the table. A separator, whose id is negative, fails here too.
        if (id < 0 || id > 21)
            continue;
        // GetItemLabel keeps the ampersand of the mnemonic, so the table's texts carry it as well.
        EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(kCommands[id].text)) << id;
        EXPECT_EQ(item->GetHelp(), "") << id;
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL) << id;
    }
    return ids;
}

using Ids = std::vector<int>;

TEST_F(ContextMenuTest, EveryCommandReachesItsOperation)
{
    for (const Command& c : kCommands) {
        // Emptied for each command, so the comparison below demands exactly one call, not merely
        // that the operation is among them.
        listener.calls.clear();
        wxCommandEvent event(wxEVT_MENU, c.id);
        event.SetEventObject(panel);
        EXPECT_TRUE(panel->ProcessWindowEvent(event)) << c.id;
        EXPECT_EQ(listener.calls, std::vector<std::string>{c.operation}) << c.id;
    }
    listener.calls.clear();
    // 22 is the first id past the table; it must not reach any operation.
    wxCommandEvent other(wxEVT_MENU, 22);
    panel->ProcessWindowEvent(other);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(ContextMenuTest, TheWaveformMenuOffersPlayStopRangeAndVoiceprint)
{
    EXPECT_EQ(ItemsOf(panel->BuildWaveMenu()), (Ids{0, 1, 19, 20, 3}));
}

TEST_F(ContextMenuTest, TheSpectrumMenuOffersTheSensitivityInTheRightTenth)
{
    struct Case
    {
        int x;
        Ids ids;
    };
    // The tenth is 40 pixels wide: column 360 still has the ordinary menu, and 361 is the first
    // with the sensitivity.
    const Case cases[] = {{0, {0, 1, 3}}, {200, {0, 1, 3}}, {360, {0, 1, 3}}, {361, {14, 15, 16}},
                          {403, {14, 15, 16}}};
    for (const Case& c : cases)
        EXPECT_EQ(ItemsOf(panel->BuildSpectrumMenu(c.x)), c.ids) << c.x;
}

TEST_F(ContextMenuTest, TheVoiceprintMenuFollowsThePlaceOfThePress)
{
    struct Case
    {
        int x;
        int y;
        Ids ids;
    };
    // The side columns are decided before the height. Up to x = 39 the frequency items appear, for
    // the upper bound above y = 102 and for the lower bound from there down; from x = 361 on the
    // sensitivity appears at any height. Between them, rows up to 19 give the upper power bound,
    // rows from 181 the lower one, and rows 20 ... 180 the middle menu. So the corner (0, 0)
    // belongs to the frequency, not to the power.
    const Case cases[] = {
        {0, 0, {4, 5, 8}},       {39, 101, {4, 5, 8}},    {39, 102, {6, 7, 8}},
        {0, 203, {6, 7, 8}},     {40, 0, {9, 10, 13}},    {100, 19, {9, 10, 13}},
        {100, 20, {0, 1, 21, 17}}, {360, 100, {0, 1, 21, 17}}, {100, 180, {0, 1, 21, 17}},
        {100, 181, {11, 12, 13}}, {360, 203, {11, 12, 13}}, {361, 100, {14, 15, 16}},
        {361, 0, {14, 15, 16}},  {403, 203, {14, 15, 16}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemsOf(panel->BuildVoiceprintMenu(c.x, c.y)), c.ids) << c.x << ", " << c.y;
}

TEST_F(ContextMenuTest, TheMiddleOffersTheVariantNotShown)
{
    struct Case
    {
        int mode;
        Ids ids;
    };
    // Mode 2 offers item 17 and mode 1 offers item 18, each the result not on display; any other
    // mode tried here adds neither.
    const Case cases[] = {
        {2, {0, 1, 21, 17}}, {1, {0, 1, 21, 18}}, {0, {0, 1, 21}}, {3, {0, 1, 21}}};
    for (const Case& c : cases) {
        panel->m_displayMode = c.mode;
        EXPECT_EQ(ItemsOf(panel->BuildVoiceprintMenu(200, 100)), c.ids) << c.mode;
    }
}

TEST_F(ContextMenuTest, AStaleBitmapOffersOnlyTheRedraw)
{
    // The bitmap stays 404 wide while the panel becomes 420, which makes it stale.
    Resize(420, 204);
    ASSERT_TRUE(panel->IsBitmapStale());
    EXPECT_EQ(ItemsOf(panel->BuildWaveMenu()), (Ids{2}));
    for (const int x : {0, 200, 419})
        EXPECT_EQ(ItemsOf(panel->BuildSpectrumMenu(x)), (Ids{2})) << x;
    for (const wxPoint p : {wxPoint(0, 0), wxPoint(200, 100), wxPoint(419, 203), wxPoint(200, 0)})
        EXPECT_EQ(ItemsOf(panel->BuildVoiceprintMenu(p.x, p.y)), (Ids{2})) << p.x << ", " << p.y;

    // The redraw builds a bitmap at the new size, and with it the full menu returns.
    panel->RedrawVoiceprintPanel();
    EXPECT_EQ(ItemsOf(panel->BuildWaveMenu()), (Ids{0, 1, 19, 20, 3}));
}

} // namespace
} // namespace display_test
