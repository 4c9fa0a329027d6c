#pragma once

#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectWindow.h"

// What the testimony and interrogation banners share: two halves fly in from the sides and
// meet on frame 16, the middle plate shows on frames 17 to 40, and from frame 41 to 56 the
// halves leave as each banner's LeaveStep says.
class CObjectBanner : public CObjectWindow {
 public:
  static constexpr int kStep = 40;

  void OnStart() override;
  void OnMove() override;
  void OnDraw() override;

  CGameSpriteAnimation m_LeftAnim;
  CGameSpriteAnimation m_RightAnim;
  CGameSpriteAnimation m_CenterAnim;
  int m_nLeftX = 0;
  int m_nRightX = 0;
  int m_nLeftY = 0;
  int m_nRightY = 0;

 protected:
  // Sprite set 2's motions of the two halves and the middle plate; lpMissing is logged when
  // the set is missing.
  void InitBanner(int left, int right, int center, const char* lpMissing);
  // One frame of the halves' leave.
  virtual void LeaveStep() = 0;
};
