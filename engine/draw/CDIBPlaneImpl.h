// The pixels of a 32-bit software plane (0xAARRGGBB, rows top-down, no padding) and its
// blitters. The plane handle CDIBPlane forwards to one of these, picked by the processor.
//
// The blitters that have a plain and an MMX form answer eBlt_Unsupported in the base;
// CDIBPlaneImplX86 and CDIBPlaneImplMMX give them their bodies (CDIBPlaneImplBlitters).
#pragma once

#include "engine/draw/SurfaceInfo.h"
#include "engine/foundation/COwnedArray.h"
#include "platform/win32types.h"

#include <string>

class CDIBPlane;
class CWaveMap;

class CDIBPlaneImpl {
 public:
  CDIBPlaneImpl();
  virtual ~CDIBPlaneImpl();
  CDIBPlaneImpl(const CDIBPlaneImpl&) = delete;
  CDIBPlaneImpl& operator=(const CDIBPlaneImpl&) = delete;

  // Slot 0: 0 loaded, else the failing step's code (see LoadTqa and LoadPicture).
  virtual int Load(std::string name, int checkScreen);

  // Two-plane blits onto this plane; src is the source plane. Rates are three 8-bit weights
  // laid out like a pixel (red in bits 16..23).
  virtual int BltTransparent(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                             const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BltOpaque(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                        const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int HalfBlendBltTransparent(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                      const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int HalfBlendBltOpaque(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                 const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BlendBltTransparentRGB(CDIBPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                                     const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                                     const RECT* clip = nullptr);
  virtual int BlendBltOpaqueRGB(CDIBPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                                const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                                const RECT* clip = nullptr);
  virtual int AddBltKey(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                        const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int AddBlt(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                     const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int SubBltKey(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                        const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int SubBlt(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                     const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BltTransparentClearAlpha(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                       const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BltOpaqueClearAlpha(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                  const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BlendBltAlphaRGB(CDIBPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                               const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                               const RECT* clip = nullptr);
  virtual int BltAlpha(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                       const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BltTransparentKeepAlpha(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                      const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BltOpaqueKeepAlpha(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                 const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BltTransparentMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                   const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BltOpaqueMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                              const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int HalfBlendBltTransparentMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                            const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int HalfBlendBltOpaqueMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                       const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BlendBltTransparentRGBMirror(CDIBPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                                           const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                                           const RECT* clip = nullptr);
  virtual int BlendBltOpaqueRGBMirror(CDIBPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                                      const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                                      const RECT* clip = nullptr);
  virtual int AddBltKeyMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                              const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int AddBltMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                           const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int SubBltKeyMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                              const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int SubBltMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                           const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BltTransparentClearAlphaMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                             const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BltOpaqueClearAlphaMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                        const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BlendBltAlphaRGBMirror(CDIBPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                                     const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                                     const RECT* clip = nullptr);
  virtual int BltAlphaMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                             const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BltTransparentKeepAlphaMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                            const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BltOpaqueKeepAlphaMirror(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                       const int* dstSize = nullptr, const RECT* clip = nullptr);
  // ratio 0 to 256: 0 draws nothing, 256 is BltAuto, anything else blends.
  virtual int BlendBltAuto(CDIBPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                           const int* dstSize = nullptr, const RECT* clip = nullptr);
  // BltAlpha for a source with alpha, else BltTransparent.
  virtual int BltAuto(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                      const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual bool HasAlpha();
  virtual BYTE& HasAlphaRef();
  virtual int RuleAlphaBlt(CDIBPlane* src, int len, int end, int a, int b, const RECT* rc = nullptr);
  virtual int BltFadeAlpha(CDIBPlane* src, int level, const RECT* rc = nullptr);
  virtual int PolygonBltTransparent(CDIBPlane* src, const POINT* srcPoints, const POINT* dstPoints,
                                    const RECT* clip, int spanMode);
  virtual int PolygonBltTransparentFromRect(CDIBPlane* src, const RECT* srcRect, const POINT* dstPoints,
                                            const RECT* clip);
  virtual int PolygonBltTransparentToRect(CDIBPlane* src, const POINT* srcPoints, const RECT* dstRect,
                                          const RECT* clip);
  virtual int PolygonBltOpaque(CDIBPlane* src, const POINT* srcPoints, const POINT* dstPoints,
                               const RECT* clip, int spanMode);
  virtual int PolygonBltOpaqueFromRect(CDIBPlane* src, const RECT* srcRect, const POINT* dstPoints,
                                       const RECT* clip);
  virtual int PolygonBltOpaqueToRect(CDIBPlane* src, const POINT* srcPoints, const RECT* dstRect,
                                     const RECT* clip);
  virtual int RotateBltTransparent(CDIBPlane* src, const RECT* srcRect, int x, int y, int angle, int zoom,
                                   int anchor, const RECT* clip);
  virtual int RotateBltOpaque(CDIBPlane* src, const RECT* srcRect, int x, int y, int angle, int zoom,
                              int anchor, const RECT* clip);
  virtual int NullBlt(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                      const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int WaveBlt(CDIBPlane* src, CWaveMap* map, int x, int y, const RECT* srcRect = nullptr,
                      const RECT* clip = nullptr);
  // In-place effects on a rectangle of this plane (null: the whole plane).
  virtual int AddColorBlt(DWORD colour, const RECT* rc = nullptr);
  virtual int SubColorBlt(DWORD colour, const RECT* rc = nullptr);
  virtual int BlurBlt(const RECT* rc = nullptr);
  virtual int MosaicBlt(int blockSize, const RECT* rc = nullptr);
  virtual int FlushBlt(const RECT* rc = nullptr);
  virtual int FadeBlt(int level, const RECT* rc = nullptr);
  virtual int FadeAlpha(int level, const RECT* rc = nullptr);
  virtual int InvertAlpha(const RECT* rc = nullptr);
  // With alpha the pixel's alpha byte; without, 0 for the colour key (whole pixel) and 255
  // elsewhere. 0 outside the plane.
  virtual int GetPixelAlpha(int x, int y);

  // Chooses a DIB section (true) or an aligned heap buffer for the next surface.
  void SetUseDIBSection(bool use) { m_bUseDIBSection = use; }
  // Makes the surface and fills it with the fill colour; 0 done, 1 failed (empty).
  int CreateSurface(int width, int height);
  // Makes the surface without filling it; 0 done, 1 failed (empty).
  int InnerCreateSurface(int width, int height);
  int LoadPicture(const std::string& name);
  // Reads a "tqa" image: 0 loaded; 1 the file cannot be read or is damaged; 2 no picture can be
  // made of its size; 3 its packed data is empty.
  int LoadTqa(const std::string& name);
  int ClearAlpha();
  int Release();
  bool IsLoaded() const { return m_bLoaded != 0; }
  // colour 0xFFFFFFFF stands for the fill colour; rc null for the whole plane. The rectangle
  // is cut to the plane. 1 when the plane has no pixels.
  int Clear(DWORD colour, const RECT* rc = nullptr);
  int SetColorKey(int red, int green, int blue);
  // 1 when (x, y) is outside the plane (key unchanged); else the key is that pixel without alpha.
  int SetColorKeyPos(int x, int y);
  DWORD GetColorKey() const { return m_dwColorKey; }
  void SetFillColor(DWORD colour) { m_dwFillColor = colour; }
  DWORD GetFillColor() const { return m_dwFillColor; }
  // 0 outside the plane.
  DWORD GetPixel(int x, int y) const;
  void GetSize(int* width, int* height) const;
  const RECT* GetRect() const { return &m_rcRect; }
  DWORD* GetBits() const { return m_lpPixels; }
  HDC GetDC() const { return m_hDC; }
  LONG GetPitch() const { return m_lPitch; }
  DWORD* const* GetLineTable() const { return m_Lines.get(); }
  const SurfaceInfo* GetSurfaceInfo() const { return &m_SurfaceInfo; }

  // Clip a two-plane blit onto this plane and prepare its stepping in the blit scratch:
  // 0 something is to be drawn, 1 nothing. Neither the caller's rectangles nor anything
  // outside the two planes is touched, whatever the position, size or source rectangle.
  int SetupBlt(CDIBPlane* src, int x, int y, const RECT* srcRect, const int* dstSize, const RECT* clip);
  // The same for a left-right mirrored blit (the source read from its right edge leftwards).
  int SetupBltMirror(CDIBPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                     const RECT* clip);

  // Largest picture side and pixel count a plane is made with; sizes from files are bounded
  // before any byte count is formed.
  static constexpr int kMaxSide = 16384;
  static constexpr long long kMaxPixels = 1LL << 26;

 protected:
  // The clipped rectangles and stepping terms that the blitters' set-up leaves for their
  // loops; rewritten by every blit.
  struct BltScratch {
    RECT rcSrc;
    RECT rcDst;
    BYTE bUnscaled;
    LONG nErrX, nRemX, nDenX, nStepX;
    LONG nErrY, nRemY, nDenY, nStepY;
  };

  BYTE* m_lpRawBlock;
  DWORD* m_lpPixels;
  RECT m_rcRect;
  COwnedArray<DWORD*> m_Lines;
  LONG m_lPitch;
  SurfaceInfo m_SurfaceInfo;
  DWORD m_dwColorKey;
  DWORD m_dwFillColor;
  BYTE m_bUseDIBSection;
  HBITMAP m_hBitmap;
  HDC m_hDC;
  BYTE m_bLoaded;
  BltScratch m_Scratch;
  BYTE m_bHasAlpha;

 private:
  // The keyed and opaque polygon fills differ only in the key test.
  int PolygonBlt(CDIBPlane* src, const POINT* srcPoints, const POINT* dstPoints, const RECT* clip, int spanMode,
                 bool keyed);

  int SetupBltCommon(CDIBPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                     const RECT* clip, bool mirror);
};
