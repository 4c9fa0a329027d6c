#pragma once

#include "engine/sprite/CGameSpriteAnimation.h"
#include "engine/text/CTextFastPlane.h"
#include "game/objects/CObjectWindow.h"
#include "game/objects/IObjectSelect.h"

// The window of up to three choices, one frame each, 64 pixels apart. Started, it shows
// 20 frames later; a click on a choice reports its number to the interpreter and hides it.
class CObjectSelect : public CObjectWindow, public IObjectSelect {
 public:
  static constexpr int kChoices = 3;
  static constexpr int kRowPitch = 64;
  static constexpr int kShowDelay = 20;

  void OnInit() override;
  void OnMove() override;
  void OnDraw() override;

  void SetVisible(bool bVisible) override { CSpriteDrawable::SetVisible(bVisible); }
  bool IsVisible() override { return CSpriteDrawable::IsVisible(); }
  void Start() override;
  void Hide() override;
  bool IsShown() override { return m_bShown; }
  // Index 0 to 2; other indices are ignored. The first item of a menu (the window not
  // shown) empties every row, so that no choice of an earlier menu is offered again.
  void AddSelectItem(int nIndex, std::string text) override;

  // The frame of choice i (its 400 x 45 text box when the frame picture is missing).
  RECT GetChoiceRect(int i);

  CGameSpriteAnimation m_FrameAnim;
  CTextFastPlane m_TextPlane[kChoices];
  int m_nShowDelay = 0;
  int m_nHideDelay = 0;
  bool m_bShown = false;
  int m_nHover = -1;
  // The rows this menu gave a text: only those take a click.
  bool m_bRowSet[kChoices] = {};
};
