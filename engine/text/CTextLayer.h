// A draw layer of the screen that prints its font on the screen's device context at the
// layer's position on every present.
#pragma once

#include "engine/draw/CDCLayer.h"
#include "engine/text/CTextFont.h"

class CTextLayer : public CDCLayer {
 public:
  CTextLayer() = default;
  ~CTextLayer() override = default;

  void OnDrawDC(HDC hDC) override;

  void SetPos(int x, int y) {
    m_nX = x;
    m_nY = y;
  }
  int GetX() const { return m_nX; }
  int GetY() const { return m_nY; }
  CTextFont* GetFont() { return &m_Font; }

  CTextFont m_Font;
};
