#pragma once

#include "engine/draw/effects/shape/DrawTarget.h"

// Makes a plane the draw target until the guard goes, then puts the old one back.
class ScopedDrawTarget {
 public:
  explicit ScopedDrawTarget(CFastPlane* target) : m_saved(g_lpDrawTarget) { g_lpDrawTarget = target; }
  ~ScopedDrawTarget() { g_lpDrawTarget = m_saved; }
  ScopedDrawTarget(const ScopedDrawTarget&) = delete;
  ScopedDrawTarget& operator=(const ScopedDrawTarget&) = delete;

 private:
  CFastPlane* m_saved;
};
