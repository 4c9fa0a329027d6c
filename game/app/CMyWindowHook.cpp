/*
 * Answers the window menu's commands. The constructor registers the menu and dialog resources and
 * hooks itself in. HookProc then sends each WM_COMMAND id to a confirmation box, a screen-mode
 * switch or one of two modal dialogs. The game is reached only through the static s_lpAppMain, so
 * quitting, going back to the title, screen changes and the sound dialog do nothing while it is
 * null. SoundSetting parks its state in g_lpSoundDialog for the static dialog proc, lets the
 * dialog edit a work copy, and only after the dialog closes pushes the values to the audio manager
 * and the settings.
 */
#include "game/app/CMyWindowHook.h"

#include "engine/draw/CFastDraw.h"
#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CApplication.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/app/CGameSetting.h"
#include "game/app/GameResources.h"
#include "platform/cdaudio.h"
#include "platform/dialog.h"
#include "platform/sjis.h"
#include "platform/winuser.h"

#include <algorithm>
#include <cstdio>

CAppMain* CMyWindowHook::s_lpAppMain = nullptr;

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kDriveEntries = 27;  // "<自動設定>" and A to Z
constexpr int kMaxVolume = CAudioManager::kMaxVolume;

struct ScreenItem {
  UINT id;
  int bpp;
};
// Each screen-mode menu id with its depth, 0 for the window; CheckScreenMenu checks the item whose
// depth matches.
const ScreenItem kScreenItems[] = {{IDM_WINDOW, 0},
                                   {IDM_FULLSCREEN8, 8},
                                   {IDM_FULLSCREEN16, 16},
                                   {IDM_FULLSCREEN24, 24},
                                   {IDM_FULLSCREEN32, 32}};

// The sound dialog's values while it is open: the ones it started from and the ones OK takes.
struct SoundDialogState {
  CMyWindowHook::SoundValues start;
  CMyWindowHook::SoundValues work;
  CAudioManager* audio;
  CGameSetting* setting;
};
SoundDialogState* g_lpSoundDialog = nullptr;

// The bar position is the volume turned upside down, so full volume sits at position 0.
// Out-of-range volumes are clamped first: -3 gives position kMaxVolume.
int BarPosition(int volume) { return kMaxVolume - std::clamp(volume, 0, kMaxVolume); }

void SetUpBar(HWND hDlg, int id, int volume) {
  SendDlgItemMessageA(hDlg, id, TBM_SETRANGE, TRUE, MAKELPARAM(0, kMaxVolume));
  SendDlgItemMessageA(hDlg, id, TBM_SETPOS, TRUE, BarPosition(volume));
}

// The inverse of BarPosition, clamped the same way, so a bar at 0 reads as kMaxVolume.
int BarVolume(HWND hDlg, int id) {
  return kMaxVolume - std::clamp((int)SendDlgItemMessageA(hDlg, id, TBM_GETPOS, 0, 0), 0, kMaxVolume);
}

}  // namespace

// RegisterGameResources ignores repeated calls; the newest instance's CAppMain replaces any
// earlier one in the shared static.
CMyWindowHook::CMyWindowHook(CAppMain* lpAppMain) : m_nScreenBpp(0), m_nReserved{0, 0} {
  s_lpAppMain = lpAppMain;
  RegisterGameResources();
  AddWindowHook(this);
}

CMyWindowHook::~CMyWindowHook() {
  // Unhooking first means no later message reaches this object after the static pointer is
  // cleared.
  RemoveWindowHook(this);
  s_lpAppMain = nullptr;
}

