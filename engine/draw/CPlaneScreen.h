// The screen back-end of plane kind 1: what a CPlane needs of its screen, its DirectDraw
// object. The game's screen is always CFastDraw; this one exists for the hardware-blit planes.
#pragma once

#include "engine/draw/CDirectDrawBaseM.h"
#include "platform/win32types.h"

struct IDirectDraw;

class CPlaneScreen {
 public:
  // Makes its DirectDraw object and registers itself as the calling thread's screen.
  CPlaneScreen();
  virtual ~CPlaneScreen();
  CPlaneScreen(const CPlaneScreen&) = delete;
  CPlaneScreen& operator=(const CPlaneScreen&) = delete;

  // Null when the DirectDraw object could not be made.
  IDirectDraw* GetDirectDraw() const { return m_DirectDraw.Get(); }

  // Whether the screen runs in an exclusive mode of its own (then a message box needs the
  // GDI surface in front).
  void SetExclusive(bool exclusive) { m_bExclusive = exclusive ? 1 : 0; }
  // In full screen, with the exclusive flag and a DirectDraw object: shows the GDI surface.
  void FlipToGDISurface();

  // The calling thread's plane screen's DirectDraw object; null without one.
  static IDirectDraw* GetCurrentDirectDraw();

 private:
  CDirectDrawBaseM m_DirectDraw;
  BYTE m_bExclusive = 0;
};
