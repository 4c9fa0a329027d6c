// Screen overlay that prints the measured and the set frame rate of the main loop's timer at
// the layer's position, through the screen's device context on every present.
#pragma once

#include "engine/draw/CDCLayer.h"
#include "engine/text/CTextFont.h"

class CFrameRateTimer;

class CFrameRateLayer : public CDCLayer {
 public:
  // The timer is not owned.
  explicit CFrameRateLayer(CFrameRateTimer* timer);
  ~CFrameRateLayer() override;

  void OnDrawDC(HDC hDC) override { OnDraw(hDC); }
  using CDCLayer::OnDraw;
  void OnDraw(HDC hDC);

  void SetPos(int x, int y) {
    m_nX = x;
    m_nY = y;
  }
  void SetShowSkipFrame(bool show) { m_bShowSkipFrame = show; }
  CTextFont* GetFont() { return &m_Text; }

 private:
  CTextFont m_Text;
  CFrameRateTimer* m_lpTimer;
  bool m_bShowSkipFrame;
};
