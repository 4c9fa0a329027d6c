// Something the screen draws once per present, after the game's frame and before the
// brightness: plane layers on the back plane, DC layers with GDI on its device context.
#pragma once

#include "platform/win32types.h"

class CAbstractPlane;
class CFastDraw;

// The other screen back-ends (this program makes none) hand their layers their first plane.
class CLayerOwner {
 public:
  virtual CAbstractPlane* GetLayerPlane() = 0;

 protected:
  ~CLayerOwner() = default;
};

class CDrawLayer {
 public:
  CDrawLayer();
  virtual void OnDrawDC(HDC hDC);
  virtual void OnDrawFromOwner(CLayerOwner* owner);
  virtual void OnDrawFromFastDraw(CFastDraw* draw);
  virtual void OnDrawFromOwner2(CLayerOwner* owner);
  virtual ~CDrawLayer();
  virtual void OnDraw(CAbstractPlane* target);

  void SetEnable(bool bEnable) { m_bEnable = bEnable ? 1 : 0; }
  bool IsEnable() const { return m_bEnable != 0; }

 protected:
  // The cursor layer keeps its hot spot here.
  int m_nX;
  int m_nY;
  BYTE m_bEnable;
};
