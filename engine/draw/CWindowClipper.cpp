/*
 * Creates a DirectDraw clipper bound to a window and attaches it to the primary plane's surface,
 * holding one reference that Release drops.
 */
#include "engine/draw/CWindowClipper.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/CurrentScreen.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/ddraw.h"
#include "platform/sjis.h"

CWindowClipper::CWindowClipper() = default;

CWindowClipper::~CWindowClipper() { Release(); }

int CWindowClipper::Clip(CFastPlane* primary, HWND hwnd) {
  IDirectDraw* dd = GetCurrentDirectDraw();
  // Returning here leaves a clipper from an earlier call in place.
  if (!dd) return 1;
  // A clipper left from an earlier call is dropped rather than leaked.
  Release();
  if (FAILED(dd->CreateClipper(0, &m_lpClipper, nullptr)) || !m_lpClipper) {
    // Cleared so a later Release never calls into whatever the failed call left in the pointer.
    m_lpClipper = nullptr;
    ErrorLog.Out(SJ("CWindowClipper::ClipでClipper構築失敗"));
    return 2;
  }
  if (FAILED(m_lpClipper->SetHWnd(0, hwnd))) {
    ErrorLog.Out(SJ("CWindowClipper::ClipでhWNDをセットできない"));
    // After failures 3 and 4 the clipper is still held; the next Clip or the destructor releases
    // it.
    return 3;
  }
  IDirectDrawSurface* surface = primary ? primary->GetSurface() : nullptr;
  if (!surface || FAILED(surface->SetClipper(m_lpClipper))) {
    ErrorLog.Out(SJ("CWindowClipper::ClipでSetClipperに失敗"));
    return 4;
  }
  return 0;
}

void CWindowClipper::Release() {
  if (m_lpClipper) {
    m_lpClipper->Release();
    m_lpClipper = nullptr;
  }
}
