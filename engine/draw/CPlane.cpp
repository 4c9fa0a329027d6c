/*
 * A plane backed by one DirectDraw offscreen surface, which keeps its size, a loaded flag, a fill
 * colour and a colour key remembered either as an RGB value or as a pixel position. The key is
 * applied again after each load and each surface creation. Every plane is in a global set from its
 * construction to its destruction. Unscaled copies go through BltFast after shared clipping;
 * scaled copies and blends go to BltR and BlendBlt, and the alpha entry points answer -1. Colours
 * are matched by writing them through GDI and reading back the surface's own bits.
 */
#include "engine/draw/CPlane.h"

#include "engine/draw/CPictureLoader.h"
#include "engine/draw/CPictureLoaderFactory.h"
#include "engine/draw/CPictureLoaderFactoryHolder.h"
#include "engine/draw/CPlaneScreen.h"
#include "engine/draw/RenderPictureFile.h"
#include "engine/draw/ScreenBpp.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/CMissingFileLog.h"
#include "platform/ddraw.h"
#include "platform/gdi.h"
#include "platform/sjis.h"

#include <cstring>

namespace {

// Built on first use, so a plane constructed during static start-up still finds the set.
std::set<CPlane*>& PlaneSet() {
  static std::set<CPlane*> planes;
  return planes;
}

// The bits covered by any of the three colour masks; ANDing with them drops alpha or unused bits.
// Example: 0x00FF0000 | 0x0000FF00 | 0x000000FF gives 0x00FFFFFF.
DWORD ColourBits(const DDPIXELFORMAT& pf) { return pf.dwRBitMask | pf.dwGBitMask | pf.dwBBitMask; }

}  // namespace

CPlane::CPlane() { PlaneSet().insert(this); }

// Locks the whole surface, asking again at once while it is still drawing.
HRESULT CPlane::LockWhole(IDirectDrawSurface* surface, void* descOut, DWORD flags) {
  DDSURFACEDESC* desc = static_cast<DDSURFACEDESC*>(descOut);
  HRESULT hr;
  do {
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = 108;
    hr = surface->Lock(nullptr, desc, flags, nullptr);
  } while (hr == DDERR_WASSTILLDRAWING);
  return hr;
}

CPlane::~CPlane() {
  PlaneSet().erase(this);
  Release();
}

const std::set<CPlane*>& CPlane::GetPlaneSet() { return PlaneSet(); }

int CPlane::GetPlaneKind() { return ePlaneKind_DirectDraw; }

int CPlane::BltTransparent(CAbstractPlane* src, int x, int y, const RECT* srcRect,
                           const int* dstSize, const RECT* clip) {
  // With no destination size the copy is unscaled BltFast; with one, BltR scales it.
  if (!dstSize) return BltFastKey(src, x, y, srcRect, clip);
  return BltR(src, x, y, srcRect, dstSize, clip, true);
}

int CPlane::BltOpaque(CAbstractPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                      const RECT* clip) {
  if (!dstSize) return BltFastOpaque(src, x, y, srcRect, clip);
  return BltR(src, x, y, srcRect, dstSize, clip, false);
}

int CPlane::BlendBltTransparentRGB(CAbstractPlane* src, int x, int y, DWORD dstRates,
                                   DWORD srcRates, const RECT* srcRect, const int* dstSize,
                                   const RECT* clip) {
  // Each rate word carries three bytes, highest first. Example: srcRates 0x00804020 gives s2 =
  // 0x80, s1 = 0x40, s0 = 0x20.
  const BYTE s2 = BYTE(srcRates >> 16), s1 = BYTE(srcRates >> 8), s0 = BYTE(srcRates);
  const BYTE d2 = BYTE(dstRates >> 16), d1 = BYTE(dstRates >> 8), d0 = BYTE(dstRates);
  if (!dstSize) return BlendBlt(src, x, y, s2, s1, s0, d2, d1, d0, srcRect, clip, true);
  return BltR(src, x, y, s2, s1, s0, d2, d1, d0, srcRect, dstSize, clip, true);
}

