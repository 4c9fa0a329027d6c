/*
 * Holds the pixel store of a 32-bit software plane and the operations that every implementation
 * form shares: making and freeing the surface, clearing, reading pixels and the key, loading
 * pictures, and choosing a blitter by alpha. When m_bUseDIBSection is set, the store is a GDI DIB
 * section with a memory DC; otherwise it is a zeroed, 16-byte-aligned heap block. The store is
 * described three times, by m_lpPixels, by the row table m_Lines and by m_SurfaceInfo.
 * InnerCreateSurface fills all three together and Release empties them together. The blitters
 * answer eBlt_Unsupported here.
 */
#include "engine/draw/CDIBPlaneImpl.h"

#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CDIBSection.h"
#include "engine/draw/CPictureLoader.h"
#include "engine/draw/CPictureLoaderFactoryHolder.h"
#include "engine/draw/ClipRectToPlane.h"
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/FilePath.h"
#include "platform/gdi.h"

#include <cstring>
#include <memory>
#include <new>

// m_bUseDIBSection starts at 0, so a surface uses the heap store unless that flag is set before
// the surface is made.
CDIBPlaneImpl::CDIBPlaneImpl()
    : m_lpRawBlock(nullptr),
      m_lpPixels(nullptr),
      m_rcRect{0, 0, 0, 0},
      m_lPitch(0),
      m_SurfaceInfo{},
      m_dwColorKey(0),
      m_dwFillColor(0),
      m_bUseDIBSection(0),
      m_hBitmap(nullptr),
      m_hDC(nullptr),
      m_bLoaded(0),
      m_Scratch{},
      m_bHasAlpha(0) {}

CDIBPlaneImpl::~CDIBPlaneImpl() { Release(); }

// ---- Surface ------------------------------------------------------------------------------

int CDIBPlaneImpl::InnerCreateSurface(int width, int height) {
  // Freeing first means that every failure below leaves an empty plane rather than the previous
  // surface.
  Release();
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      (long long)width * height > kMaxPixels)
    return 1;
  const size_t bytes = (size_t)width * (size_t)height * 4;
  if (m_bUseDIBSection) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The screen DC is needed only to create the section and is released at once. The memory DC
    // made afterwards keeps the bitmap selected, so GDI can draw into the same pixels, as
    // LoadPicture's Render does.
    HDC screen = ::GetDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (screen) ReleaseDC(nullptr, screen);
    if (!bitmap) return 1;
    m_hBitmap = bitmap;
    m_lpPixels = static_cast<DWORD*>(bits);
    m_hDC = CreateCompatibleDC(nullptr);
    SelectObject(m_hDC, m_hBitmap);
  } else {
    // Zeroed, so that pixels a short picture does not reach never show heap leftovers; the
    // start is rounded up to 16 bytes (a multiple of the 8 the pixel-pair loops need).
    m_lpRawBlock = new (std::nothrow) BYTE[bytes + 15]();
    if (!m_lpRawBlock) return 1;
    // For example, a block whose address ends in 0x08 starts its pixels at the next address ending
    // in 0x10, using 8 of the 15 spare bytes.
    m_lpPixels = reinterpret_cast<DWORD*>((reinterpret_cast<uintptr_t>(m_lpRawBlock) + 15) & ~uintptr_t(15));
  }
  // Releasing here also frees the pixel store that was just made.
  if (!m_Lines.Alloc((uint32_t)height)) {
    Release();
    return 1;
  }
  SetRect(&m_rcRect, 0, 0, width, height);
  // Rows are packed with no padding: a 640-wide plane has a pitch of 2560 bytes, and row r starts
  // r * 640 pixels in.
  m_lPitch = width * 4;
  for (int r = 0; r < height; ++r) m_Lines[(uint32_t)r] = m_lpPixels + (size_t)r * width;
  m_SurfaceInfo.pSurface = reinterpret_cast<BYTE*>(m_lpPixels);
  m_SurfaceInfo.lPitch = m_lPitch;
  m_SurfaceInfo.rcRect = m_rcRect;
  m_SurfaceInfo.bValid = 1;
  return 0;
}

