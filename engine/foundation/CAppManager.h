#pragma once

#include "platform/win32types.h"

#include <memory>
#include <vector>

class CApplication;
class CAppMainBase;
class CFastDraw;
class CPlaneScreen;

// One registered application and what belongs to its thread.
struct CAppManagerEntry {
  CApplication* pApp = nullptr;
  CPlaneScreen* pPlaneScreen = nullptr;  // plane kind 1; the game never makes one
  CFastDraw* pFastDraw = nullptr;
  void* pDIBScreen = nullptr;    // plane kind 2; nothing registers one
  CAppMainBase* pAppMain = nullptr;
  DWORD dwThreadId = 0;          // 0 = none
};

// The table of applications, one per thread; every engine part finds the application, the
// screen and the main object of its thread here. All static, each call under one lock.
class CAppManager {
 public:
  CAppManager() = delete;

  static void IncApplicationCount();
  static void DecApplicationCount();
  static int GetApplicationCount();

  static void Add(CApplication* pApp);
  static void Remove(CApplication* pApp);
  static void SetAppMain(CAppMainBase* pAppMain);
  static void ResetAppMain(CAppMainBase* pAppMain);
  static void AddFastDraw(CFastDraw* pFastDraw);
  static void RemoveFastDraw(CFastDraw* pFastDraw);
  static void AddPlaneScreen(CPlaneScreen* pPlaneScreen);
  static void RemovePlaneScreen(CPlaneScreen* pPlaneScreen);

  static CApplication* GetApp();
  static CFastDraw* GetFastDraw();
  static CPlaneScreen* GetPlaneScreen();
  static void* GetDIBScreen();
  static CAppMainBase* GetAppMain();
  // 1 plane screen, 2 DIB screen, 3 CFastDraw, 0 none (tested in that order).
  static int GetScreenPlaneKind();

  // Asks every application to stop, waits until only the caller's (and the debug
  // window's) objects are left, then lets the debug window go.
  static void CloseAll();
};
