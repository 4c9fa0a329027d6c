#pragma once

#include "game/scenario/CMessageText.h"

// The message text with antialiased characters on a plane with alpha, so that it can be
// laid over any window picture.
class CMessageTextAA : public CMessageText {
 public:
  void RenderChar(const CTextSource& format, int code, RECT* item) override;
  int CreatePlane(int width, int height) override;
};