int CPlane::BlendBltOpaqueRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                              const RECT* srcRect, const int* dstSize, const RECT* clip) {
  const BYTE s2 = BYTE(srcRates >> 16), s1 = BYTE(srcRates >> 8), s0 = BYTE(srcRates);
  const BYTE d2 = BYTE(dstRates >> 16), d1 = BYTE(dstRates >> 8), d0 = BYTE(dstRates);
  if (!dstSize) return BlendBlt(src, x, y, s2, s1, s0, d2, d1, d0, srcRect, clip, false);
  return BltR(src, x, y, s2, s1, s0, d2, d1, d0, srcRect, dstSize, clip, false);
}

int CPlane::BlendBltAlphaRGB(CAbstractPlane*, int, int, DWORD, DWORD, const RECT*, const int*,
                             const RECT*) {
  // This plane kind has no alpha, so every alpha entry point answers -1 and draws nothing.
  return -1;
}

int CPlane::BltAlpha(CAbstractPlane*, int, int, const RECT*, const int*, const RECT*) { return -1; }

int CPlane::BlendBltAlphaWhole(CAbstractPlane*, int, int, int) { return -1; }

void CPlane::GetSize(int* width, int* height) {
  if (width) *width = m_nWidth;
  if (height) *height = m_nHeight;
}

bool CPlane::IsLoaded() { return m_bLoaded != 0; }

int CPlane::Clear(const RECT* rc) { return ColorFill(rc); }

int CPlane::Load(std::string name, int restoreFirst) {
  // A load drops any earlier key and falls back to the position key (0, 0), which InnerLoad
  // applies after the picture is drawn.
  ResetColorKey();
  return InnerLoad(name, restoreFirst);
}

int CPlane::LoadForDepth(std::string name8, std::string nameOther, int restoreFirst) {
  ResetColorKey();
  return InnerLoad(GetScreenBpp() == 8 ? name8 : nameOther, restoreFirst);
}

void CPlane::Release() {
  ReleaseSurface();
  m_nWidth = 0;
  m_nHeight = 0;
  m_bLoaded = 0;
}

int CPlane::SetColorKey(int r, int g, int b) {
  // Packs the channels as COLORREF 0x00BBGGRR, each cut to its low byte. Example: r 255, g 128, b
  // 0 give 0x000080FF, and 256 would count as 0.
  return SetColorKeyRGB(COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16));
}

int CPlane::SetColorKeyPos(int x, int y) {
  if (!m_lpSurface) return -1;
  const int value = DDGetPixel(m_lpSurface, x, y);
  // The position is remembered so that ApplyColorKey can read the pixel again after the surface is
  // recreated or reloaded.
  m_bColorKeyByPos = 1;
  m_nColorKeyX = x;
  m_nColorKeyY = y;
  DDCOLORKEY key{DWORD(value), DWORD(value)};
  return m_lpSurface->SetColorKey(DDCKEY_SRCBLT, &key);
}

int CPlane::SetColorKeyRGB(COLORREF colour) {
  if (!m_lpSurface) return -1;
  const int value = DDColorMatch(m_lpSurface, colour);
  m_bColorKeyByPos = 0;
  m_rgbColorKey = colour;
  DDCOLORKEY key{DWORD(value), DWORD(value)};
  return m_lpSurface->SetColorKey(DDCKEY_SRCBLT, &key);
}

int CPlane::ApplyColorKey() {
  // Failures are only logged; the result is always 0.
  if (m_bColorKeyByPos) {
    if (SetColorKeyPos(m_nColorKeyX, m_nColorKeyY) != 0)
      ErrorLog.Out(SJ("CPlane::位置指定型透過キーの設定に失敗"));
  } else if (SetColorKeyRGB(m_rgbColorKey) != 0) {
    ErrorLog.Out(SJ("CPlane::色指定型透過キーの設定に失敗"));
  }
  return 0;
}

