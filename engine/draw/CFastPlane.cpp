/*
 * Implements a plane backed by a DirectDraw surface or, for alpha and 8-bit-screen planes, by
 * plain memory or a DIB section. Every live plane sits in a static set, so RestoreAll can rebuild
 * them after a display change. Each creation path starts from Release and ends by filling
 * m_SurfaceInfo: the pixel pointer, pitch and bounds that blits and pixel reads use between Lock
 * and Unlock. Loading chooses a route by file suffix and screen type and remembers the file name
 * for a later reload. The colour key is reapplied after each create or load.
 */
#include "engine/draw/CFastPlane.h"

#include "engine/draw/ARGBImport.h"
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CDirectDrawSurfaceManager.h"
#include "engine/draw/CPictureLoader.h"
#include "engine/draw/CPictureLoaderFactory.h"
#include "engine/draw/CPictureLoaderFactoryHolder.h"
#include "engine/draw/CurrentScreen.h"
#include "engine/draw/RenderPictureFile.h"
#include "engine/draw/ScreenBpp.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/CMissingFileLog.h"
#include "engine/foundation/FilePath.h"
#include "platform/ddraw.h"
#include "platform/gdi.h"
#include "platform/sjis.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A function-local static, so planes built during static initialisation still find the set
// constructed.
std::set<CFastPlane*>& PlaneSet() {
  static std::set<CFastPlane*> planes;
  return planes;
}

// Locks the surface for pixel access, retrying at once while it is still drawing.
HRESULT LockSurface(IDirectDrawSurface* surface, DDSURFACEDESC* desc) {
  // Each attempt resets the description. The loop spins without sleeping while the surface is busy
  // and returns any other result, success or failure.
  HRESULT hr;
  do {
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = 108;
    hr = surface->Lock(nullptr, desc, 0, nullptr);
  } while (hr == DDERR_WASSTILLDRAWING);
  return hr;
}

CFastPlane* AsFastPlane(CAbstractPlane* plane) {
  // The kind check replaces a dynamic cast: only planes reporting ePlaneKind_Fast are treated as
  // CFastPlane.
  return (plane && plane->GetPlaneKind() == ePlaneKind_Fast) ? static_cast<CFastPlane*>(plane) : nullptr;
}

}  // namespace

CFastPlane::CFastPlane() {
  ResetColorKey();
  PlaneSet().insert(this);
}

CFastPlane::~CFastPlane() {
  PlaneSet().erase(this);
  Release();
}

const std::set<CFastPlane*>& CFastPlane::GetPlaneSet() { return PlaneSet(); }

bool CFastPlane::IsInPlaneSet(CFastPlane* plane) { return PlaneSet().count(plane) != 0; }

int CFastPlane::GetPlaneKind() { return ePlaneKind_Fast; }

// Sources of the interface's blits must be surface planes too; a null source is the
// "no source" result, any other kind of plane is a pair this plane does not serve.
int CFastPlane::BltTransparent(CAbstractPlane* src, int x, int y, const RECT* srcRect,
                               const int* dstSize, const RECT* clip) {
  if (!src) return eBlt_LockFailed;
  CFastPlane* s = AsFastPlane(src);
  return s ? InnerBltTransparent(s, x, y, srcRect, dstSize, clip) : eBlt_Unsupported;
}

int CFastPlane::BltOpaque(CAbstractPlane* src, int x, int y, const RECT* srcRect,
                          const int* dstSize, const RECT* clip) {
  if (!src) return eBlt_LockFailed;
  CFastPlane* s = AsFastPlane(src);
  return s ? InnerBltOpaque(s, x, y, srcRect, dstSize, clip) : eBlt_Unsupported;
}

int CFastPlane::BlendBltTransparent(CAbstractPlane* src, int x, int y, int ratio,
                                    const RECT* srcRect, const int* dstSize, const RECT* clip) {
  if (!src) return eBlt_LockFailed;
  CFastPlane* s = AsFastPlane(src);
  return s ? RatioBlendKey(s, x, y, ratio, srcRect, dstSize, clip) : eBlt_Unsupported;
}

