#pragma once

#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectWindow.h"
#include "game/objects/IObjectSentiment.h"

// The sentiment gauge: a row of up to five units that the scenario takes away on wrong
// answers. It slides down into view and back up, and steps left to make room for the
// thrust button.
class CObjectSentiment : public CObjectWindow, public IObjectSentiment {
 public:
  static constexpr int kMaxCount = 5;

  void OnInit() override;
  void OnMove() override;
  void OnDraw() override;

  void SetVisible(bool bVisible) override { CSpriteDrawable::SetVisible(bVisible); }
  bool IsVisible() override { return CSpriteDrawable::IsVisible(); }
  void Show() override;
  void Hide() override;
  void MarkIn() override;
  void MarkOut() override;
  bool IsShown() override { return m_bShown; }
  void Inc() override;
  void Dec() override;
  int GetCount() override { return m_nCount; }

  CGameSpriteAnimation m_UnitAnim;
  int m_nSlideIn = 0;
  int m_nSlideOut = 0;
  int m_nMarkIn = 0;
  int m_nMarkOut = 0;
  bool m_bShown = false;
  int m_nCount = kMaxCount;
};
