/*
 * Allocates one block of pairs plus a table of row pointers into it, which GetRows and At index.
 */
#include "engine/draw/CWaveMap.h"

#include <algorithm>

CWaveMap::CWaveMap(int width, int height)
    : m_nWidth(std::max(width, 0)), m_nHeight(std::max(height, 0)) {
  m_Pairs.assign(size_t(m_nWidth) * size_t(m_nHeight), POINT{0, 0});
  m_Rows.resize(size_t(m_nHeight));
  // Row y starts y * width pairs in, e.g. width 4 puts row 2 at pair 8.
  for (int y = 0; y < m_nHeight; ++y) m_Rows[size_t(y)] = m_Pairs.data() + size_t(y) * size_t(m_nWidth);
}