// The RGB blend variants draw nothing: two return the lock-failure code and BlendBltAlphaRGB
// returns eBlt_OK.
int CFastPlane::BlendBltTransparentRGB(CAbstractPlane*, int, int, DWORD, DWORD, const RECT*,
                                       const int*, const RECT*) {
  return eBlt_LockFailed;
}

int CFastPlane::BlendBltOpaque(CAbstractPlane* src, int x, int y, int ratio, const RECT* srcRect,
                               const int* dstSize, const RECT* clip) {
  if (!src) return eBlt_LockFailed;
  CFastPlane* s = AsFastPlane(src);
  return s ? RatioBlend(s, x, y, ratio, srcRect, dstSize, clip) : eBlt_Unsupported;
}

int CFastPlane::BlendBltOpaqueRGB(CAbstractPlane*, int, int, DWORD, DWORD, const RECT*,
                                  const int*, const RECT*) {
  return eBlt_LockFailed;
}

int CFastPlane::BlendBltAlpha(CAbstractPlane* src, int x, int y, int ratio, const RECT* srcRect,
                              const int* dstSize, const RECT* clip) {
  if (!src) return eBlt_LockFailed;
  CFastPlane* s = AsFastPlane(src);
  return s ? AlphaRatioBlend(s, x, y, ratio, srcRect, dstSize, clip) : eBlt_Unsupported;
}

int CFastPlane::BlendBltAlphaRGB(CAbstractPlane*, int, int, DWORD, DWORD, const RECT*,
                                 const int*, const RECT*) {
  return eBlt_OK;
}

int CFastPlane::BltAlpha(CAbstractPlane* src, int x, int y, const RECT* srcRect,
                         const int* dstSize, const RECT* clip) {
  if (!src) return eBlt_LockFailed;
  CFastPlane* s = AsFastPlane(src);
  return s ? AlphaBlend(s, x, y, srcRect, dstSize, clip) : eBlt_Unsupported;
}

int CFastPlane::BlendBltAlphaWhole(CAbstractPlane* src, int x, int y, int ratio) {
  if (!src) return eBlt_LockFailed;
  CFastPlane* s = AsFastPlane(src);
  // Whole-plane variant: no source rectangle, size or clip.
  return s ? AlphaRatioBlend(s, x, y, ratio, nullptr, nullptr, nullptr) : eBlt_Unsupported;
}

int CFastPlane::AlphaRatioBlendAlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect,
                                   const int* dstSize, const RECT* clip) {
  return AlphaRatioBlend(src, x, y, ratio, srcRect, dstSize, clip);
}

int CFastPlane::RuleAlphaBltRect(CFastPlane* src, int len, int end, int startValue, int endValue,
                                 const RECT* rc) {
  // With a rectangle, the destination starts at its top-left corner; without one, at 0,0.
  return RuleAlphaBlt(src, len, end, startValue, endValue, rc ? rc->left : 0, rc ? rc->top : 0,
                      rc, nullptr, nullptr);
}

void CFastPlane::GetSize(int* width, int* height) {
  if (width) *width = m_nWidth;
  if (height) *height = m_nHeight;
}

// Loaded means a file name is remembered. Release clears it, and Restore reloads from it.
bool CFastPlane::IsLoaded() { return !m_strFileName.empty(); }

bool CFastPlane::HasAlpha() { return m_bHasAlpha != 0; }

int CFastPlane::Clear(const RECT* rc) { return InnerClear(rc); }

// Loading for a chosen depth always fails with 1.
int CFastPlane::LoadForDepth(std::string, std::string, int) { return 1; }

int CFastPlane::SetSystemMemory(bool systemMemory) {
  m_bSystemMemory = systemMemory;
  return 0;
}

// ---- Pixel access -------------------------------------------------------------------------

int CFastPlane::Lock() {
  // Memory planes and system-memory surfaces keep the pointer recorded when they were made.
  if (m_SurfaceInfo.bValid && (m_bSystemMemory || !m_lpSurface)) return 0;
  // Otherwise a surface is locked on each call, and the pointer and pitch are refreshed from that
  // lock.
  if (!m_lpSurface) return 1;
  DDSURFACEDESC desc;
  if (FAILED(LockSurface(m_lpSurface, &desc))) return 1;
  // Tells Unlock and Release that a real surface lock is held; memory planes never set it.
  m_bLocked = 1;
  m_SurfaceInfo.pSurface = static_cast<BYTE*>(desc.lpSurface);
  m_SurfaceInfo.lPitch = desc.lPitch;
  return 0;
}

