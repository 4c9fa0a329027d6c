#pragma once

#include "engine/text/CGUIButton.h"

class CScenarioDraw;

// The message window's backlog button: a click pages the backlog one page older; on while
// browsing, faded while there is no older page.
class CMessageBackLogButton : public CGUIButton {
 public:
  // The owner made the button and outlives it.
  explicit CMessageBackLogButton(CScenarioDraw* owner) : m_lpOwner(owner) {}
  ~CMessageBackLogButton() override = default;
  void OnClick() override;
  CFastPlane* GetPlane(bool pressed) override;
  // With no older page to show the button is drawn faded and never pressed: a click there
  // does nothing.
  int OnDraw(CAbstractPlane* plane, int x, int y, bool pressed, bool hover) override;
  // Whether a click now shows a page.
  bool CanOpen();

  CScenarioDraw* m_lpOwner;
};