int CPlane::CreateSurface(int width, int height, bool alpha) {
  m_bLoaded = 0;
  ResetColorKey();
  // The flags are reset before alpha is refused, so a refused call still leaves the plane unloaded
  // with the default key.
  if (alpha) return -1;
  const int r = CreateSurface(width, height);
  if (r) return r;
  // A position key reads pixel (0, 0) of the surface CreateSurface has just filled, so it takes
  // the fill colour of that moment; SetFillColor(0) runs after this and affects only later fills.
  ApplyColorKey();
  SetFillColor(0);
  return 0;
}

int CPlane::ReservedZero() { return 0; }

void CPlane::ResetColorKey() {
  m_bColorKeyByPos = 1;
  m_nColorKeyX = 0;
  m_nColorKeyY = 0;
}

int CPlane::InnerLoad(std::string name, int) {
  m_bLoaded = 0;
  // The callback gives the surface the picture's size before the picture is drawn into it.
  const int r = RenderPictureFile(name, *this, [this](int w, int h) { return CreateSurface(w, h); });
  if (r) {
    // 1: the file could not be read, logged once a run (and left to a loader that holds it).
    if (r != 1 || CMissingFileLog::Report(name))
      ErrorLog.Out(SJ("CPlane::InnerLoadで%sの読み込みに失敗(%d)"), name.c_str(), r);
    return r;
  }
  // The top bits are cleared before the key is applied, so a key read by position matches the
  // masked values the surface then holds.
  ClearMSB();
  ApplyColorKey();
  m_bLoaded = 1;
  return 0;
}

int CPlane::CreateSurface(int width, int height) {
  // The old surface goes first, and the size is recorded even when creation fails.
  ReleaseSurface();
  m_nWidth = width;
  m_nHeight = height;
  IDirectDraw* dd = CPlaneScreen::GetCurrentDirectDraw();
  if (!dd) return 1;
  DDSURFACEDESC desc{};
  desc.dwSize = 108;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  // A negative size must not turn into a huge unsigned one.
  desc.dwWidth = width > 0 ? DWORD(width) : 0;
  desc.dwHeight = height > 0 ? DWORD(height) : 0;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  if (dd->CreateSurface(&desc, &m_lpSurface, nullptr) != DD_OK) {
    m_lpSurface = nullptr;
    ErrorLog.Out(SJ("CPlane::CreateSurfaceのCreateSurfaceに失敗"));
    return 2;
  }
  // The new surface is filled with the current fill value.
  ColorFill(nullptr);
  return 0;
}

void CPlane::ReleaseSurface() {
  if (!m_lpSurface) return;
  // A DC still out belongs to the surface and goes with it.
  if (m_hDC) {
    m_lpSurface->ReleaseDC(m_hDC);
    m_hDC = nullptr;
  }
  m_lpSurface->Release();
  m_lpSurface = nullptr;
}

int CPlane::SetFillColor(COLORREF colour) {
  if (!m_lpSurface) return -1;
  m_rgbFillColor = colour;
  m_nFillColor = DDColorMatch(m_lpSurface, colour);
  // DDColorMatch answers -1 on failure, which SetFillColor reports as 1.
  return m_nFillColor == -1 ? 1 : 0;
}

