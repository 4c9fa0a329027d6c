/*
 * Stores a listener's position and draw offset, and joins its per-frame move and draw.
 */
#include "engine/text/CGUIMouseListenerBase.h"

CGUIMouseListenerBase::CGUIMouseListenerBase() : m_nX(0), m_nOffsetX(0), m_nY(0), m_nOffsetY(0) {}

CGUIMouseListenerBase::~CGUIMouseListenerBase() = default;

void CGUIMouseListenerBase::SetXY(int x, int y) {
  m_nX = x;
  m_nY = y;
}

void CGUIMouseListenerBase::GetXY(int* x, int* y) {
  *x = m_nX;
  *y = m_nY;
}

void CGUIMouseListenerBase::SetOffset(int x, int y) {
  m_nOffsetX = x;
  m_nOffsetY = y;
}

void CGUIMouseListenerBase::GetOffset(int* x, int* y) {
  *x = m_nOffsetX;
  *y = m_nOffsetY;
}

// Bitwise OR, not ||: OnDraw runs even when OnMove returns non-zero.
int CGUIMouseListenerBase::OnMoveDraw(CAbstractPlane* plane) { return OnMove(plane) | OnDraw(plane); }

void CGUIMouseListenerBase::SetMouse(CRingPtr<CFrameMouse> mouse) {
  // Reset runs first, while the old mouse is still attached.
  Reset();
  m_lpMouse = mouse;
}
