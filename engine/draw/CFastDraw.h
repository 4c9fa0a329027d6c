// The screen: the DirectDraw object, the display mode (full screen at a depth, or a window),
// the primary plane, the back plane the game draws into each frame and, on 8-bit screens, a
// work plane. Once per frame it runs its draw layers, applies the brightness and presents the
// back plane. One per application thread, registered in CAppManager and as a window hook.
#pragma once

#include "engine/draw/CDirectDrawBaseM.h"
#include "engine/draw/CDirtyRectList.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/CLayerList.h"
#include "engine/draw/CWindowClipper.h"
#include "engine/foundation/CWindowHook.h"
#include "platform/win32types.h"

class CFastDraw : public CWindowHook {
 public:
  CFastDraw();
  LRESULT HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  // One frame's present: the layers (when bDrawLayers), the brightness, then the back plane
  // (or the rectangle of it) to the screen.
  virtual void OnDraw(const RECT* lpRect = nullptr, bool bDrawLayers = true);
  // Presents each rectangle of the list: no layers, no brightness.
  virtual void OnDrawRects(CDirtyRectList* lpList, bool bUnused = false);
  virtual ~CFastDraw();
  CFastDraw(const CFastDraw&) = delete;
  CFastDraw& operator=(const CFastDraw&) = delete;

  // 0. Width or height 0 keeps the stored one; bpp 0 means 16. A full screen that cannot be
  // set falls back to a window.
  int SetDisplay(bool bFullScreen, int nWidth = 0, int nHeight = 0, int nBpp = 0);
  // 0 success, 1 no DirectDraw object, 2 no mode could be set.
  int ChangeDisplay(bool bFullScreen);
  // A display change in three steps: the first test that succeeds wins, later ones do nothing.
  void BeginChangeDisplay();
  void TestDisplayMode(int nWidth, int nHeight, bool bFullScreen, int nBpp);
  // 0, or 1 when no test succeeded or there is no DirectDraw object.
  int EndChangeDisplay();

  bool IsFullScreen() const { return m_bFullScreen != 0; }
  void GetSize(int* pWidth, int* pHeight) const;
  int GetBpp() const { return m_nBpp; }
  // 256 is normal, lower is darker; clamped to 0..256.
  void SetBrightness(int nBrightness);
  int GetBrightness() const { return m_nBrightness; }
  // The menu-bar height when the window has a menu, else 0.
  int GetMenuHeight();
  // When the primary is lost: the display change again in the current mode; else 0.
  int RestoreIfLost();

  CFastPlane* GetSecondary() { return &m_BackPlane; }
  CFastPlane* GetPrimary() { return &m_Primary; }
  CFastPlane* GetWorkPlane() { return &m_WorkPlane; }
  CDirectDrawBaseM* GetDirectDraw() { return &m_DirectDraw; }
  CLayerList* GetPlaneLayerList() { return &m_PlaneLayers; }
  CLayerList* GetDCLayerList() { return &m_DCLayers; }
  bool IsChangePending() const { return m_bChangePending != 0; }
  bool IsModeChanged() const { return m_bModeChanged != 0; }
  bool IsRestorePending() const { return m_bRestorePending != 0; }
  bool IsMenuShown() const { return m_bMenuShown != 0; }

 protected:
  void ApplyBrightness();
  void UpdateMenuBar();
  void Present(const RECT* lpRect);
  // Screen rectangles of the program's own windows that lie over the screen, for the
  // full-screen repaint.
  void CollectOverlappingWindows(std::vector<RECT>* rects);
  HWND GetOwnerWindow(HWND hWnd);

 private:
  void RegisterScreen(int nWidth, int nHeight);
  // Pumps the application's messages once for a pending restore; true when the application
  // goes on and the restore was done.
  bool HandleRestorePending();

  CDirectDrawBaseM m_DirectDraw;
  BYTE m_bFullScreen;
  int m_nWidth;
  int m_nHeight;
  int m_nBpp;
  BYTE m_bChangePending;
  BYTE m_bModeChanged;
  CFastPlane m_Primary;
  CFastPlane m_WorkPlane;
  CFastPlane m_BackPlane;
  CWindowClipper m_Clipper;
  int m_nBrightness;
  HWND m_hWnd;
  int m_nMenuHeight;
  CLayerList m_PlaneLayers;
  CLayerList m_DCLayers;
  BYTE m_bRestorePending;
  CDirtyRectList m_DirtyRects;
  BYTE m_bMenuShown;
  // Pumping messages for a restore may bring a WM_PAINT back here.
  int m_nRestoreDepth;
};
