// The lock order of every two-plane effect: this plane, then the source; unlocked in reverse
// order on every path.
#pragma once

#include "engine/draw/CFastPlane.h"

class TwoPlaneLock {
 public:
  TwoPlaneLock(CFastPlane* dst, CFastPlane* src) : m_dst(dst), m_src(src) {
    if (m_dst->Lock() != 0) return;
    // A missing source is a failure like a lock that fails.
    if (!m_src || m_src->Lock() != 0) {
      m_dst->Unlock();
      return;
    }
    m_locked = true;
  }
  ~TwoPlaneLock() {
    if (!m_locked) return;
    m_src->Unlock();
    m_dst->Unlock();
  }
  TwoPlaneLock(const TwoPlaneLock&) = delete;
  TwoPlaneLock& operator=(const TwoPlaneLock&) = delete;

  bool Locked() const { return m_locked; }

 private:
  CFastPlane* m_dst;
  CFastPlane* m_src;
  bool m_locked = false;
};
