/*
 * Ties a DirectDraw-backed screen to the application manager: construction registers it,
 * destruction unregisters it, and the static lookup reaches the registered screen's DirectDraw
 * object.
 */
#include "engine/draw/CPlaneScreen.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CAppManager.h"
#include "platform/ddraw.h"

CPlaneScreen::CPlaneScreen() : m_DirectDraw(true) { CAppManager::AddPlaneScreen(this); }

CPlaneScreen::~CPlaneScreen() { CAppManager::RemovePlaneScreen(this); }

void CPlaneScreen::FlipToGDISurface() {
  IDirectDraw* dd = GetDirectDraw();
  if (IsFullScreen() && m_bExclusive && dd) dd->FlipToGDISurface();
}

IDirectDraw* CPlaneScreen::GetCurrentDirectDraw() {
  CPlaneScreen* screen = CAppManager::GetPlaneScreen();
  return screen ? screen->GetDirectDraw() : nullptr;
}
