// One motion of a sprite character: its frames in the order they are shown.
#pragma once

#include "engine/sprite/SpriteFrame.h"

#include <vector>

class CSpriteMotion {
 public:
  CSpriteMotion() = default;
  virtual ~CSpriteMotion() = default;

  // Frame i, or null when i is not a frame of the motion.
  SpriteFrame* GetFrame(int i);
  int GetFrameCount() const { return (int)m_vFrame.size(); }
  void AddFrame(const SpriteFrame& frame) { m_vFrame.push_back(frame); }

  // Motions live in arrays (a sprite character's motion table); the first motion of a table
  // knows how many the table holds, so that a motion number can be checked against it.
  // 0 means the count is not known (a table made by hand) and numbers are taken on trust.
  static void MarkTable(CSpriteMotion* table, int count);
  static int GetTableSize(const CSpriteMotion* table) { return table ? table->m_nTableSize : 0; }

  std::vector<SpriteFrame> m_vFrame;

 private:
  int m_nTableSize = 0;
};
