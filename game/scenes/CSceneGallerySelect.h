// Scene 9: chooses one of the six gallery pages.
#pragma once

#include "engine/foundation/CRingPtr.h"
#include "game/scenes/CScene.h"
#include "engine/sprite/CGameSpriteAnimation.h"

class CSceneGallerySelect : public CScene {
 public:
  static constexpr int kPages = 6;

  CSceneGallerySelect();
  int OnDraw(CAbstractPlane* plane) override;
  int OnMove(CAbstractPlane* plane) override;
  void OnInit() override;

 private:
  void Select(int i, bool movePointer);

  CRingPtr<CAbstractPlane> m_lpPlane;
  // Two frames per page: 2i is drawn while page i is chosen, and 2i + 1 otherwise.
  CGameSpriteAnimation m_Face[2 * kPages];
  // Top-left of the first cell.
  int m_nGridX;
  int m_nGridY;
  // Hit-test size of a cell, smaller than the step between cells.
  int m_nCellW;
  int m_nCellH;
  int m_nStepX;
  int m_nStepY;
};

extern int s_nGallerySelect;
