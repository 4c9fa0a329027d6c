/*
 * Formats the timer's measured and set frame rates, and optionally the skipped frames, into the
 * font's text, then draws it at the layer's position.
 */
#include "engine/text/CFrameRateLayer.h"

#include "engine/foundation/CFrameRateTimer.h"

#include <cstdio>

CFrameRateLayer::CFrameRateLayer(CFrameRateTimer* timer) : m_lpTimer(timer), m_bShowSkipFrame(false) {
  m_Text.SetSize(25);
  m_Text.SetColor(0x80C080);
  m_Text.SetShadowColor(0x408040);
}

CFrameRateLayer::~CFrameRateLayer() = default;

void CFrameRateLayer::OnDraw(HDC hDC) {
  if (!m_lpTimer) return;
  int measured = (int)m_lpTimer->GetMeasuredFrameRate();
  const int set = (int)m_lpTimer->GetFrameRate();
  const int skipped = (int)m_lpTimer->GetSkippedFrames();
  // The measured rate is capped at the set rate: 61 measured at 60 set shows FPS:60/60.
  if (measured > set) measured = set;
  char buf[64];
  // snprintf cuts the line at 63 characters, so large counts cannot overrun buf.
  if (m_bShowSkipFrame)
    std::snprintf(buf, sizeof(buf), "FPS:%d/%d(SkipFrame %d)", measured, set, skipped);
  else
    std::snprintf(buf, sizeof(buf), "FPS:%d/%d", measured, set);
  // The line is ready: it goes in as text, never as a format.
  CTextFont::SetTextF(&m_Text, "%s", buf);
  m_Text.OnDraw(hDC, m_nX, m_nY);
}
