/*
 * Keeps one window's hooks and runs them for each message under one critical section. While a walk
 * is active, Remove nulls entries instead of erasing them. The outermost CallHooks erases those
 * entries when it finishes, so indices never shift under a running loop.
 */
#include "engine/foundation/CWindowHookList.h"

#include "engine/foundation/CWindowHook.h"

#include <algorithm>

CWindowHookList::CWindowHookList() : m_nWalkDepth(0), m_bHoles(false) {}

CWindowHookList::~CWindowHookList() = default;

void CWindowHookList::Add(CWindowHook* hook) {
  CCriticalSection::Lock lock(m_cs);
  m_hooks.push_back(hook);
}

void CWindowHookList::Remove(CWindowHook* hook) {
  CCriticalSection::Lock lock(m_cs);
  if (m_nWalkDepth > 0) {
    // A walk is running in this thread: leave holes, closed when the walk ends.
    for (auto& h : m_hooks)
      if (h == hook) {
        h = nullptr;
        m_bHoles = true;
      }
    return;
  }
  // Every copy of the hook is removed, not only the first.
  m_hooks.erase(std::remove(m_hooks.begin(), m_hooks.end(), hook), m_hooks.end());
}

bool CWindowHookList::Contains(CWindowHook* hook) {
  CCriticalSection::Lock lock(m_cs);
  return hook && std::find(m_hooks.begin(), m_hooks.end(), hook) != m_hooks.end();
}

LRESULT CWindowHookList::CallHooks(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                   WNDPROC prevProc) {
  {
    CCriticalSection::Lock lock(m_cs);
    ++m_nWalkDepth;
    LRESULT result = 0;
    // By index: hooks may be added (appended) while the chain runs.
    for (size_t i = 0; i < m_hooks.size(); ++i) {
      CWindowHook* h = m_hooks[i];
      // A null entry is a hook removed during this walk and is never called.
      if (!h) continue;
      result = h->HookProc(hWnd, uMsg, wParam, lParam);
      if (result) break;
    }
    // Only the outermost walk compacts. A nested walk, from a hook that sends a message to the
    // same window, must leave the outer loop's indices intact.
    if (--m_nWalkDepth == 0 && m_bHoles) {
      m_hooks.erase(std::remove(m_hooks.begin(), m_hooks.end(), nullptr), m_hooks.end());
      m_bHoles = false;
    }
    if (result) return result;
  }
  // The fallback procedure runs after the lock is released.
  if (prevProc) return CallWindowProcA(prevProc, hWnd, uMsg, wParam, lParam);
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
