// The software mouse cursor: a picture with a hot spot drawn at the mouse position on the
// back plane, while the system cursor is hidden over the picture area and shown over the
// menu bar, above the client area and while another window is active.
#pragma once

#include "engine/draw/CPlaneLayer.h"
#include "engine/foundation/CRingPtr.h"

class CAbstractPlane;

class CMouseLayer : public CPlaneLayer {
 public:
  CMouseLayer();
  ~CMouseLayer() override;

  // Turns the software cursor on with this picture; (hotX, hotY) lies on the mouse position.
  void SetCursorPlane(CRingPtr<CAbstractPlane> plane, int hotX, int hotY);
  void Enable(bool bOn);
  void ShowSystemCursor(bool bShow);
  // While hidden the layer draws nothing; the system cursor stays hidden over the picture.
  void SetHidden(bool bHidden) { m_bHidden = bHidden ? 1 : 0; }

  bool IsEnabled() const { return m_bSoftwareCursor != 0; }
  bool IsHidden() const { return m_bHidden != 0; }
  bool IsSystemCursorShown() const { return m_bSystemCursorShown != 0; }
  void GetCursorSize(int* width, int* height) const {
    if (width) *width = m_nCursorWidth;
    if (height) *height = m_nCursorHeight;
  }

  void OnDraw(CAbstractPlane* target) override;

 private:
  BYTE m_bSoftwareCursor;
  BYTE m_bSystemCursorShown;
  CRingPtr<CAbstractPlane> m_lpCursorPlane;
  HWND m_hWnd;
  int m_nCursorWidth;
  int m_nCursorHeight;
  BYTE m_bHidden;
};
