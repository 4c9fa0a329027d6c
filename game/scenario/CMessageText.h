#pragma once

#include "engine/draw/CFastPlane.h"
#include "engine/text/CTextDraw.h"

// The text of the message window and of name plates: the page is rendered plainly into a
// plane of its own.
class CMessageText : public CTextDraw {
 public:
  CMessageText();
  CFastPlane* GetPlane() override { return &m_Plane; }
  ~CMessageText() override;
  void RenderChar(const CTextSource& format, int code, RECT* item) override;
  int CreatePlane(int width, int height) override;
  void DrawItem(const SpriteFrame& frame, int x, int y) override;

 protected:
  CFastPlane m_Plane;
};
