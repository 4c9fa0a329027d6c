// Scene 2: the title menu. Item 0 starts the game, items 1 and 2 only answer with a sound,
// item 3 ends the game after two seconds' worth of frames. The selected item pulses.
#pragma once

#include "engine/foundation/CElapsedTimer.h"
#include "engine/foundation/CRingPtr.h"
#include "engine/foundation/CStepCounter.h"
#include "game/scenes/CScene.h"
#include "engine/sprite/CGameSpriteAnimation.h"

class CSceneTitle : public CScene {
 public:
  static constexpr int kItems = 4;

  CSceneTitle();
  int OnDraw(CAbstractPlane* plane) override;
  int OnMove(CAbstractPlane* plane) override;
  void OnInit() override;

  int GetLeaveCount() const { return m_nLeaveCount; }
  int GetPulse() const { return m_Pulse.Get(); }

 private:
  void MovePointerToSelection();

  CRingPtr<CAbstractPlane> m_lpPlane;
  CGameSpriteAnimation m_Item[kItems];
  CStepCounter m_Pulse;
  CElapsedTimer m_IdleTimer;
  int m_nLeaveCount;
};

// Kept from one visit of the title to the next.
extern const POINT s_TitleItemPos[CSceneTitle::kItems];
extern SIZE s_TitleItemSize[CSceneTitle::kItems];
extern int s_nTitleSelect;