int CFastPlane::Unlock() {
  if (m_bLocked) {
    m_bLocked = 0;
    if (m_lpSurface) m_lpSurface->Unlock(nullptr);
  }
  return 0;
}

int CFastPlane::UpdateSurfaceInfo() {
  m_nSurfaceType = CDirectDrawSurfaceManager::GetSurfaceType(m_lpSurface);
  DDSURFACEDESC desc;
  // The surface is locked once to record the pointer and pitch; a system-memory surface keeps
  // using them without relocking.
  if (!m_lpSurface || FAILED(LockSurface(m_lpSurface, &desc))) {
    m_SurfaceInfo.bValid = 0;
    return 1;
  }
  m_SurfaceInfo.pSurface = static_cast<BYTE*>(desc.lpSurface);
  m_SurfaceInfo.lPitch = desc.lPitch;
  SetRect(&m_SurfaceInfo.rcRect, 0, 0, m_nWidth, m_nHeight);
  m_SurfaceInfo.bValid = 1;
  m_lpSurface->Unlock(nullptr);
  return 0;
}

// ---- Creation -----------------------------------------------------------------------------

void CFastPlane::Release() {
  // A DIB section owns both the DC's bitmap and the pixels, so deleting it frees the memory, and
  // m_bOwnsMemory is cleared so the free below is skipped.
  if (m_hDIBSection) {
    if (m_hDC) DeleteDC(m_hDC);
    DeleteObject(m_hDIBSection);
    m_hDIBSection = nullptr;
    m_hDC = nullptr;
    m_bOwnsMemory = 0;
  }
  if (m_bOwnsMemory) {
    std::free(m_SurfaceInfo.pSurface);
    m_bOwnsMemory = 0;
  }
  if (m_lpSurface) {
    // A DC from BeginPaint and any outstanding lock are given back before the surface is released.
    if (m_hDC) m_lpSurface->ReleaseDC(m_hDC);
    if (m_bLocked) m_lpSurface->Unlock(nullptr);
    m_lpSurface->Release();
    m_lpSurface = nullptr;
  }
  m_hDC = nullptr;
  m_bLocked = 0;
  m_strFileName.clear();
  m_nWidth = 0;
  m_nHeight = 0;
  // Type 0 makes Restore leave the plane alone. Alpha, forced, colour key and fill colour survive
  // Release, so a rebuild keeps these settings.
  m_nSurfaceType = 0;
  m_bMadeFor8Bit = 0;
  m_SurfaceInfo.bValid = 0;
  m_SurfaceInfo.pSurface = nullptr;
  m_SurfaceInfo.lPitch = 0;
  SetRectEmpty(&m_SurfaceInfo.rcRect);
}

int CFastPlane::InnerCreateSurface(int width, int height, bool alpha, bool forcedSurface) {
  Release();
  // A zero side means an empty plane and fails without a log line.
  if (width == 0 || height == 0) return 1;
  // Sizes from data files reach here: they are bounded before any byte count is made.
  if (width < 0 || height < 0 || width > kMaxPlaneSide || height > kMaxPlaneSide) {
    ErrorLog.Out(SJ("CFastPlane::InnerCreateSurfaceで不正なサイズ %d x %d"), width, height);
    return 1;
  }
  const int screenType = GetCurrentScreenType();
  if (alpha) {
    // Alpha planes are always memory planes of the screen's alpha type, never DirectDraw surfaces.
    const int alphaType = GetAlphaSurfaceType(screenType);
    // No alpha type for this screen: nothing can be made, and that is a failure.
    if (!alphaType) return 1;
    return CreateMemorySurface(width, height, alphaType);
  }
  if (screenType == eSurface_Palette8) {
    // On an 8-bit screen ordinary planes are RGB555 memory; only forced planes become real
    // surfaces.
    if (!forcedSurface) return CreateMemorySurface(width, height, eSurface_RGB555);
    m_bForcedSurface = 1;
  } else if (forcedSurface) {
    m_bForcedSurface = 1;
  }
  m_nWidth = width;
  m_nHeight = height;
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = 108;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.dwWidth = (DWORD)width;
  desc.dwHeight = (DWORD)height;
  desc.ddsCaps.dwCaps = m_bSystemMemory ? (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY) : DDSCAPS_OFFSCREENPLAIN;
  // 24-bit surfaces of odd width get one more pixel; the plane stays as wide as asked.
  if (GetScreenBpp() == 24 && (width & 1)) desc.dwWidth += 1;
  IDirectDraw* dd = GetCurrentDirectDraw();
  if (!dd) return 1;
  if (FAILED(dd->CreateSurface(&desc, &m_lpSurface, nullptr)) || !m_lpSurface) {
    m_lpSurface = nullptr;
    ErrorLog.Out(SJ("CFastPlane::InnerCreateSurfaceのCreateSurfaceに失敗"));
    return 2;
  }
  UpdateSurfaceInfo();
  InnerClear(nullptr);
  // Always false here, since the alpha case returned above.
  m_bHasAlpha = alpha;
  return 0;
}

