/*
 * Keeps the application table as a process-wide singleton: entries keyed by their owning thread
 * id, a count of live CApplication objects kept apart from the entries, and one critical section
 * taken by every call. Mine finds the caller's entry by thread id, so the Set, Add and Get calls
 * act only on the calling thread's application. CApplication adds itself once its window exists
 * and removes itself when its body ends.
 */
#include "engine/foundation/CAppManager.h"

#include "engine/foundation/CApplication.h"
#include "engine/foundation/CCriticalSection.h"
#include "engine/foundation/CDebugOut.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

namespace {

struct Table {
  std::vector<std::unique_ptr<CAppManagerEntry>> entries;
  // Counts constructed, not yet destroyed CApplication objects, including ones never added as
  // entries; CloseAll waits on this number.
  long count = 0;
  CCriticalSection cs;
};

Table& T() {
  static Table* t = new Table;  // outlives every static object that might still ask
  return *t;
}

// Called only with the lock held; returns the first entry whose thread id matches the caller's.
CAppManagerEntry* Mine() {
  const DWORD id = GetCurrentThreadId();
  for (auto& e : T().entries)
    if (e->dwThreadId == id) return e.get();
  return nullptr;
}

}  // namespace

void CAppManager::IncApplicationCount() {
  CCriticalSection::Lock lock(T().cs);
  ++T().count;
}

void CAppManager::DecApplicationCount() {
  CCriticalSection::Lock lock(T().cs);
  --T().count;
}

int CAppManager::GetApplicationCount() {
  CCriticalSection::Lock lock(T().cs);
  return (int)T().count;
}

void CAppManager::Add(CApplication* pApp) {
  CCriticalSection::Lock lock(T().cs);
  // An application already in the table keeps its one entry: a free one (thread id 0) is claimed
  // by the caller, an owned one is only logged.
  for (auto& e : T().entries) {
    if (e->pApp != pApp) continue;
    if (e->dwThreadId)
      ErrorLog.Out(SJ("CAppManager::Addするのに空きが無い"));
    else
      e->dwThreadId = GetCurrentThreadId();
    return;
  }
  auto e = std::make_unique<CAppManagerEntry>();
  e->pApp = pApp;
  e->dwThreadId = GetCurrentThreadId();
  T().entries.push_back(std::move(e));
}

void CAppManager::Remove(CApplication* pApp) {
  CCriticalSection::Lock lock(T().cs);
  auto& v = T().entries;
  for (size_t i = 0; i < v.size();) {
    if (v[i]->pApp == pApp) {
      if (v[i]->dwThreadId == GetCurrentThreadId()) v[i]->dwThreadId = 0;
      // Every entry for pApp is dropped, whichever thread owns it; i is not advanced after an
      // erase because the next entry has moved into slot i.
      v.erase(v.begin() + (ptrdiff_t)i);
    } else {
      ++i;
    }
  }
}

void CAppManager::SetAppMain(CAppMainBase* pAppMain) {
  CCriticalSection::Lock lock(T().cs);
  if (CAppManagerEntry* e = Mine()) e->pAppMain = pAppMain;
}

void CAppManager::ResetAppMain(CAppMainBase* pAppMain) {
  CCriticalSection::Lock lock(T().cs);
  // Searches all entries, not just the caller's, so a main object destroyed on another thread is
  // still cleared.
  for (auto& e : T().entries)
    if (e->pAppMain == pAppMain) e->pAppMain = nullptr;
}

void CAppManager::AddFastDraw(CFastDraw* pFastDraw) {
  CCriticalSection::Lock lock(T().cs);
  if (CAppManagerEntry* e = Mine())
    e->pFastDraw = pFastDraw;
  else
    ErrorLog.Out(SJ("CAppManager::Addするのに空きが無い"));
}

void CAppManager::RemoveFastDraw(CFastDraw* pFastDraw) {
  CCriticalSection::Lock lock(T().cs);
  CAppManagerEntry* e = Mine();
  // Cleared only when the entry still points to this object, so one registered later is not lost.
  if (e && e->pFastDraw == pFastDraw) e->pFastDraw = nullptr;
}

CApplication* CAppManager::GetApp() {
  CCriticalSection::Lock lock(T().cs);
  CAppManagerEntry* e = Mine();
  return e ? e->pApp : nullptr;
}

CFastDraw* CAppManager::GetFastDraw() {
  CCriticalSection::Lock lock(T().cs);
  CAppManagerEntry* e = Mine();
  return e ? e->pFastDraw : nullptr;
}

void CAppManager::AddPlaneScreen(CPlaneScreen* pPlaneScreen) {
  CCriticalSection::Lock lock(T().cs);
  if (CAppManagerEntry* e = Mine())
    e->pPlaneScreen = pPlaneScreen;
  else
    ErrorLog.Out(SJ("CAppManager::Addするのに空きが無い"));
}

void CAppManager::RemovePlaneScreen(CPlaneScreen* pPlaneScreen) {
  CCriticalSection::Lock lock(T().cs);
  CAppManagerEntry* e = Mine();
  if (e && e->pPlaneScreen == pPlaneScreen) e->pPlaneScreen = nullptr;
}

CPlaneScreen* CAppManager::GetPlaneScreen() {
  CCriticalSection::Lock lock(T().cs);
  CAppManagerEntry* e = Mine();
  return e ? e->pPlaneScreen : nullptr;
}

void* CAppManager::GetDIBScreen() {
  CCriticalSection::Lock lock(T().cs);
  CAppManagerEntry* e = Mine();
  return e ? e->pDIBScreen : nullptr;
}

CAppMainBase* CAppManager::GetAppMain() {
  CCriticalSection::Lock lock(T().cs);
  CAppManagerEntry* e = Mine();
  return e ? e->pAppMain : nullptr;
}

int CAppManager::GetScreenPlaneKind() {
  CCriticalSection::Lock lock(T().cs);
  CAppManagerEntry* e = Mine();
  if (!e) return 0;
  if (e->pPlaneScreen) return 1;
  if (e->pDIBScreen) return 2;
  // Example: an entry holding both a plane screen and a CFastDraw reports 1.
  if (e->pFastDraw) return 3;
  return 0;
}

void CAppManager::CloseAll() {
  {
    CCriticalSection::Lock lock(T().cs);
    // Stop requests are sent under the lock; the waiting below runs outside it, so other threads
    // can take the lock to remove themselves.
    for (auto& e : T().entries) e->pApp->RequestStop();
  }
  for (;;) {
    // Only the caller's own application, plus the debug window when one exists, may remain. The
    // loop polls every 100 ms and has no time limit.
    const int allowed = 1 + (CDebugOut::GetDebugWindow() ? 1 : 0);
    if (GetApplicationCount() <= allowed) break;
    Sleep(100);
  }
  CDebugOut::Release();
}