LRESULT CMyWindowHook::HookProc(HWND, UINT uMsg, WPARAM wParam, LPARAM) {
  if (uMsg != WM_COMMAND) return 0;
  switch (LOWORD(wParam)) {
    case IDM_EXIT:
      ConfirmExit();
      break;
    case IDM_BACK_TO_TITLE:
      ConfirmBackToTitle();
      break;
    case IDM_WINDOW:
      ChangeScreenMode(0);
      break;
    case IDM_FULLSCREEN8:
      ChangeScreenMode(8);
      break;
    case IDM_FULLSCREEN16:
      ChangeScreenMode(16);
      break;
    case IDM_FULLSCREEN24:
      ChangeScreenMode(24);
      break;
    case IDM_FULLSCREEN32:
      ChangeScreenMode(32);
      break;
    case IDM_VERSION:
      // The version dialog keeps no state, so it runs modally with no parameter.
      DialogBoxParamA(GetStartupInstance(), MAKEINTRESOURCEA(IDD_VERSION), GetAppHWnd(), VersionDlgProc, 0);
      break;
    case IDM_SOUND_SETTING:
      SoundSetting();
      break;
  }
  return 0;
}

void CMyWindowHook::ConfirmExit() {
  const int answer = MessageBoxA(GetAppHWnd(), SJ("本当に終了しますか？"), SJ("終了確認"),
                                 MB_YESNO | MB_DEFBUTTON2 | MB_TOPMOST);
  // Both No and a closed box end here; the stop is only requested from the app, not carried out in
  // this call.
  if (answer != IDYES || s_lpAppMain == nullptr) return;
  if (CApplication* app = s_lpAppMain->GetApp()) app->RequestStop();
}

void CMyWindowHook::ConfirmBackToTitle() {
  const int answer = MessageBoxA(GetAppHWnd(), SJ("タイトル画面に戻りますか？"), SJ("終了確認"),
                                 MB_YESNO | MB_DEFBUTTON2 | MB_TOPMOST);
  if (answer == IDYES && s_lpAppMain != nullptr) s_lpAppMain->RequestBackToTitle();
}

void CMyWindowHook::ChangeScreenMode(int bpp) {
  // Between BeginChangeDisplay and EndChangeDisplay the modes are tried in order. For bpp 16,
  // first is 1, so full screen at 16, 24 and 32 is tried and then the window. For bpp 0, only the
  // window is tried.
  CFastDraw* draw = s_lpAppMain != nullptr ? s_lpAppMain->GetFastDraw() : nullptr;
  if (draw == nullptr) return;
  static const int kDepths[] = {8, 16, 24, 32};
  int first = 0;  // index into kDepths of the first full-screen attempt; 4 none
  switch (bpp) {
    case 0: first = 4; break;
    case 16: first = 1; break;
    case 24: first = 2; break;
    case 32: first = 3; break;
    default: first = 0; break;  // 8 and any depth the menu does not know
  }
  draw->BeginChangeDisplay();
  for (int i = first; i < 4; ++i) draw->TestDisplayMode(kScreenWidth, kScreenHeight, true, kDepths[i]);
  draw->TestDisplayMode(kScreenWidth, kScreenHeight, false, 0);
  draw->EndChangeDisplay();
  // The menu mark comes from the mode actually reached, not from the one asked for.
  ShowScreenMode();
}

void CMyWindowHook::ShowScreenMode() {
  CFastDraw* draw = s_lpAppMain != nullptr ? s_lpAppMain->GetFastDraw() : nullptr;
  if (draw == nullptr) return;
  // In a window m_nScreenBpp is 0 whatever depth the desktop has, which matches the window item. A
  // full-screen depth with no item leaves every item unchecked.
  m_nScreenBpp = draw->IsFullScreen() ? draw->GetBpp() : 0;
  CheckScreenMenu(m_nScreenBpp);
}

void CMyWindowHook::CheckScreenMenu(int bpp) {
  HMENU menu = GetMenu(GetAppHWnd());
  if (menu == nullptr) return;
  for (const ScreenItem& item : kScreenItems)
    CheckMenuItem(menu, item.id, MF_BYCOMMAND | (item.bpp == bpp ? MF_CHECKED : MF_UNCHECKED));
}

