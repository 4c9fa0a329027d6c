// The plane of plane kind 1: one DirectDraw offscreen surface in the screen's own format,
// without alpha. Unscaled copies go through BltFast, pictures arrive through GDI, and the
// stretches, per-channel blends, mosaic and negation run in software on the locked surfaces.
// Its colour key lives in the surface as the source colour key.
#pragma once

#include "engine/draw/CAbstractPlane.h"
#include "platform/win32types.h"

#include <optional>
#include <set>
#include <string>

struct IDirectDrawSurface;

class CPlane : public CAbstractPlane {
 public:
  CPlane();
  ~CPlane() override;
  CPlane(const CPlane&) = delete;
  CPlane& operator=(const CPlane&) = delete;

  // Slots of the plane interface. Sources must be CPlanes too; any other source counts as a
  // plane without a surface.
  int GetPlaneKind() override;
  int BltTransparent(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
                     const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int BltOpaque(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
                const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int BlendBltTransparentRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                             const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                             const RECT* clip = nullptr) override;
  int BlendBltOpaqueRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                        const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                        const RECT* clip = nullptr) override;
  // No alpha: these answer -1.
  int BlendBltAlphaRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                       const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                       const RECT* clip = nullptr) override;
  int BltAlpha(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
               const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int BlendBltAlphaWhole(CAbstractPlane* src, int x, int y, int ratio) override;
  int MosaicBlt(int blockSize, const RECT* rc = nullptr) override;
  int FlushBlt(const RECT* rc = nullptr) override;
  void GetSize(int* width, int* height) override;
  bool IsLoaded() override;
  int Clear(const RECT* rc = nullptr) override;
  int Load(std::string name, int restoreFirst = 0) override;
  int LoadForDepth(std::string name8, std::string nameOther, int restoreFirst = 0) override;
  void Release() override;
  int SetColorKey(int r, int g, int b) override;
  int SetColorKeyPos(int x, int y) override;
  int CreateSurface(int width, int height, bool alpha) override;

  // Slots of its own.
  virtual int ReservedZero();
  // Position mode at (0, 0); the surface's key stays as it is.
  virtual void ResetColorKey();
  // 0, or 1 file, 2 format, 3 size, 4 surface, 5 DC, 6 drawing, 7 loader finish.
  virtual int InnerLoad(std::string name, int restoreFirst);
  // 0, 1 no DirectDraw object, 2 the surface could not be made.
  virtual int CreateSurface(int width, int height);

  void ReleaseSurface();
  int ApplyColorKey();
  int SetColorKeyRGB(COLORREF colour);
  int SetFillColor(COLORREF colour);
  int GetFillColor() const { return m_nFillColor; }
  // Fills the rectangle (null = whole surface) with the fill pixel value; Blt's result.
  int ColorFill(const RECT* rc);
  HDC BeginPaint();
  void EndPaint();
  // On a 32-bit screen clears the bits outside the colour masks that GDI may leave set.
  void ClearMSB();
  IDirectDrawSurface* GetSurface() const { return m_lpSurface; }
  static int GetScreenBpp();

  // The unscaled copies through BltFast; BltFast's result, -1 without a surface, 1 without a
  // DirectDraw object, 3 without a source surface, 0 when nothing is left after clipping.
  int BltFastKey(CAbstractPlane* src, int x, int y, const RECT* srcRect, const RECT* clip);
  int BltFastOpaque(CAbstractPlane* src, int x, int y, const RECT* srcRect, const RECT* clip);

  // Software blits. Weights: 2 for the channel under the red mask, 1 green, 0 blue (bytes 2,
  // 1, 0 of 24-bit pixels); a channel is (source x source weight + destination x destination
  // weight) >> 8. Results: -1 no surface, 1 no DirectDraw object, 2 this plane has no surface
  // or cannot be locked, 3 the same of the source, 0 done (also nothing left for BlendBlt),
  // 4 nothing left for BltR.
  int BlendBlt(CAbstractPlane* src, int x, int y, BYTE srcW2, BYTE srcW1, BYTE srcW0, BYTE dstW2,
               BYTE dstW1, BYTE dstW0, const RECT* srcRect, const RECT* clip, bool keyed);
  // Stretched copy of the source rectangle to dstSize[0] x dstSize[1] pixels at (x, y).
  int BltR(CAbstractPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
           const RECT* clip, bool keyed);
  // Stretched blend.
  int BltR(CAbstractPlane* src, int x, int y, BYTE srcW2, BYTE srcW1, BYTE srcW0, BYTE dstW2,
           BYTE dstW1, BYTE dstW0, const RECT* srcRect, const int* dstSize, const RECT* clip,
           bool keyed);

  // The pixel value that the surface stores for a colour (written through GDI and read back;
  // the surface's first pixels are left as they were), -1 on failure.
  static int DDColorMatch(IDirectDrawSurface* surface, COLORREF colour);
  // The colour bits of a pixel, -1 outside the surface or on failure.
  static int DDGetPixel(IDirectDrawSurface* surface, int x, int y);

  static const std::set<CPlane*>& GetPlaneSet();

  // The six weights of a blend, as the blit loops take them.
  struct Weights;

 private:
  // The plane behind an abstract one when it is a CPlane, else null.
  static CPlane* AsPlane(CAbstractPlane* plane);
  int BltFastCommon(CAbstractPlane* src, int x, int y, const RECT* srcRect, const RECT* clip,
                    bool keyed);
  // What an unscaled blit from src to (*x, *y) reads: the source plane and its rectangle cut
  // to the source and the clip (x and y move with it). Answers the blit's result when there
  // is nothing to draw, and nothing when the blit goes on.
  std::optional<int> UnscaledSource(CAbstractPlane* src, const RECT* srcRect, const RECT* clip, CPlane** s,
                                    RECT* r, int* x, int* y) const;
  // Cuts the source rectangle to the source's size (moving x and y with its left and top
  // edges), then to the clip; false when nothing is left.
  static bool ClipUnscaled(const RECT& clip, int srcWidth, int srcHeight, RECT* srcRect, int* x,
                           int* y);
  // The clip rectangle (or the whole plane) cut to this plane.
  RECT ClipOf(const RECT* clip) const;
  static HRESULT LockWhole(IDirectDrawSurface* surface, void* desc, DWORD flags);
  int BlendBltCore(CAbstractPlane* src, int x, int y, const Weights* w, const RECT* srcRect,
                   const RECT* clip, bool keyed);
  int BltRCore(CAbstractPlane* src, int x, int y, const Weights* w, const RECT* srcRect,
               const int* dstSize, const RECT* clip, bool keyed);

  IDirectDrawSurface* m_lpSurface = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  BYTE m_bLoaded = 0;
  BYTE m_bColorKeyByPos = 1;
  COLORREF m_rgbColorKey = 0;
  int m_nColorKeyX = 0;
  int m_nColorKeyY = 0;
  HDC m_hDC = nullptr;
  COLORREF m_rgbFillColor = 0;
  int m_nFillColor = 0;
};