int CFastPlane::CreateMemorySurface(int width, int height, int type) {
  if (width <= 0 || height <= 0 || width > kMaxPlaneSide || height > kMaxPlaneSide) return 1;
  m_nWidth = width;
  m_nHeight = height;
  BYTE* memory = nullptr;
  LONG pitch = 0;
  bool dibSection = false;
  // With DIB sections enabled, RGB555 memory comes from GDI, so the plane also has a DC for
  // BeginPaint.
  if (type == eSurface_RGB555 && m_bUseDIBSection) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[1];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the top row, as on the surfaces.
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 16;
    info.header.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!bitmap) {
      m_nWidth = m_nHeight = 0;
      return 1;
    }
    m_hDIBSection = bitmap;
    m_hDC = CreateCompatibleDC(nullptr);
    SelectObject(m_hDC, bitmap);
    memory = static_cast<BYTE*>(bits);
    // DIB rows are padded to 4 bytes: width 5 gives 5*2=10 bytes, rounded up to 12.
    pitch = (LONG)(((size_t)width * 2 + 3) & ~(size_t)3);
    dibSection = true;
  } else if (type == eSurface_RGB555 || IsAlphaSurfaceType(type)) {
    // Two bytes a pixel for RGB555, four for every alpha type.
    const size_t bytes = type == eSurface_RGB555 ? 2 : 4;
    // Zeroed, so that a plane never shows leftovers even before its first clear.
    memory = static_cast<BYTE*>(std::calloc((size_t)width * (size_t)height * bytes, 1));
    if (!memory) {
      m_nWidth = m_nHeight = 0;
      return 1;
    }
    pitch = (LONG)((size_t)width * bytes);
  } else {
    m_nWidth = m_nHeight = 0;
    return 1;
  }
  m_SurfaceInfo.pSurface = memory;
  m_SurfaceInfo.lPitch = pitch;
  SetRect(&m_SurfaceInfo.rcRect, 0, 0, width, height);
  m_SurfaceInfo.bValid = 1;
  // Every type from RGB565A4 upward in the enumeration counts as alpha.
  m_bHasAlpha = type >= eSurface_RGB565A4;
  m_nSurfaceType = type;
  // The DIB's pixels go with the bitmap that Release deletes; only calloc memory is freed
  // directly.
  m_bOwnsMemory = !dibSection;
  InnerClear(nullptr);
  return 0;
}

int CFastPlane::CreateSurface(int width, int height, bool alpha) {
  // With the key reset to position 0,0, ApplyColorKey takes the key from the new plane's first
  // pixel.
  ResetColorKey();
  const int r = InnerCreateSurface(width, height, alpha, false);
  if (r) return r;
  ApplyColorKey();
  SetFillColor(0);
  return 0;
}

