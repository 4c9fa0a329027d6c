#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/text/CGUIButtonEventHandler.h"
#include "engine/text/CGUIMouseListenerBase.h"

// Drives one button with the mouse: hover, a latch from a press over the button to its
// release, the click decision, and drawing. A press over the button (after the pointer
// rested there for an update) and a release over it make a click; whatever the button
// takes is consumed, so nothing else sees that press.
class CGUIMouseListener : public CGUIMouseListenerBase {
 public:
  CGUIMouseListener();
  ~CGUIMouseListener() override;

  // The stored position, or the attached object's when the button follows one.
  void GetXY(int* x, int* y) override;
  // Once per frame. -1 without a button or a mouse, else 0.
  int OnMove(CAbstractPlane* plane) override;
  int OnDraw(CAbstractPlane* plane) override;
  void Reset() override;

  void SetButton(CRingPtr<CGUIButtonEventHandler> button);
  CRingPtr<CGUIButtonEventHandler> GetButton() const { return m_lpButton; }

  CRingPtr<CGUIButtonEventHandler> m_lpButton;
  bool m_bLatch;
  int m_nPrevButtons;  // right 1, left 2
  bool m_bHover;
  bool m_bLatchLeft;
  bool m_bLatchRight;
};