void CMyWindowHook::FillDriveList(HWND hDlg) {
  // The auto entry takes index 0 and A to Z follow as 1 to 26, so a combo index is stored directly
  // as m_nCDDADrive.
  SendDlgItemMessageA(hDlg, IDC_CDDA_DRIVE, CB_ADDSTRING, 0, (LPARAM)SJ("<自動設定>"));
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char root[] = {letter, ':', '\\', 0};
    const char name[] = {letter, 0};
    char volume[64] = "";
    char text[128];
    switch (GetDriveTypeA(root)) {
      case DRIVE_REMOVABLE:
        std::snprintf(text, sizeof(text), "%s:DISK", name);
        break;
      case DRIVE_FIXED:
        // When the volume information cannot be read, the name is left empty and the entry reads
        // like "C:HD ".
        if (!GetVolumeInformationA(root, volume, sizeof(volume), nullptr, nullptr, nullptr, nullptr, 0))
          volume[0] = 0;
        std::snprintf(text, sizeof(text), "%s:HD %s", name, volume);
        break;
      case DRIVE_REMOTE:
        std::snprintf(text, sizeof(text), SJ("%s:リモート"), name);
        break;
      case DRIVE_CDROM:
        std::snprintf(text, sizeof(text), "%s:CD-ROM", name);
        break;
      case DRIVE_RAMDISK:
        std::snprintf(text, sizeof(text), "%s:RAM", name);
        break;
      default:
        std::snprintf(text, sizeof(text), "%s:", name);
        break;
    }
    SendDlgItemMessageA(hDlg, IDC_CDDA_DRIVE, CB_ADDSTRING, 0, (LPARAM)text);
  }
}

INT_PTR CMyWindowHook::VersionDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) {
  switch (uMsg) {
    case WM_INITDIALOG:
      SetDlgItemTextA(hDlg, IDC_VERSION_TEXT, "1.01");
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
      }
      break;
  }
  return FALSE;
}