int CFastPlane::CreatePrimary(int width, int height) {
  Release();
  ResetColorKey();
  IDirectDraw* dd = GetCurrentDirectDraw();
  if (!dd) return 1;
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = 108;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  if (FAILED(dd->CreateSurface(&desc, &m_lpSurface, nullptr)) || !m_lpSurface) {
    m_lpSurface = nullptr;
    ErrorLog.Out(SJ("CFastPlane::CreatePrimaryに失敗"));
    return 1;
  }
  // A zero size is taken from the screen link; either way the real surface caps it below.
  if (width && height) {
    m_nWidth = width;
    m_nHeight = height;
  } else {
    GetCurrentScreenSize(&m_nWidth, &m_nHeight);
  }
  // The plane never claims more pixels than the display surface has.
  DDSURFACEDESC real;
  std::memset(&real, 0, sizeof(real));
  real.dwSize = 108;
  if (SUCCEEDED(m_lpSurface->GetSurfaceDesc(&real))) {
    if (m_nWidth > (int)real.dwWidth) m_nWidth = (int)real.dwWidth;
    if (m_nHeight > (int)real.dwHeight) m_nHeight = (int)real.dwHeight;
  }
  UpdateSurfaceInfo();
  // An 8-bit primary is marked forced, so Restore treats it as current on an 8-bit screen.
  if (m_nSurfaceType == eSurface_Palette8) m_bForcedSurface = 1;
  return 0;
}

int CFastPlane::CreateSecondary(CFastPlane* primary) {
  Release();
  ResetColorKey();
  if (!GetCurrentDirectDraw() || !primary) return 1;
  int w = 0, h = 0;
  // The back plane takes the primary's size after the cap to the display surface.
  primary->GetSize(&w, &h);
  const int r = InnerCreateSurface(w, h, false, false);
  if (r) {
    ErrorLog.Out(SJ("CFastPlane::CreateSecondaryに失敗"));
    return r;
  }
  return 0;
}

// ---- Loading ------------------------------------------------------------------------------

int CFastPlane::Load(std::string name, int restoreFirst) {
  ResetColorKey();
  const int r = InnerLoad(name, restoreFirst);
  if (r == 0) {
    // The name is kept only on success; IsLoaded tests it and Restore reloads from it.
    m_strFileName = name;
    m_bRestoreFirst = (BYTE)(restoreFirst != 0);
  }
  return r;
}

int CFastPlane::InnerLoad(std::string name, int) {
  // This placeholder name loads nothing and succeeds.
  if (name == "#notdefined#") return 0;
  std::string suffix = GetSuffix(name);
  ToLower(suffix);
  // A file with suffix tqa becomes an alpha plane whose key position is reset to 0,0.
  if (suffix == "tqa") {
    const int r = LoadAlpha(name);
    if (r == 0) {
      SetColorKeyPos(0, 0);
      m_bHasAlpha = 1;
    }
    return r;
  }
  // An 8-bit screen decodes through a 32-bit DIB plane; other screens let the picture renderer
  // create the surface at the decoded size.
  if (GetCurrentScreenType() == eSurface_Palette8) return LoadThroughDIB(name);
  return LoadThroughPictureLoader(name);
}

int CFastPlane::LoadThroughPictureLoader(const std::string& name) {
  const int r = RenderPictureFile(name, *this, [this](int w, int h) { return InnerCreateSurface(w, h, false, false); });
  // Result 1 returns without a log line; any other failure is logged with its code.
  if (r == 1) return 1;
  if (r) {
    ErrorLog.Out(SJ("CFastPlane::InnerLoadで%sの読み込みに失敗(%d)"), name.c_str(), r);
    return r;
  }
  // The fourth byte of each XRGB/XBGR pixel is zeroed after decoding, and the plane is marked as
  // having no alpha.
  ClearAlphaByte();
  m_bHasAlpha = 0;
  ApplyColorKey();
  return 0;
}

