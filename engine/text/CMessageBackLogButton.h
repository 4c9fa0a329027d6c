#pragma once

#include "engine/text/CGUIButton.h"

class CScenarioDraw;

// The message window's backlog button: a click pages the backlog one page older; on while browsing.
class CMessageBackLogButton : public CGUIButton {
 public:
  // The owner made the button and outlives it.
  explicit CMessageBackLogButton(CScenarioDraw* owner) : m_lpOwner(owner) {}
  ~CMessageBackLogButton() override = default;
  void OnClick() override;
  CFastPlane* GetPlane(bool pressed) override;

  CScenarioDraw* m_lpOwner;
};
