#include "engine/foundation/CIdleCallback.h"

#include <algorithm>
#include <mutex>
#include <vector>

bool IsMainApplicationThread();

namespace {

// Start and Stop may come from any thread; the walk runs in the main application's thread.
// A callback deleted during the walk leaves a hole that the walk closes when it ends.
struct IdleList {
  std::recursive_mutex m;
  std::vector<CIdleCallback*> v;
  int walking = 0;
};

IdleList& L() {
  static IdleList* l = new IdleList;
  return *l;
}

}  // namespace

CIdleCallback::CIdleCallback() : m_bStopped(true) {}

CIdleCallback::~CIdleCallback() {
  std::lock_guard<std::recursive_mutex> lock(L().m);
  m_bStopped = true;
  auto it = std::find(L().v.begin(), L().v.end(), this);
  if (it == L().v.end()) return;
  if (L().walking)
    *it = nullptr;
  else
    L().v.erase(it);
}

void CIdleCallback::OnIdle() {}

int CIdleCallback::Start() {
  std::lock_guard<std::recursive_mutex> lock(L().m);
  if (std::find(L().v.begin(), L().v.end(), this) == L().v.end()) L().v.push_back(this);
  m_bStopped = false;
  return 0;
}

int CIdleCallback::Stop() {
  std::lock_guard<std::recursive_mutex> lock(L().m);
  m_bStopped = true;
  return 0;
}

bool CIdleCallback::IsActive() const { return !m_bStopped; }

void RunIdleCallbacks() {
  if (!IsMainApplicationThread()) return;
  std::lock_guard<std::recursive_mutex> lock(L().m);
  auto& v = L().v;
  ++L().walking;
  for (size_t i = 0; i < v.size(); ++i) {
    CIdleCallback* p = v[i];
    if (!p) continue;
    if (!p->IsActive()) {
      v[i] = nullptr;
      continue;
    }
    p->OnIdle();
  }
  if (--L().walking == 0) v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
}