int CFastPlane::LoadThroughDIB(const std::string& name) {
  // An 8-bit screen composes in RGB555: the picture is decoded by a 32-bit software plane and
  // converted into an RGB555 memory plane.
  CDIBPlane picture;
  picture.GetImpl()->SetUseDIBSection(true);
  const int r = CMissingFileLog::LoadOrLog(
      name, [&] { return picture.Load(name, 0); },
      [&](int code) { ErrorLog.Out(SJ("CFastPlane::InnerLoadで%sの読み込みに失敗(%d)"), name.c_str(), code); });
  if (r) return r;
  int w = 0, h = 0;
  picture.GetSize(&w, &h);
  if (InnerCreateSurface(w, h, false, false) != 0) {
    ErrorLog.Out(SJ("CFastPlane::InnerLoadで%sの読み込みに失敗(%d)"), name.c_str(), 4);
    return 4;
  }
  BltFromDIB32(&picture, 0, 0);
  // Restore reloads a plane with this mark when the screen later becomes RGB555.
  m_bMadeFor8Bit = 1;
  m_bHasAlpha = 0;
  ApplyColorKey();
  return 0;
}

int CFastPlane::LoadAlpha(std::string name) {
  // The picture is decoded into a 32-bit software plane, then converted into this alpha plane.
  CDIBPlane picture;
  picture.GetImpl()->SetUseDIBSection(true);
  const int r = picture.Load(name, 0);
  if (r) return r;
  int w = 0, h = 0;
  picture.GetSize(&w, &h);
  InnerCreateSurface(w, h, true, false);
  if (Lock() != 0) return 1;
  const SurfaceInfo* pic = picture.GetImpl()->GetSurfaceInfo();
  if (!pic->bValid) {
    Unlock();
    return 1;
  }
  // Pixels are copied only when the plane got an alpha type; otherwise the plane stays as cleared.
  if (IsAlphaSurfaceType(m_nSurfaceType))
    ImportARGB32Surface(pic, true, &m_SurfaceInfo, m_nSurfaceType, 0, 0, nullptr, nullptr, nullptr);
  Unlock();
  return 0;
}

void CFastPlane::ClearAlphaByte() {
  if (m_nSurfaceType != eSurface_XRGB8888 && m_nSurfaceType != eSurface_XBGR8888) return;
  if (Lock() != 0) return;
  for (int y = 0; y < m_nHeight; ++y) {
    BYTE* p = m_SurfaceInfo.pSurface + (ptrdiff_t)y * m_SurfaceInfo.lPitch;
    // Byte 3 of each 4-byte pixel is the spare one in both X layouts.
    for (int x = 0; x < m_nWidth; ++x) p[x * 4 + 3] = 0;
  }
  Unlock();
}

// ---- Colour key, fill colour and pixel reads ------------------------------------------------

void CFastPlane::ResetColorKey() {
  m_bColorKeyByPos = 1;
  m_nColorKeyX = 0;
  m_nColorKeyY = 0;
  m_nColorKey = 0;
}

int CFastPlane::SetColorKey(int r, int g, int b) {
  // Packs into COLORREF order, red in the low byte: 255,0,128 gives 0x8000FF.
  return SetColorKeyRGB((COLORREF)((r & 0xFF) | ((g << 8) & 0xFF00) | ((b << 16) & 0xFF0000)));
}

int CFastPlane::SetColorKeyRGB(COLORREF colour) {
  // The mode and colour are recorded before the conversion, so a later ApplyColorKey tries again
  // even when this type cannot express the colour.
  m_bColorKeyByPos = 0;
  m_rgbColorKey = colour;
  const int value = RGBToPixel(colour);
  if (value == -1) return -1;
  m_nColorKey = value;
  return 0;
}

int CFastPlane::SetColorKeyPos(int x, int y) {
  m_bColorKeyByPos = 1;
  m_nColorKeyX = x;
  m_nColorKeyY = y;
  // The colour read at the position is converted back into this surface's pixel format; a result
  // of -1 leaves the previous key.
  const int value = RGBToPixel(GetPixel(x, y));
  if (value == -1) return -1;
  m_nColorKey = value;
  return 0;
}

int CFastPlane::GetColorKey() { return m_nColorKey; }

int CFastPlane::ApplyColorKey() {
  if (m_bColorKeyByPos) {
    if (SetColorKeyPos(m_nColorKeyX, m_nColorKeyY) != 0)
      ErrorLog.Out(SJ("CFastPlane::位置指定型透過キーの設定に失敗"));
  } else {
    if (SetColorKeyRGB(m_rgbColorKey) != 0) ErrorLog.Out(SJ("CFastPlane::色指定型透過キーの設定に失敗"));
  }
  // Failures are only logged; the result is always 0.
  return 0;
}

