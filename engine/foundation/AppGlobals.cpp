/*
 * Holds the program-wide values: WinMain's start-up parameters, an atomic full-screen flag, and
 * the main application together with the id of the thread that registered it. One mutex guards
 * that last pair, so a reader never gets the pointer from one call and the thread id from another.
 * The window-hook and window-handle helpers look up the calling thread's application in
 * CAppManager and forward to its window, so they act on whichever application owns the calling
 * thread.
 */
#include "engine/foundation/AppGlobals.h"

#include "engine/foundation/CAppManager.h"
#include "engine/foundation/CApplication.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/FilePath.h"
#include "platform/kernel.h"
#include "platform/sjis.h"

#include <atomic>
#include <mutex>

namespace {

HINSTANCE g_hInstance = nullptr;
HINSTANCE g_hPrevInstance = nullptr;
char* g_lpCmdLine = nullptr;
int g_nCmdShow = 0;
// Atomic rather than under g_mainMutex, so the flag can be read from any thread without taking the
// lock.
std::atomic<bool> g_bFullScreen{false};

std::mutex g_mainMutex;
CApplication* g_pMainApp = nullptr;
DWORD g_dwMainAppThread = 0;

}  // namespace

void SetStartupParameters(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* lpCmdLine,
                          int nCmdShow) {
  g_hInstance = hInstance;
  g_hPrevInstance = hPrevInstance;
  g_lpCmdLine = lpCmdLine;
  g_nCmdShow = nCmdShow;
  RefreshCurrentDir();
}

HINSTANCE GetStartupInstance() { return g_hInstance; }

void AddWindowHook(CWindowHook* hook) {
  CApplication* app = CAppManager::GetApp();
  if (!app) {
    ErrorLog.Out(SJ("AddWindowHookするアプリケーションが無い"));
    return;
  }
  app->GetWindow()->GetHookList()->Add(hook);
}

void RemoveWindowHook(CWindowHook* hook) {
  CApplication* app = CAppManager::GetApp();
  if (!app) {
    ErrorLog.Out(SJ("RemoveWindowHookするアプリケーションが無い"));
    return;
  }
  app->GetWindow()->GetHookList()->Remove(hook);
}

HWND GetAppHWnd() {
  CApplication* app = CAppManager::GetApp();
  return app ? app->GetHWnd() : nullptr;
}

bool IsFullScreen() { return g_bFullScreen; }
void SetFullScreenFlag(bool fullScreen) { g_bFullScreen = fullScreen; }

CApplication* GetMainApplication() {
  std::lock_guard<std::mutex> lock(g_mainMutex);
  return g_pMainApp;
}

// Set by CApplication::Run (the first caller becomes the main application) and cleared
// when that object goes.
void SetMainApplication(CApplication* app, bool onlyIfNone) {
  std::lock_guard<std::mutex> lock(g_mainMutex);
  // With onlyIfNone the first registered application is kept; a later caller changes nothing.
  if (onlyIfNone && g_pMainApp) return;
  g_pMainApp = app;
  // A null app also clears the thread id, so IsMainApplicationThread falls back to accepting every
  // thread.
  g_dwMainAppThread = app ? GetCurrentThreadId() : 0;
}

// The idle callbacks run only here, so that their list is never walked by two threads.
bool IsMainApplicationThread() {
  std::lock_guard<std::mutex> lock(g_mainMutex);
  // While no main application exists, every thread counts as the main thread.
  return !g_pMainApp || g_dwMainAppThread == GetCurrentThreadId();
}
