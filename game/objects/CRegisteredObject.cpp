#include "game/objects/CRegisteredObject.h"

#include <cstdint>
#include <map>

namespace {

// Keyed by the address as an integer: a successor can still be looked up from the
// address of an object that was just deleted.
using ObjectSet = std::map<std::uintptr_t, CRegisteredObject*>;

ObjectSet& Objects() {
  static ObjectSet set;
  return set;
}

std::uintptr_t Key(const CRegisteredObject* p) { return reinterpret_cast<std::uintptr_t>(p); }

}  // namespace

CRegisteredObject::CRegisteredObject() { Objects()[Key(this)] = this; }

CRegisteredObject::~CRegisteredObject() { Objects().erase(Key(this)); }

void CRegisteredObject::GetPos(int* x, int* y) const {
  if (x) *x = m_nX;
  if (y) *y = m_nY;
}

CRegisteredObject* CRegisteredObject::First() {
  ObjectSet& set = Objects();
  return set.empty() ? nullptr : set.begin()->second;
}

CRegisteredObject* CRegisteredObject::Next(const CRegisteredObject* lpCurrent) {
  ObjectSet& set = Objects();
  auto it = set.upper_bound(Key(lpCurrent));
  return it == set.end() ? nullptr : it->second;
}

int CRegisteredObject::GetObjectCount() { return (int)Objects().size(); }

void CRegisteredObject::ExecuteAll() {
  for (CRegisteredObject* p = First(); p; p = Next(p)) {
    if (p->m_bAlive) p->Execute();
  }
}

void CRegisteredObject::KillAll(int nBound) {
  for (CRegisteredObject* p = First(); p; p = Next(p)) {
    if (p->GetPriority() <= nBound) p->Kill();
  }
}

void CRegisteredObject::DeleteDead() {
  ObjectSet& set = Objects();
  auto it = set.begin();
  while (it != set.end()) {
    CRegisteredObject* p = it->second;
    const std::uintptr_t key = it->first;
    if (p->m_bAlive) {
      ++it;
      continue;
    }
    delete p;
    // A destructor may release further objects; find the successor afresh.
    it = set.upper_bound(key);
  }
}
