// DirectDraw over memory: the emulated display (mode, pixel format), surfaces in the exact
// pixel format of the display, clippers and palettes. The display's real mode never changes.
#pragma once

#include "platform/gdi.h"
#include "platform/win32types.h"

#define DD_OK S_OK
#define DDERR_GENERIC E_FAIL
#define DDERR_INVALIDPARAMS E_INVALIDARG
#define DDERR_OUTOFMEMORY E_OUTOFMEMORY
#define DDERR_UNSUPPORTED E_NOTIMPL
#define DDERR_SURFACELOST ((HRESULT)0x887601C2L)
#define DDERR_WASSTILLDRAWING ((HRESULT)0x8876021CL)
#define DDERR_WRONGMODE ((HRESULT)0x8876024BL)
#define DDERR_UNSUPPORTEDMODE ((HRESULT)0x8876024EL)
#define DDERR_NOEXCLUSIVEMODE ((HRESULT)0x887600E1L)
#define DDERR_NOTLOCKED ((HRESULT)0x887602E6L)
#define DDERR_DCALREADYCREATED ((HRESULT)0x8876026CL)
#define DDERR_NODC ((HRESULT)0x8876024FL)
#define DDERR_ALREADYINITIALIZED ((HRESULT)0x88760005L)
#define DDERR_NOTINITIALIZED ((HRESULT)0x800401F0L)
#define DDERR_INVALIDPIXELFORMAT ((HRESULT)0x88760091L)
#define DDERR_NOCOLORKEY ((HRESULT)0x887600D7L)

#define DDSD_CAPS 0x00000001u
#define DDSD_HEIGHT 0x00000002u
#define DDSD_WIDTH 0x00000004u
#define DDSD_PITCH 0x00000008u
#define DDSD_PIXELFORMAT 0x00001000u
#define DDSD_LPSURFACE 0x00000800u

#define DDSCAPS_OFFSCREENPLAIN 0x00000040u
#define DDSCAPS_PRIMARYSURFACE 0x00000200u
#define DDSCAPS_SYSTEMMEMORY 0x00000800u
#define DDSCAPS_VIDEOMEMORY 0x00004000u

#define DDSCL_FULLSCREEN 0x00000001u
#define DDSCL_NORMAL 0x00000008u
#define DDSCL_EXCLUSIVE 0x00000010u

#define DDLOCK_WAIT 0x00000001u
#define DDBLT_WAIT 0x01000000u
#define DDBLTFAST_NOCOLORKEY 0x00000000u
#define DDBLTFAST_WAIT 0x00000010u
#define DDBLTFAST_SRCCOLORKEY 0x00000001u
#define DDBLT_COLORFILL 0x00000400u

#define DDCKEY_SRCBLT 0x00000008u

#define DDPF_PALETTEINDEXED8 0x00000020u
#define DDPF_RGB 0x00000040u

#define DDPCAPS_8BIT 0x00000004u
#define DDPCAPS_ALLOW256 0x00000040u

// IDirectDraw::Initialize's driver identifier for emulation only.
#define DDCREATE_EMULATIONONLY ((GUID*)(intptr_t)2)

struct DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwFourCC;
  DWORD dwRGBBitCount;
  DWORD dwRBitMask;
  DWORD dwGBitMask;
  DWORD dwBBitMask;
  DWORD dwRGBAlphaBitMask;
};

struct DDSCAPS {
  DWORD dwCaps;
};

struct DDSURFACEDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  LONG lPitch;
  DWORD dwBackBufferCount;
  DWORD dwRefreshRate;
  DWORD dwAlphaBitDepth;
  DWORD dwReserved;
  void* lpSurface;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};

// A colour key: pixel values from the low to the high value (both inclusive) are keyed.
struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue;
  DWORD dwColorSpaceHighValue;
};

// What Blt reads of its effects record: the fill pixel value of DDBLT_COLORFILL.
struct DDBLTFX {
  DWORD dwSize;
  DWORD dwFillColor;
};

struct IDirectDrawClipper {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT SetHWnd(DWORD flags, HWND hwnd) = 0;
  virtual HRESULT GetHWnd(HWND* hwnd) = 0;

 protected:
  virtual ~IDirectDrawClipper() = default;
};

struct IDirectDrawPalette {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, PALETTEENTRY* entries) = 0;
  virtual HRESULT SetEntries(DWORD flags, DWORD base, DWORD count, const PALETTEENTRY* entries) = 0;

 protected:
  virtual ~IDirectDrawPalette() = default;
};

struct IDirectDrawSurface {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) = 0;
  // Locks the whole surface (rect must be null); the pointer stays the same for the
  // surface's life.
  virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) = 0;
  virtual HRESULT Unlock(void* rect) = 0;
  // A DC that draws in the surface's own format.
  virtual HRESULT GetDC(HDC* dc) = 0;
  virtual HRESULT ReleaseDC(HDC dc) = 0;
  virtual HRESULT IsLost() = 0;
  virtual HRESULT Restore() = 0;
  virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
  virtual HRESULT GetClipper(IDirectDrawClipper** clipper) = 0;
  virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
  // Copies between surfaces of the same pixel format (stretching by nearest pixel when the
  // rectangles differ in size), clipped to this surface.
  virtual HRESULT Blt(RECT* dstRect, IDirectDrawSurface* src, RECT* srcRect, DWORD flags,
                      void* fx) = 0;
  // DDBLT_COLORFILL: fx (a DDBLTFX) gives the pixel value written over dstRect (null = the
  // whole surface), cut to the surface; src is not used.
  // BltFast with DDBLTFAST_SRCCOLORKEY skips the source pixels that match the source's
  // DDCKEY_SRCBLT key (16/32 bits: the pixel's colour bits, 8 bits: the byte, 24 bits: the
  // three bytes); a source without a key draws every pixel.
  virtual HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* src, RECT* srcRect,
                          DWORD flags) = 0;
  // Only DDCKEY_SRCBLT is kept; null removes it. GetColorKey answers DDERR_NOCOLORKEY when
  // none is set.
  virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) {
    (void)flags;
    (void)key;
    return DDERR_UNSUPPORTED;
  }
  virtual HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) {
    (void)flags;
    (void)key;
    return DDERR_UNSUPPORTED;
  }

 protected:
  virtual ~IDirectDrawSurface() = default;
};

struct IDirectDraw {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT Initialize(GUID* driver) = 0;
  virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
  virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp) = 0;
  virtual HRESULT RestoreDisplayMode() = 0;
  virtual HRESULT GetDisplayMode(DDSURFACEDESC* desc) = 0;
  // Offscreen surfaces need width and height; without DDSD_PIXELFORMAT they take the
  // display's format. The primary has the display's size and format.
  virtual HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, void* outer) = 0;
  virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, void* outer) = 0;
  virtual HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette,
                                void* outer) = 0;
  virtual HRESULT FlipToGDISurface() = 0;

 protected:
  virtual ~IDirectDraw() = default;
};

// Stands in for CoCreateInstance(CLSID_DirectDraw, ..., IID_IDirectDraw): a new object that
// still needs Initialize.
HRESULT CreateDirectDrawInstance(IDirectDraw** out);

// The emulated display, for the GDI side of the layer.
int DisplayBitsPerPixel();
void DisplaySize(int* width, int* height);
