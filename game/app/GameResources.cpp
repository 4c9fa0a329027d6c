#include "game/app/GameResources.h"

#include "platform/dialog.h"
#include "platform/sjis.h"
#include "platform/winuser.h"

namespace {

struct MenuEntry {
  int depth;        // 0 the bar, 1 a pop-up of the bar, 2 a pop-up of that
  bool popup;       // opens the entries of depth + 1 that follow
  unsigned id;
  const char* text;  // UTF-8
};

const MenuEntry kMenu[] = {
    {0, false, IDM_EXIT, "終了"},
    {0, false, IDM_BACK_TO_TITLE, "タイトルに戻る"},
    {0, true, 0, "環境設定"},
    {1, true, 0, "画面モード"},
    {2, false, IDM_WINDOW, "ウィンドウ"},
    {2, false, IDM_FULLSCREEN16, "フルスクリーン"},
    {1, false, IDM_SOUND_SETTING, "音源設定"},
    {0, false, IDM_VERSION, "バージョン"},
};

// Appends the entries of one depth from index i on; returns the index of the first entry
// that does not belong to this menu.
size_t AppendEntries(HMENU menu, size_t i, int depth) {
  const size_t n = sizeof(kMenu) / sizeof(kMenu[0]);
  while (i < n && kMenu[i].depth == depth) {
    const MenuEntry& e = kMenu[i];
    if (e.popup) {
      HMENU sub = CreatePopupMenu();
      i = AppendEntries(sub, i + 1, depth + 1);
      AppendMenuA(menu, MF_POPUP, (UINT_PTR)sub, SJ(e.text));
    } else {
      AppendMenuA(menu, MF_STRING, e.id, SJ(e.text));
      ++i;
    }
  }
  return i;
}

HMENU BuildMenu() {
  HMENU menu = CreateMenu();
  AppendEntries(menu, 0, 0);
  return menu;
}

using K = DialogControlKind;

DialogTemplate SoundDialog() {
  DialogTemplate d{SJ("音源設定"), SJ("ＭＳ Ｐゴシック"), 9, 186, 175, {}};
  d.controls = {
      {K::kDefPushButton, IDOK, "OK", 127, 135, 50, 14},
      {K::kPushButton, IDCANCEL, SJ("ｷｬﾝｾﾙ"), 127, 153, 50, 14},
      {K::kDropDownList, IDC_CDDA_DRIVE, "", 13, 27, 105, 62},
      {K::kLabel, -1, SJ("ＣＤＤＡドライブ設定"), 13, 15, 80, 8},
      {K::kGroupBox, -1, SJ("音量調整"), 14, 53, 103, 115},
      {K::kLabel, -1, SJ("ボイス"), 18, 65, 22, 8},
      {K::kLabel, -1, SJ("効果音"), 41, 65, 22, 8},
      {K::kLabel, -1, "BGM", 66, 65, 16, 8},
      {K::kVertTrackBar, IDC_VOICE_VOLUME, "", 24, 77, 11, 64},
      {K::kVertTrackBar, IDC_SE_VOLUME, "", 46, 77, 11, 64},
      {K::kVertTrackBar, IDC_BGM_VOLUME, "", 68, 77, 11, 64},
      {K::kLabel, -1, SJ("大きい"), 84, 77, 24, 8},
      {K::kLabel, -1, SJ("小さい"), 84, 133, 24, 8},
      {K::kGroupBox, -1, SJ("ミュート"), 19, 142, 70, 22},
      {K::kCheckBox, IDC_USE_VOICE, "", 26, 151, 10, 10},
      {K::kCheckBox, IDC_USE_SE, "", 48, 151, 10, 10},
      {K::kCheckBox, IDC_USE_BGM, "", 70, 151, 10, 10},
  };
  return d;
}

DialogTemplate VersionDialog() {
  DialogTemplate d{SJ("バージョン"), SJ("ＭＳ Ｐゴシック"), 9, 150, 70, {}};
  d.controls = {
      {K::kDefPushButton, IDOK, "OK", 50, 50, 50, 14},
      {K::kLabel, -1, "KVT lunoverte", 10, 10, 130, 8},
      {K::kLabel, -1, SJ("バージョン"), 10, 26, 40, 8},
      {K::kLabel, IDC_VERSION_TEXT, "", 55, 26, 40, 8},
  };
  return d;
}

// Static construction makes the resources known before the window that names the menu
// is created; the window hook's constructor calls again to keep this file linked in.
struct Registrar {
  Registrar() { RegisterGameResources(); }
} g_Registrar;

}  // namespace

void RegisterGameResources() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterMenuResource(IDR_MENU, BuildMenu);
  RegisterDialogResource(IDD_SOUND, SoundDialog());
  RegisterDialogResource(IDD_VERSION, VersionDialog());
}
