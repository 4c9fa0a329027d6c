// Scene 4: the option screen. Eight rows (level, switches, time mode, frame-rate mode, BGM
// mode, BGM and sound-effect volumes, leave); the choices go into the settings record and
// the scene returns to its caller.
#pragma once

#include "engine/foundation/CRingPtr.h"
#include "game/scenes/CScene.h"
#include "engine/sprite/CGameSpriteAnimation.h"

class CSceneOption : public CScene {
 public:
  static constexpr int kRows = 8;
  static constexpr int kParts = 18;

  CSceneOption();
  int OnDraw(CAbstractPlane* plane) override;
  int OnMove(CAbstractPlane* plane) override;
  void OnInit() override;

  int GetRow() const { return m_nRow; }
  int GetSwitch() const { return m_nSwitch; }
  int GetBGMMode() const { return m_nBGMMode; }

 private:
  void MoveLeftRight(int d);
  void MoveUpDown(int d);
  void Leave(CAbstractPlane* plane);

  CRingPtr<CAbstractPlane> m_lpPlane;
  CGameSpriteAnimation m_Cursor;
  CGameSpriteAnimation m_Mark;
  CGameSpriteAnimation m_Part[kParts];
  int m_nRow;
  int m_nSwitch;
  int m_nBGMModeAtStart;
  int m_nBGMMode;
  int m_nBGMVolumeAtStart;
  int m_nSEVolumeAtStart;
};
