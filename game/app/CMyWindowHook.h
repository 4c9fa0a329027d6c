#pragma once

#include "engine/foundation/CWindowHook.h"
#include "platform/win32types.h"

class CAppMain;

// The game's listener of the window menu: quit, back to the title, screen mode, the sound
// settings dialog and the version dialog. It runs inside the message pump of the main thread;
// the dialogs and questions hold the game loop while they are open.
class CMyWindowHook : public CWindowHook {
 public:
  explicit CMyWindowHook(CAppMain* lpAppMain);
  // Handles WM_COMMAND and always answers 0, so the other hooks see the message too.
  LRESULT HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  virtual ~CMyWindowHook();

  // Full screen from bpp upward (0 a window), else a window; then the menu's check marks.
  void ChangeScreenMode(int bpp);
  // Checks the screen-mode item of the depth (0 the window) and clears the others.
  void CheckScreenMenu(int bpp);
  // Takes the mode the screen is in now and checks its item.
  void ShowScreenMode();
  // "<自動設定>" then one entry for each drive letter A to Z.
  static void FillDriveList(HWND hDlg);
  static INT_PTR VersionDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  static INT_PTR SoundDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

  int GetScreenBpp() const { return m_nScreenBpp; }

  // What the sound dialog works on.
  struct SoundValues {
    bool bVoice;
    int nVoiceVolume;
    bool bSE;
    int nSEVolume;
    int nBGMMode;
    int nBGMVolume;
  };

 private:
  void ConfirmExit();
  void ConfirmBackToTitle();
  void SoundSetting();

  int m_nScreenBpp;
  int m_nReserved[2];
  static CAppMain* s_lpAppMain;
};
