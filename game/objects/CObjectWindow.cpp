/*
 * Base for courtroom objects: it keeps a window's start and end frames, steps its scale within a
 * range on each active move, and re-centres the scaled picture on the unscaled one.
 */
#include "game/objects/CObjectWindow.h"

#include <algorithm>

CObjectWindow::CObjectWindow() = default;
CObjectWindow::~CObjectWindow() = default;

void CObjectWindow::OnInit() {
  CMoveObject::OnInit();
  m_nStartFrame = 0;
  m_nEndFrame = 0;
  m_nScaleMin = -0x10000;
  m_nScaleMax = 0x10000;
  m_nScaleStep = 0;
}

void CObjectWindow::OnMove() {
  if (m_nFrameCount >= m_nStartFrame) {
    CMoveObject::OnMove();
    int scale = 0;
    GetScale(&scale);
    // Widened so that a large step cannot wrap around before the clamp.
    long long next = (long long)scale + m_nScaleStep;
    // If the maximum is below the minimum, the range collapses to the minimum.
    next = std::clamp<long long>(next, m_nScaleMin, std::max(m_nScaleMin, m_nScaleMax));
    SetScale((int)next);
    int w = 0, h = 0, dw = 0, dh = 0;
    GetSize(&w, &h);
    GetDrawSize(&dw, &dh);
    // A 100-wide picture drawn 80 wide is shifted 10 pixels right.
    SetCenterOffset((w - dw) / 2, (h - dh) / 2);
  }
  ++m_nFrameCount;
  // An end of 50 destroys it on the move the count reaches 51.
  if (m_nEndFrame != 0 && m_nFrameCount > m_nEndFrame) m_nState = eState_Destroy;
}

void CObjectWindow::OnDraw() {
  if (m_nFrameCount < m_nStartFrame) return;
  CMoveObject::OnDraw();
}

void CObjectWindow::SetLife(int start, int end) {
  m_nStartFrame = start;
  m_nEndFrame = end;
}

void CObjectWindow::SetCenterOffset(int cx, int cy) {
  m_nCenterX = cx;
  m_nCenterY = cy;
  UpdatePosition();
  m_nX += cx;
  m_nY += cy;
}
