#pragma once

#include "engine/text/CGUIButton.h"

class CScenarioDraw;

// The message window's hide button: a click shows the picture alone until the next click.
class CMessageHideButton : public CGUIButton {
 public:
  // The owner made the button and outlives it.
  explicit CMessageHideButton(CScenarioDraw* owner) : m_lpOwner(owner) {}
  ~CMessageHideButton() override = default;
  void OnClick() override;


  CScenarioDraw* m_lpOwner;
};
