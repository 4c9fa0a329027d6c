// The interface through which everything draws: scenes, sprites, text, transitions and the
// screen's layers hold planes as CAbstractPlane pointers and call these slots.
#pragma once

#include "engine/draw/SurfaceInfo.h"
#include "platform/win32types.h"

#include <string>

enum PlaneKind : int {
  ePlaneKind_None = 0,        // no screen
  ePlaneKind_DirectDraw = 1,  // CPlane
  ePlaneKind_DIB = 2,         // CDIBPlane
  ePlaneKind_Fast = 3,        // CFastPlane
};

// Meaning of (x, y) in BltAtAnchor.
enum BltAnchor : int {
  eBltAnchor_Center = 0,
  eBltAnchor_TopLeft = 1,
  eBltAnchor_TopRight = 2,
  eBltAnchor_BottomLeft = 3,
  eBltAnchor_BottomRight = 4,
};

// One unstretched tile of a batch: the source rectangle src drawn with its top-left corner at
// (x, y).
struct BltTile {
  int x, y;
  RECT src;
};

// The slot that draws every tile of a batch.
enum BltTileSlot : int {
  eTileSlot_Opaque = 0,       // BltOpaque
  eTileSlot_Transparent = 1,  // BltTransparent
  eTileSlot_BlendAlpha = 2,   // BlendBltAlpha with the batch's ratio
  eTileSlot_Auto = 3,         // BltAuto
};

// A blit's destination is always the object called. srcRect null means the whole source,
// dstSize (two ints, width then height) null means 1:1, clip null the whole destination.
// Blits return a BltResult.
class CAbstractPlane {
 public:
  virtual ~CAbstractPlane();
  virtual int GetPlaneKind();
  virtual int BltTransparent(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
                             const int* dstSize = nullptr, const RECT* clip = nullptr) = 0;
  virtual int BltOpaque(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
                        const int* dstSize = nullptr, const RECT* clip = nullptr) = 0;
  // ratio: source weight 0..255; these pack it into channel rates and call the RGB form.
  virtual int BlendBltTransparent(CAbstractPlane* src, int x, int y, int ratio,
                                  const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                                  const RECT* clip = nullptr);
  virtual int BlendBltTransparentRGB(CAbstractPlane* src, int x, int y, DWORD dstRates,
                                     DWORD srcRates, const RECT* srcRect = nullptr,
                                     const int* dstSize = nullptr, const RECT* clip = nullptr) = 0;
  virtual int BlendBltOpaque(CAbstractPlane* src, int x, int y, int ratio,
                             const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                             const RECT* clip = nullptr);
  virtual int BlendBltOpaqueRGB(CAbstractPlane* src, int x, int y, DWORD dstRates,
                                DWORD srcRates, const RECT* srcRect = nullptr,
                                const int* dstSize = nullptr, const RECT* clip = nullptr) = 0;
  virtual int BlendBltAlpha(CAbstractPlane* src, int x, int y, int ratio,
                            const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                            const RECT* clip = nullptr);
  virtual int BlendBltAlphaRGB(CAbstractPlane* src, int x, int y, DWORD dstRates,
                               DWORD srcRates, const RECT* srcRect = nullptr,
                               const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BltAlpha(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
                       const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int BlendBltAlphaWhole(CAbstractPlane* src, int x, int y, int ratio) = 0;
  virtual int MosaicBlt(int blockSize, const RECT* rc = nullptr) = 0;
  virtual int FlushBlt(const RECT* rc = nullptr) = 0;
  virtual void GetSize(int* width, int* height) = 0;
  virtual bool IsLoaded() = 0;
  virtual bool HasAlpha();
  virtual int Clear(const RECT* rc = nullptr) = 0;
  virtual int BlendBltAuto(CAbstractPlane* src, int x, int y, int ratio,
                           const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                           const RECT* clip = nullptr);
  virtual int BltAuto(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
                      const int* dstSize = nullptr, const RECT* clip = nullptr);
  // Draws the tiles in order, each exactly as its own call of the slot would (results are not
  // reported); a slot outside 0 to 3 draws nothing. A plane may pay the per-call work
  // (locks, checks, dispatch) once for the whole batch; this form calls the slot per tile.
  virtual void BltTiles(CAbstractPlane* src, int slot, int ratio, const BltTile* tiles, int count,
                         const RECT* clip);
  // Returns BlendBltAuto's result, -1 for a null source, -2 for an unknown anchor.
  virtual int BltAtAnchor(CAbstractPlane* src, int x, int y, int anchor, int ratio);
  virtual int Load(std::string name, int restoreFirst = 0) = 0;
  virtual int LoadForDepth(std::string name8, std::string nameOther, int restoreFirst = 0) = 0;
  virtual void Release() = 0;
  virtual int SetColorKey(int r, int g, int b) = 0;
  virtual int SetColorKeyPos(int x, int y) = 0;
  virtual int CreateSurface(int width, int height, bool alpha = false);
  virtual int GetPixelAlpha(int x, int y);

  // Channel-rate words for a ratio: only its low byte counts.
  static DWORD DstRatesOf(int ratio) { return 0xFFFFFFu - (DWORD)(ratio & 0xFF) * 0x010101u; }
  static DWORD SrcRatesOf(int ratio) { return (DWORD)(ratio & 0xFF) * 0x010101u; }
};
