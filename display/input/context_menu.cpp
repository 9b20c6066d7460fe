/*
 * Looks up a menu text by command id: ids from 0 index the first table directly, export ids index
 * the second by their distance from ID_MENU_SAVE_PICTURE. Both tables must keep the order of the
 * enum, since the assertions compare only the number of entries.
 */
#include "input/context_menu.h"

#include <iterator>

namespace {

// By id. The frequency and power items carry ASCII parentheses, the result
// and pitch items full-width ones.
const char* const kTexts[] = {
    "&再生",
    "&停止",
    "&再描画",
    "&声紋",
    "&周波数(Hz)の上限を上げる",
    "&周波数(Hz)の上限を下げる",
    "&周波数(Hz)の下限を上げる",
    "&周波数(Hz)の下限を下げる",
    "&周波数(Hz)の表示範囲を初期化する",
    "&強度(dB)の上限を上げる",
    "&強度(dB)の上限を下げる",
    "&強度(dB)の下限を上げる",
    "&強度(dB)の下限を下げる",
    "&強度(dB)の表示範囲を初期化する",
    "&感度を上げる",
    "&感度を下げる",
    "&感度を初期化する",
    "&標準（ハミング窓の使用）の結果を表示する",
    "&回復処理（広帯域位相を使用）の結果を表示する",
    "&範囲指定",
    "&範囲解除",
    "&ピッチ（音高）抽出",
};

static_assert(std::size(kTexts) == ID_MENU_PITCH + 1, "one text per command");

// From ID_MENU_SAVE_PICTURE on.
const char* const kExportTexts[] = {
    "&声紋の画像を保存する",
    "&声紋の画像をコピーする",
    "&ピッチ（音高）をCSVで保存する",
};

static_assert(std::size(kExportTexts) == ID_MENU_SAVE_PITCH - ID_MENU_SAVE_PICTURE + 1,
              "one text per export command");

} // namespace

wxString ContextMenuText(int id)
{
    if (id >= ID_MENU_SAVE_PICTURE && id <= ID_MENU_SAVE_PITCH)
        return wxString::FromUTF8(kExportTexts[id - ID_MENU_SAVE_PICTURE]);
    // Ids 22 to 29, between the two blocks, end here with an empty text, like negative ids and
    // those above 32.
    if (id < 0 || id >= static_cast<int>(std::size(kTexts)))
        return wxString();
    return wxString::FromUTF8(kTexts[id]);
}
