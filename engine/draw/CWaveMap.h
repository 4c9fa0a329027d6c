// The per-pixel offset map of the 32-bit plane's wave blit: one row of (dx, dy) pairs per row
// of the source rectangle, one pair per column. The caller builds and owns it.
#pragma once

#include "platform/win32types.h"

#include <vector>

class CWaveMap {
 public:
  // A width x height map of (0, 0) pairs; sizes below 0 count as 0.
  CWaveMap(int width, int height);

  POINT* const* GetRows() { return m_Rows.data(); }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  POINT& At(int x, int y) { return m_Rows[size_t(y)][x]; }

 private:
  int m_nWidth, m_nHeight;
  std::vector<POINT> m_Pairs;
  std::vector<POINT*> m_Rows;
};
