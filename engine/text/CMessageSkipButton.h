#pragma once

#include "engine/text/CGUIButton.h"

class CScenarioDraw;

// The message window's skip button: a click turns skip mode over; on while skipping.
class CMessageSkipButton : public CGUIButton {
 public:
  // The owner made the button and outlives it.
  explicit CMessageSkipButton(CScenarioDraw* owner) : m_lpOwner(owner) {}
  ~CMessageSkipButton() override = default;
  void OnClick() override;
  CFastPlane* GetPlane(bool pressed) override;

  CScenarioDraw* m_lpOwner;
};
