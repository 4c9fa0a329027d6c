#pragma once

#include "engine/foundation/CFrameMouse.h"
#include "engine/foundation/CRingPtr.h"

class CAbstractPlane;

// Something on the screen that the mouse drives once per frame and that draws itself.
class CGUIMouseListenerBase {
 public:
  CGUIMouseListenerBase();
  virtual ~CGUIMouseListenerBase();
  virtual void SetXY(int x, int y);
  virtual void GetXY(int* x, int* y);
  // Added to the position where it is drawn (not where it is hit).
  virtual void SetOffset(int x, int y);
  virtual void GetOffset(int* x, int* y);
  // OnMove then OnDraw; the bitwise OR of both results.
  virtual int OnMoveDraw(CAbstractPlane* plane);
  virtual int OnMove(CAbstractPlane* plane) { return 0; }
  virtual int OnDraw(CAbstractPlane* plane) { return 0; }
  virtual void SetMouse(CRingPtr<CFrameMouse> mouse);
  virtual CRingPtr<CFrameMouse> GetMouse() { return m_lpMouse; }
  virtual void Reset() {}

  CRingPtr<CFrameMouse> m_lpMouse;
  int m_nX;
  int m_nOffsetX;
  int m_nY;
  int m_nOffsetY;
};