int CPlane::ColorFill(const RECT* rc) {
  if (!m_lpSurface) return -1;
  DDBLTFX fx{};
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = DWORD(m_nFillColor);
  RECT r;
  if (rc) r = *rc;
  // The rectangle is copied to a local because Blt takes a non-const pointer; null fills the whole
  // surface.
  return m_lpSurface->Blt(rc ? &r : nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

HDC CPlane::BeginPaint() {
  // Only one DC may be out at a time; a second BeginPaint is logged and refused.
  if (m_hDC) {
    ErrorLog.Out(SJ("CPlane::EndPaintが呼び出されていないのにBeginPaintが呼び出された"));
    return nullptr;
  }
  if (!m_lpSurface) return nullptr;
  HDC dc = nullptr;
  if (m_lpSurface->GetDC(&dc) != DD_OK) return nullptr;
  m_hDC = dc;
  return dc;
}

void CPlane::EndPaint() {
  if (!m_hDC) {
    ErrorLog.Out(SJ("CPlane::BeginPaintが呼び出されていないのにEndPaintが呼び出された"));
    return;
  }
  // If ReleaseDC fails, m_hDC is kept, so a later EndPaint can try again and ReleaseSurface still
  // releases it.
  if (m_lpSurface && m_lpSurface->ReleaseDC(m_hDC) == DD_OK) m_hDC = nullptr;
}

void CPlane::ClearMSB() {
  // Only a 32-bit screen needs this, and only when the surface has 32-bit pixels.
  if (GetScreenBpp() != 32 || !m_lpSurface) return;
  DDSURFACEDESC desc;
  if (LockWhole(m_lpSurface, &desc, 0) != DD_OK) {
    ErrorLog.Out(SJ("CPlane::ClearMSBでSurfaceのLockに失敗"));
    return;
  }
  if (desc.ddpfPixelFormat.dwRGBBitCount == 32) {
    const DWORD keep = ColourBits(desc.ddpfPixelFormat);
    // The plane's size, but never more than the surface has.
    const int w = m_nWidth < (int)desc.dwWidth ? m_nWidth : (int)desc.dwWidth;
    const int h = m_nHeight < (int)desc.dwHeight ? m_nHeight : (int)desc.dwHeight;
    BYTE* bits = static_cast<BYTE*>(desc.lpSurface);
    for (int y = 0; y < h; ++y) {
      BYTE* p = bits + (ptrdiff_t)y * desc.lPitch;
      for (int x = 0; x < w; ++x, p += 4) {
        DWORD v;
        std::memcpy(&v, p, 4);
        // Example: with masks covering 0x00FFFFFF, the value 0xFF123456 becomes 0x00123456.
        v &= keep;
        std::memcpy(p, &v, 4);
      }
    }
  }
  m_lpSurface->Unlock(nullptr);
}

int CPlane::GetScreenBpp() { return ::GetScreenBpp(); }

int CPlane::BltFastKey(CAbstractPlane* src, int x, int y, const RECT* srcRect, const RECT* clip) {
  return BltFastCommon(src, x, y, srcRect, clip, true);
}

int CPlane::BltFastOpaque(CAbstractPlane* src, int x, int y, const RECT* srcRect,
                          const RECT* clip) {
  return BltFastCommon(src, x, y, srcRect, clip, false);
}

CPlane* CPlane::AsPlane(CAbstractPlane* plane) {
  // Checks the plane kind rather than the C++ type; a plane of any other kind gives null, which
  // UnscaledSource answers with 3.
  return (plane && plane->GetPlaneKind() == ePlaneKind_DirectDraw) ? static_cast<CPlane*>(plane)
                                                                   : nullptr;
}

std::optional<int> CPlane::UnscaledSource(CAbstractPlane* src, const RECT* srcRect, const RECT* clip, CPlane** s,
                                          RECT* r, int* x, int* y) const {
  // A returned value ends the copy with that result; nullopt means r, x and y are clipped and
  // ready. The checks run in this order: -1 no surface, 1 no DirectDraw, 3 no source surface, 0
  // nothing visible.
  if (!m_lpSurface) return -1;
  *s = AsPlane(src);
  const RECT c = ClipOf(clip);
  int sw = 0, sh = 0;
  if (*s) (*s)->GetSize(&sw, &sh);
  *r = srcRect ? *srcRect : RECT{0, 0, sw, sh};
  if (!CPlaneScreen::GetCurrentDirectDraw()) return 1;
  if (!*s || !(*s)->m_lpSurface) return 3;
  // A clip that leaves nothing to draw counts as success and answers 0.
  if (!ClipUnscaled(c, sw, sh, r, x, y)) return 0;
  return std::nullopt;
}

int CPlane::BltFastCommon(CAbstractPlane* src, int x, int y, const RECT* srcRect, const RECT* clip,
                          bool keyed) {
  CPlane* s = nullptr;
  RECT r;
  if (const auto done = UnscaledSource(src, srcRect, clip, &s, &r, &x, &y)) return *done;
  return m_lpSurface->BltFast(DWORD(x), DWORD(y), s->m_lpSurface, &r,
                              keyed ? (DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT) : DDBLTFAST_WAIT);
}

int CPlane::DDColorMatch(IDirectDrawSurface* surface, COLORREF colour) {
  if (!surface) return -1;
  DDSURFACEDESC desc;
  DWORD kept = 0;
  // The first four bytes at the top-left are saved so that the probe pixel can be put back
  // afterwards.
  const bool firstLocked = LockWhole(surface, &desc, 0) == DD_OK;
  if (firstLocked) {
    std::memcpy(&kept, desc.lpSurface, 4);
    surface->Unlock(nullptr);
  }
  HDC dc = nullptr;
  // CLR_INVALID skips the GDI write, so the current top-left pixel is read as it is.
  if (colour != 0xFFFFFFFFu && surface->GetDC(&dc) == DD_OK) {
    SetPixel(dc, 0, 0, colour);
    surface->ReleaseDC(dc);
  }
  if (LockWhole(surface, &desc, 0) != DD_OK) {
    ErrorLog.Out(SJ("DDColorMatch::Surfaceのロックに失敗..."));
    return -1;
  }
  DWORD value;
  std::memcpy(&value, desc.lpSurface, 4);
  const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
  // Keeps only the pixel's own bits. Example: at 16 bits, 0xABCD1234 becomes 0x1234.
  if (bits < 32) value &= (1u << bits) - 1;
  // The saved bytes are restored while the surface is still locked.
  if (firstLocked) std::memcpy(desc.lpSurface, &kept, 4);
  // An 8-bit value is a palette index with no masks; other depths keep only their colour bits.
  if (bits != 8) value &= ColourBits(desc.ddpfPixelFormat);
  surface->Unlock(nullptr);
  return int(value);
}

int CPlane::DDGetPixel(IDirectDrawSurface* surface, int x, int y) {
  if (!surface) return -1;
  DDSURFACEDESC desc;
  if (LockWhole(surface, &desc, DDLOCK_WAIT) != DD_OK) {
    ErrorLog.Out(SJ("CPlane::DDGetPixelでSurfaceのLockに失敗"));
    return -1;
  }
  // Bounds are checked against the surface's size, not the plane's, and a point outside gives -1.
  if (x < 0 || y < 0 || x >= (int)desc.dwWidth || y >= (int)desc.dwHeight) {
    surface->Unlock(nullptr);
    return -1;
  }
  const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
  const BYTE* p = static_cast<const BYTE*>(desc.lpSurface) + (ptrdiff_t)y * desc.lPitch;
  long long value = -1;
  switch (bits) {
    case 8:
      value = p[x];
      break;
    case 16: {
      WORD v;
      std::memcpy(&v, p + 2 * x, 2);
      value = v;
      break;
    }
    case 24:
      // A 24-bit pixel is read byte by byte in little-endian order: the bytes 10 20 30 give
      // 0x302010.
      value = p[3 * x] + p[3 * x + 1] * 256 + p[3 * x + 2] * 65536;
      break;
    case 32: {
      DWORD v;
      std::memcpy(&v, p + 4 * x, 4);
      value = v;
      break;
    }
    default:
      break;
  }
  // An unknown depth stays -1; any other depth keeps only its colour bits.
  if (bits != 8 && value != -1) value &= ColourBits(desc.ddpfPixelFormat);
  surface->Unlock(nullptr);
  return int(value);
}