int CDIBPlaneImpl::CreateSurface(int width, int height) {
  const int r = InnerCreateSurface(width, height);
  if (r) return r;
  // A new surface is filled with the fill colour, unlike the bare InnerCreateSurface, whose pixels
  // the loaders overwrite.
  Clear(0xFFFFFFFFu, nullptr);
  return 0;
}

int CDIBPlaneImpl::Release() {
  if (m_hDC) DeleteDC(m_hDC);
  m_hDC = nullptr;
  // A DIB section's pixels belong to the bitmap, so delete[] is used only for the heap block.
  if (m_hBitmap) {
    DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_lpRawBlock = nullptr;
  } else {
    delete[] m_lpRawBlock;
    m_lpRawBlock = nullptr;
  }
  m_lpPixels = nullptr;
  m_Lines.Free();
  m_bLoaded = 0;
  m_bHasAlpha = 0;
  m_SurfaceInfo.bValid = 0;
  m_SurfaceInfo.pSurface = nullptr;
  m_SurfaceInfo.lPitch = 0;
  SetRectEmpty(&m_SurfaceInfo.rcRect);
  SetRectEmpty(&m_rcRect);
  m_lPitch = 0;
  return 0;
}

int CDIBPlaneImpl::ClearAlpha() {
  if (!m_lpPixels) return 0;
  // The pitch is width * 4, so the plane is one run of right * bottom pixels; each pixel keeps its
  // RGB and loses its alpha byte.
  const size_t n = (size_t)m_rcRect.right * (size_t)m_rcRect.bottom;
  for (size_t i = 0; i < n; ++i) m_lpPixels[i] &= 0x00FFFFFFu;
  return 0;
}

int CDIBPlaneImpl::Clear(DWORD colour, const RECT* rc) {
  if (!m_lpPixels) return 1;
  // 0xFFFFFFFF stands for the fill colour, so Clear can never write that exact pixel value.
  if (colour == 0xFFFFFFFFu) colour = m_dwFillColor;
  // Cut to the plane on a copy: a rectangle meant for a larger plane, or one whose right is
  // left of its left, writes nothing outside this plane and stays as the caller gave it.
  RECT area;
  ClipRectToPlane(&m_rcRect, &area, rc);
  if (IsRectEmptyOrInverted(area)) return 0;
  for (int y = area.top; y < area.bottom; ++y) {
    DWORD* row = m_Lines[(uint32_t)y];
    for (int x = area.left; x < area.right; ++x) row[x] = colour;
  }
  return 0;
}

// ---- Pixels and keys ----------------------------------------------------------------------

void CDIBPlaneImpl::GetSize(int* width, int* height) const {
  *width = m_lpPixels ? m_rcRect.right : 0;
  *height = m_lpPixels ? m_rcRect.bottom : 0;
}

DWORD CDIBPlaneImpl::GetPixel(int x, int y) const {
  if (!m_lpPixels || x < 0 || y < 0 || x >= m_rcRect.right || y >= m_rcRect.bottom) return 0;
  return m_Lines[(uint32_t)y][x];
}

int CDIBPlaneImpl::GetPixelAlpha(int x, int y) {
  // With alpha data, the top byte is the answer. Otherwise a pixel equal to the key gives 0 and
  // any other pixel 255. Loaded pixels have their alpha byte cleared and the key is taken as 24
  // bits, so the two compare as whole values.
  if (m_bHasAlpha) return (int)(GetPixel(x, y) >> 24);
  if (!m_lpPixels || x < 0 || y < 0 || x >= m_rcRect.right || y >= m_rcRect.bottom) return 0;
  return GetPixel(x, y) == m_dwColorKey ? 0 : 255;
}

