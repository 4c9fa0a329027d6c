/*
 * Bounds-checked frame lookup, and the table-size mark kept on a motion table's first motion.
 */
#include "engine/sprite/CSpriteMotion.h"

SpriteFrame* CSpriteMotion::GetFrame(int i) {
  if (i < 0 || i >= (int)m_vFrame.size()) return nullptr;
  return &m_vFrame[(size_t)i];
}

void CSpriteMotion::MarkTable(CSpriteMotion* table, int count) {
  // A negative count is stored as 0.
  if (table) table->m_nTableSize = count > 0 ? count : 0;
}
