#pragma once

#include "game/objects/CObjectBanner.h"

// The banner that opens a testimony: the halves pass each other and leave at the far sides.
class CObjectTestimonyStart : public CObjectBanner {
 public:
  void OnInit() override;

 protected:
  void LeaveStep() override {
    m_nLeftX += kStep;
    m_nRightX -= kStep;
  }
};