int CDIBPlaneImpl::SetColorKey(int red, int green, int blue) {
  m_dwColorKey = (DWORD)((((((unsigned)red & 0xFF) << 8) | ((unsigned)green & 0xFFFF)) << 8) |
                         ((unsigned)blue & 0xFFFFFF));
  return 0;
}

int CDIBPlaneImpl::SetColorKeyPos(int x, int y) {
  if (!m_lpPixels || x < 0 || y < 0 || x >= m_rcRect.right || y >= m_rcRect.bottom) return 1;
  // Only the RGB part is kept, so the key matches pixels whose alpha byte is zero.
  m_dwColorKey = GetPixel(x, y) & 0x00FFFFFFu;
  return 0;
}

bool CDIBPlaneImpl::HasAlpha() { return m_bHasAlpha != 0; }

BYTE& CDIBPlaneImpl::HasAlphaRef() { return m_bHasAlpha; }

// ---- Loading ------------------------------------------------------------------------------

int CDIBPlaneImpl::Load(std::string name, int checkScreen) {
  // This program never runs a DIB screen, so the screen check has nothing to look at.
  (void)checkScreen;
  // There are three paths. A tqa picture keeps its alpha. A DIB-section plane loads through the
  // picture loader. Anything else goes through a CDIBSection and returns 1, 2 or 3 for a failed
  // load, size or surface.
  Release();
  std::string suffix = GetSuffix(name);
  ToLower(suffix);
  if (suffix == "tqa") {
    const int r = LoadTqa(name);
    if (r == 0) {
      // Each path takes the key from the top-left pixel once the pixels are in place.
      SetColorKeyPos(0, 0);
      m_bLoaded = 1;
      m_bHasAlpha = 1;
    }
    return r;
  }
  if (m_bUseDIBSection) {
    const int r = LoadPicture(name);
    if (r == 0) {
      SetColorKeyPos(0, 0);
      m_bLoaded = 1;
    }
    return r;
  }
  CDIBSection section;
  if (section.Load(name, 32) != 0) return 1;
  int w = 0, h = 0;
  if (section.GetSize(&w, &h) != 0) return 2;
  if (InnerCreateSurface(w, h) != 0) return 3;
  std::memcpy(m_lpPixels, section.GetBits(), (size_t)w * (size_t)h * 4);
  // The copied alpha bytes are cleared, so keyed compares see only colour.
  ClearAlpha();
  m_bLoaded = 1;
  SetColorKeyPos(0, 0);
  return 0;
}

int CDIBPlaneImpl::LoadPicture(const std::string& name) {
  CFileObject file;
  std::unique_ptr<CPictureLoader> loader;
  int w = 0, h = 0;
  if (const int result = OpenPictureFile(name, file, loader, &w, &h)) return result;
  if (InnerCreateSurface(w, h) != 0) return 3;
  // A loader that can hand over 32-bit rows fills the surface directly and returns here. Otherwise
  // it renders through the memory DC, which exists only for DIB-section planes, the only case that
  // calls this.
  if (loader->GetPixels32(m_lpPixels, w * 4) == 0) return 0;
  if (loader->Render(m_hDC) != 0) return 4;
  ClearAlpha();
  return 0;
}

// ---- Dispatchers --------------------------------------------------------------------------

int CDIBPlaneImpl::BltAuto(CDIBPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                           const RECT* clip) {
  if (src && src->HasAlpha()) return BltAlpha(src, x, y, srcRect, dstSize, clip);
  return BltTransparent(src, x, y, srcRect, dstSize, clip);
}