INT_PTR CMyWindowHook::SoundDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) {
  // The proc ignores DialogBoxParamA's lParam and reads the state SoundSetting parked; with none
  // parked it answers FALSE to everything.
  SoundDialogState* state = g_lpSoundDialog;
  if (state == nullptr) return FALSE;
  CGameSetting* setting = state->setting;
  switch (uMsg) {
    case WM_INITDIALOG: {
      FillDriveList(hDlg);
      // Clamped so that a stored drive outside 0..26 still selects an entry: 30 selects 26, drive
      // Z.
      SendDlgItemMessageA(hDlg, IDC_CDDA_DRIVE, CB_SETCURSEL, (WPARAM)std::clamp(setting->m_nCDDADrive, 0, kDriveEntries - 1), 0);
      CheckDlgButton(hDlg, IDC_USE_VOICE, state->work.bVoice ? BST_CHECKED : BST_UNCHECKED);
      SetUpBar(hDlg, IDC_VOICE_VOLUME, state->work.nVoiceVolume);
      CheckDlgButton(hDlg, IDC_USE_SE, state->work.bSE ? BST_CHECKED : BST_UNCHECKED);
      // The SE and BGM bars start from the settings' volumes; the voice bar and the three boxes
      // start from the audio manager's values held in work.
      SetUpBar(hDlg, IDC_SE_VOLUME, setting->m_nSEVolume);
      CheckDlgButton(hDlg, IDC_USE_BGM, state->work.nBGMMode != CAudioManager::BGM_OFF ? BST_CHECKED : BST_UNCHECKED);
      SetUpBar(hDlg, IDC_BGM_VOLUME, setting->m_nBGMVolume);
      return TRUE;
    }
    // Any vertical scroll, from whichever bar, applies the BGM bar's volume to playback in
    // centibels; the stored BGM volume changes only after OK.
    case WM_VSCROLL:
      // The user hears the music at the bar's volume while moving it.
      state->audio->SetBGMVolume(CAudioManager::VolumeToCentiBel(BarVolume(hDlg, IDC_BGM_VOLUME)));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          // With no selection, CB_ERR keeps the old drive; the drive goes straight into the
          // settings, while the other values wait in work.
          const LRESULT drive = SendDlgItemMessageA(hDlg, IDC_CDDA_DRIVE, CB_GETCURSEL, 0, 0);
          if (drive != CB_ERR) setting->m_nCDDADrive = (int)drive;
          CMyWindowHook::SoundValues& v = state->work;
          v.bVoice = IsDlgButtonChecked(hDlg, IDC_USE_VOICE) == BST_CHECKED;
          v.bSE = IsDlgButtonChecked(hDlg, IDC_USE_SE) == BST_CHECKED;
          // A checked box keeps CD music as it was; only an unchecked one turns the music off.
          if (IsDlgButtonChecked(hDlg, IDC_USE_BGM) == BST_CHECKED)
            v.nBGMMode = state->start.nBGMMode == CAudioManager::BGM_CDDA ? CAudioManager::BGM_CDDA : CAudioManager::BGM_WAVE;
          else
            v.nBGMMode = CAudioManager::BGM_OFF;
          // The bars are read only here, so every bar move before OK counts and none counts after
          // Cancel.
          v.nVoiceVolume = BarVolume(hDlg, IDC_VOICE_VOLUME);
          v.nSEVolume = BarVolume(hDlg, IDC_SE_VOLUME);
          v.nBGMVolume = BarVolume(hDlg, IDC_BGM_VOLUME);
          EndDialog(hDlg, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          // Cancel undoes the live preview by restoring the starting BGM volume. Work still equals
          // start, so SoundSetting finds nothing changed.
          state->audio->SetBGMVolume(CAudioManager::VolumeToCentiBel(state->start.nBGMVolume));
          EndDialog(hDlg, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

void CMyWindowHook::SoundSetting() {
  if (s_lpAppMain == nullptr) return;
  CAudioManager* audio = s_lpAppMain->GetAudioManager();
  CGameSetting* setting = s_lpAppMain->GetSetting();
  if (audio == nullptr || setting == nullptr) return;

  SoundDialogState state;
  // Work begins as a copy of the audio manager's values, so a cancelled dialog hands them back
  // unchanged.
  state.start = {audio->m_bVoice != 0, audio->m_nVoiceVolume, audio->m_bSE != 0,
                 audio->m_nSEVolume,   audio->m_nBGMMode,     audio->m_nBGMVolume};
  state.work = state.start;
  state.audio = audio;
  state.setting = setting;
  // The outer pointer is restored afterwards, so a nested SoundSetting during the modal loop hands
  // the outer state back. The state lives on this stack frame and is unparked before the frame
  // ends.
  SoundDialogState* outer = g_lpSoundDialog;
  g_lpSoundDialog = &state;
  DialogBoxParamA(GetStartupInstance(), MAKEINTRESOURCEA(IDD_SOUND), GetAppHWnd(), SoundDlgProc, 0);
  g_lpSoundDialog = outer;

  const SoundValues& v = state.work;
  const SoundValues& s = state.start;
  audio->m_bVoice = v.bVoice ? 1 : 0;
  // A changed voice volume first releases the voices and sounds and then stores the new volume; an
  // unchanged one leaves loaded sounds alone.
  if (v.nVoiceVolume != s.nVoiceVolume) {
    audio->VoiceRelease();
    audio->SoundRelease();
    audio->m_nVoiceVolume = v.nVoiceVolume;
  }
  audio->m_bSE = v.bSE ? 1 : 0;
  if (v.nSEVolume != s.nSEVolume) {
    audio->SERelease();
    audio->SoundRelease();
    audio->m_nSEVolume = v.nSEVolume;
  }
  // The BGM volume goes to playback at once because the music keeps playing.
  if (v.nBGMVolume != s.nBGMVolume) {
    audio->m_nBGMVolume = v.nBGMVolume;
    audio->SetBGMVolume(CAudioManager::VolumeToCentiBel(v.nBGMVolume));
  }
  // A mode change stops the music, switches the mode and resumes, so BGMResume runs under the new
  // mode.
  if (v.nBGMMode != s.nBGMMode) {
    audio->BGMStop();
    audio->m_nBGMMode = v.nBGMMode;
    audio->BGMResume();
  }
  // The settings take all six work values, changed or not, even after Cancel.
  setting->m_bUseVoice = v.bVoice;
  setting->m_nVoiceVolume = v.nVoiceVolume;
  setting->m_bUseSE = v.bSE;
  setting->m_nSEVolume = v.nSEVolume;
  setting->m_nBGMMode = v.nBGMMode;
  setting->m_nBGMVolume = v.nBGMVolume;
}