int CFastPlane::RGBToPixel(COLORREF colour) { return ColorToSurfacePixel(m_nSurfaceType, colour); }

int CFastPlane::SetFillColor(COLORREF colour) {
  if (!m_lpSurface) return -1;
  m_rgbFillColor = colour;
  m_nFillColor = RGBToPixel(colour);
  // -1 without a surface, 1 when the colour has no pixel value in this type, else 0.
  return m_nFillColor == -1 ? 1 : 0;
}

int CFastPlane::GetFillColor() { return m_nFillColor; }

COLORREF CFastPlane::GetPixel(int x, int y) {
  if (Lock() != 0) return 0;
  const RECT& rc = m_SurfaceInfo.rcRect;
  // Bounds come from the recorded rectangle, so a 24-bit surface padded by one pixel still reads
  // only the width asked for.
  if (x < 0 || y < 0 || x >= rc.right || y >= rc.bottom) {
    Unlock();
    return (COLORREF)-1;
  }
  const int bpp = GetSurfaceBytesPerPixel(m_nSurfaceType);
  COLORREF colour = 0;
  // A type with no known pixel size reads as colour 0.
  if (bpp) {
    const BYTE* p = m_SurfaceInfo.pSurface + (ptrdiff_t)y * m_SurfaceInfo.lPitch + (ptrdiff_t)x * bpp;
    colour = SurfacePixelToColor(m_nSurfaceType, ReadSurfacePixel(m_nSurfaceType, p));
  }
  Unlock();
  return colour;
}

int CFastPlane::GetPixelAlpha(int x, int y) {
  if (Lock() != 0) return 0;
  const RECT& rc = m_SurfaceInfo.rcRect;
  if (x < 0 || y < 0 || x >= rc.right || y >= rc.bottom) {
    Unlock();
    return 0;
  }
  const int bpp = GetSurfaceBytesPerPixel(m_nSurfaceType);
  const BYTE* p = m_SurfaceInfo.pSurface + (ptrdiff_t)y * m_SurfaceInfo.lPitch + (ptrdiff_t)x * bpp;
  int alpha = 255;
  switch (m_nSurfaceType) {
    case eSurface_RGB565:
    case eSurface_RGB555:
    case eSurface_RGB888:
    case eSurface_BGR888:
    case eSurface_XRGB8888:
    case eSurface_XBGR8888:
      // Opaque types report alpha through the colour key: 0 on a key pixel, 255 elsewhere.
      alpha = ReadSurfacePixel(m_nSurfaceType, p) == (DWORD)m_nColorKey ? 0 : 255;
      break;
    case eSurface_RGB565A4:
    case eSurface_RGB555A4:
      // The four alpha bits sit in the low nibble of the third byte and are scaled up: 0x0F gives
      // 0xF0.
      alpha = (p[2] & 0x0F) << 4;
      break;
    case eSurface_ARGB8888:
    case eSurface_ABGR8888:
      alpha = p[3];
      break;
    default:
      break;
  }
  Unlock();
  return alpha;
}

// ---- Painting with GDI ----------------------------------------------------------------------

HDC CFastPlane::BeginPaint() {
  // A DIB-section plane always has its DC, so painting needs no surface DC.
  if (m_hDIBSection) return m_hDC;
  if (m_hDC) {
    ErrorLog.Out(SJ("CFastPlane::EndPaintが呼び出されていないのにBeginPaintが呼び出された"));
    return nullptr;
  }
  if (!m_lpSurface) return nullptr;
  HDC dc = nullptr;
  // GetDC holds the surface until EndPaint calls ReleaseDC.
  if (FAILED(m_lpSurface->GetDC(&dc)) || !dc) return nullptr;
  m_hDC = dc;
  return dc;
}

void CFastPlane::EndPaint() {
  if (m_hDIBSection) return;
  if (!m_hDC) {
    ErrorLog.Out(SJ("CFastPlane::BeginPaintが呼び出されていないのにEndPaintが呼び出された"));
    return;
  }
  // m_hDC is cleared only when the release succeeds; after a failed release, the next BeginPaint
  // refuses.
  if (m_lpSurface && SUCCEEDED(m_lpSurface->ReleaseDC(m_hDC))) m_hDC = nullptr;
}