int CDIBPlaneImpl::BlendBltAuto(CDIBPlane* src, int x, int y, int ratio, const RECT* srcRect,
                                const int* dstSize, const RECT* clip) {
  // Ratio 0 draws nothing and 256 copies. In between, ratio 64 packs to 0x404040 for the source
  // and 0xBFBFBF for the destination, and the source's alpha picks the family.
  if (ratio == 0) return 0;
  if (ratio == 256) return BltAuto(src, x, y, srcRect, dstSize, clip);
  const DWORD w = (DWORD)ratio | ((DWORD)ratio << 8) | ((DWORD)ratio << 16);
  if (src && src->HasAlpha()) return BlendBltAlphaRGB(src, x, y, 0xFFFFFFu - w, w, srcRect, dstSize, clip);
  return BlendBltTransparentRGB(src, x, y, 0xFFFFFFu - w, w, srcRect, dstSize, clip);
}

// ---- Blitters of the plain and MMX forms ------------------------------------------------------
// The base serves none of them: CDIBPlaneImplBlitters gives each its two bodies.

#define DIB_NOT_SERVED(Name, ...) \
  int CDIBPlaneImpl::Name(__VA_ARGS__) { return eBlt_Unsupported; }
#define DIB_COPY_ARGS CDIBPlane*, int, int, const RECT*, const int*, const RECT*
#define DIB_RATE_ARGS CDIBPlane*, int, int, DWORD, DWORD, const RECT*, const int*, const RECT*

// Calling any of these on a bare CDIBPlaneImpl returns eBlt_Unsupported without touching either
// plane.
DIB_NOT_SERVED(BltTransparent, DIB_COPY_ARGS)
DIB_NOT_SERVED(BltOpaque, DIB_COPY_ARGS)
DIB_NOT_SERVED(HalfBlendBltTransparent, DIB_COPY_ARGS)
DIB_NOT_SERVED(HalfBlendBltOpaque, DIB_COPY_ARGS)
DIB_NOT_SERVED(BlendBltTransparentRGB, DIB_RATE_ARGS)
DIB_NOT_SERVED(BlendBltOpaqueRGB, DIB_RATE_ARGS)
DIB_NOT_SERVED(AddBltKey, DIB_COPY_ARGS)
DIB_NOT_SERVED(AddBlt, DIB_COPY_ARGS)
DIB_NOT_SERVED(SubBltKey, DIB_COPY_ARGS)
DIB_NOT_SERVED(SubBlt, DIB_COPY_ARGS)
DIB_NOT_SERVED(BltTransparentClearAlpha, DIB_COPY_ARGS)
DIB_NOT_SERVED(BltOpaqueClearAlpha, DIB_COPY_ARGS)
DIB_NOT_SERVED(BlendBltAlphaRGB, DIB_RATE_ARGS)
DIB_NOT_SERVED(BltAlpha, DIB_COPY_ARGS)
DIB_NOT_SERVED(BltTransparentKeepAlpha, DIB_COPY_ARGS)
DIB_NOT_SERVED(BltOpaqueKeepAlpha, DIB_COPY_ARGS)
DIB_NOT_SERVED(BltTransparentMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(BltOpaqueMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(HalfBlendBltTransparentMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(HalfBlendBltOpaqueMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(BlendBltTransparentRGBMirror, DIB_RATE_ARGS)
DIB_NOT_SERVED(BlendBltOpaqueRGBMirror, DIB_RATE_ARGS)
DIB_NOT_SERVED(AddBltKeyMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(AddBltMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(SubBltKeyMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(SubBltMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(BltTransparentClearAlphaMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(BltOpaqueClearAlphaMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(BlendBltAlphaRGBMirror, DIB_RATE_ARGS)
DIB_NOT_SERVED(BltAlphaMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(BltTransparentKeepAlphaMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(BltOpaqueKeepAlphaMirror, DIB_COPY_ARGS)
DIB_NOT_SERVED(AddColorBlt, DWORD, const RECT*)
DIB_NOT_SERVED(SubColorBlt, DWORD, const RECT*)

#undef DIB_NOT_SERVED
#undef DIB_COPY_ARGS
#undef DIB_RATE_ARGS

// Draws nothing, by design.
int CDIBPlaneImpl::NullBlt(CDIBPlane*, int, int, const RECT*, const int*, const RECT*) { return 0; }
