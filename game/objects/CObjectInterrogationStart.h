#pragma once

#include "game/objects/CObjectBanner.h"

// The banner that opens an interrogation: the left half leaves upward, the right half downward.
class CObjectInterrogationStart : public CObjectBanner {
 public:
  void OnInit() override;

 protected:
  void LeaveStep() override {
    m_nLeftY -= kStep;
    m_nRightY += kStep;
  }
};