// ---- Restoring after a display change --------------------------------------------------------

int CFastPlane::OnRestore() { return 0; }

int CFastPlane::Restore() {
  // Type 0 means never created, or released; there is nothing to restore.
  if (m_nSurfaceType == 0) return 0;
  const bool lost = m_lpSurface && m_lpSurface->IsLost() != DD_OK;
  if (!lost) {
    const int t = GetCurrentScreenType();
    // Screen types outside the known range leave the plane as it is.
    if (t < eSurface_Palette8 || t > eSurface_XBGR8888) return 0;
    const int type = m_nSurfaceType;
    bool current = false;
    switch (t) {
      case eSurface_Palette8:
        // Per screen type, the plane types that still suit it. E.g. on an RGB565 screen an RGB555
        // plane does not suit and is rebuilt.
        current = (type == eSurface_Palette8 && m_bForcedSurface) || type == eSurface_RGB555 ||
                  type == eSurface_RGB555A4;
        break;
      case eSurface_RGB565:
        current = type == eSurface_RGB565 || type == eSurface_RGB565A4;
        break;
      case eSurface_RGB555:
        // An RGB555 plane loaded through the 8-bit route is reloaded on a true RGB555 screen.
        current = (type == eSurface_RGB555 || type == eSurface_RGB555A4) && !(m_bMadeFor8Bit && IsLoaded());
        break;
      case eSurface_RGB888:
      case eSurface_XRGB8888:
        current = type == t || type == eSurface_ARGB8888;
        break;
      case eSurface_BGR888:
      case eSurface_XBGR8888:
        current = type == t || type == eSurface_ABGR8888;
        break;
    }
    if (current) return 0;
    // A plane that keeps its contents is copied into a temporary of the new type and back, so its
    // drawn pixels survive. If any step fails, it falls through to reload or recreate.
    if (m_bKeepContents) {
      if (m_nWidth == 0 || m_nHeight == 0) {
        SetFillColor(m_rgbFillColor);
        ApplyColorKey();
        return 0;
      }
      CFastPlane temp;
      if (temp.CreateSurface(m_nWidth, m_nHeight, HasAlpha()) == 0 &&
          temp.InnerBltOpaque(this, 0, 0) == eBlt_OK) {
        const bool alpha = m_bHasAlpha != 0, forced = m_bForcedSurface != 0;
        if (InnerCreateSurface(temp.m_nWidth, temp.m_nHeight, alpha, forced) == 0 &&
            InnerBltOpaque(&temp, 0, 0) == eBlt_OK) {
          SetFillColor(m_rgbFillColor);
          ApplyColorKey();
          return 0;
        }
      }
    }
  }
  int r = 0;
  if (IsLoaded()) {
    // Copied and put back, because InnerLoad's creation releases the plane and clears the name.
    const std::string name = m_strFileName;
    r = InnerLoad(name, m_bRestoreFirst);
    m_strFileName = name;
  } else if (m_nWidth != 0 && m_nHeight != 0) {
    // An unloaded plane is recreated blank at its old size, and its pixels are lost.
    InnerCreateSurface(m_nWidth, m_nHeight, m_bHasAlpha != 0, m_bForcedSurface != 0);
  }
  SetFillColor(m_rgbFillColor);
  ApplyColorKey();
  // OnRestore lets derived planes redraw their content; its result is ORed into Restore's.
  return r | OnRestore();
}

int CFastPlane::RestoreAll() {
  // Restoring makes and drops planes (temporary copies, text planes redrawn by OnRestore), so
  // the walk goes over a snapshot and skips planes that have gone meanwhile.
  const std::vector<CFastPlane*> snapshot(PlaneSet().begin(), PlaneSet().end());
  // Planes flagged to restore first go before the rest; the second pass visits them again.
  for (CFastPlane* p : snapshot)
    if (IsInPlaneSet(p) && p->m_bRestoreFirst) p->Restore();
  for (CFastPlane* p : snapshot)
    if (IsInPlaneSet(p)) p->Restore();
  return 0;
}
