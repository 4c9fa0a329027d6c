/*
 * Default bodies of the plane interface. The ratio forms of the blend slots turn a 0..255 source
 * weight into two channel-rate words and call the matching RGB slot. The Auto forms choose the
 * alpha family or the keyed family from the source's HasAlpha. BltTiles and BltAtAnchor reduce to
 * ordinary calls of those slots. Slots a plane may lack draw nothing and return success or a fixed
 * code.
 */
#include "engine/draw/CAbstractPlane.h"

CAbstractPlane::~CAbstractPlane() = default;

int CAbstractPlane::GetPlaneKind() { return ePlaneKind_None; }

// Ratio 64 becomes srcRates 0x404040 and dstRates 0xBFBFBF; ratio 300 keeps only its low byte, 44.
int CAbstractPlane::BlendBltTransparent(CAbstractPlane* src, int x, int y, int ratio,
                                        const RECT* srcRect, const int* dstSize, const RECT* clip) {
  return BlendBltTransparentRGB(src, x, y, DstRatesOf(ratio), SrcRatesOf(ratio), srcRect, dstSize,
                                clip);
}

int CAbstractPlane::BlendBltOpaque(CAbstractPlane* src, int x, int y, int ratio,
                                   const RECT* srcRect, const int* dstSize, const RECT* clip) {
  return BlendBltOpaqueRGB(src, x, y, DstRatesOf(ratio), SrcRatesOf(ratio), srcRect, dstSize,
                           clip);
}

int CAbstractPlane::BlendBltAlpha(CAbstractPlane* src, int x, int y, int ratio,
                                  const RECT* srcRect, const int* dstSize, const RECT* clip) {
  return BlendBltAlphaRGB(src, x, y, DstRatesOf(ratio), SrcRatesOf(ratio), srcRect, dstSize,
                          clip);
}

// The base draws nothing here but still returns success, so a plane without an alpha path skips
// alpha blits without an error.
int CAbstractPlane::BlendBltAlphaRGB(CAbstractPlane*, int, int, DWORD, DWORD, const RECT*,
                                     const int*, const RECT*) {
  return eBlt_OK;
}

int CAbstractPlane::BltAlpha(CAbstractPlane*, int, int, const RECT*, const int*, const RECT*) {
  return eBlt_OK;
}

bool CAbstractPlane::HasAlpha() { return false; }

int CAbstractPlane::BlendBltAuto(CAbstractPlane* src, int x, int y, int ratio,
                                 const RECT* srcRect, const int* dstSize, const RECT* clip) {
  // A full weight (255 or more) is a plain copy, and it goes through BltAuto so that the alpha
  // choice is still made there.
  if (ratio >= 255) return BltAuto(src, x, y, srcRect, dstSize, clip);
  if (src && src->HasAlpha()) return BlendBltAlpha(src, x, y, ratio, srcRect, dstSize, clip);
  return BlendBltTransparent(src, x, y, ratio, srcRect, dstSize, clip);
}

int CAbstractPlane::BltAuto(CAbstractPlane* src, int x, int y, const RECT* srcRect,
                            const int* dstSize, const RECT* clip) {
  if (src && src->HasAlpha()) return BltAlpha(src, x, y, srcRect, dstSize, clip);
  return BltTransparent(src, x, y, srcRect, dstSize, clip);
}

void CAbstractPlane::BltTiles(CAbstractPlane* src, int slot, int ratio, const BltTile* tiles, int count,
                               const RECT* clip) {
  for (int i = 0; i < count; ++i) {
    const BltTile& p = tiles[i];
    // Every tile is drawn 1:1 (dstSize null) from its own src rectangle. An unknown slot returns
    // on the first tile, so the batch draws nothing.
    switch (slot) {
      case eTileSlot_Opaque: BltOpaque(src, p.x, p.y, &p.src, nullptr, clip); break;
      case eTileSlot_Transparent: BltTransparent(src, p.x, p.y, &p.src, nullptr, clip); break;
      case eTileSlot_BlendAlpha: BlendBltAlpha(src, p.x, p.y, ratio, &p.src, nullptr, clip); break;
      case eTileSlot_Auto: BltAuto(src, p.x, p.y, &p.src, nullptr, clip); break;
      default: return;
    }
  }
}

int CAbstractPlane::BltAtAnchor(CAbstractPlane* src, int x, int y, int anchor, int ratio) {
  if (!src) return -1;
  int w = 0, h = 0;
  src->GetSize(&w, &h);
  // The source size moves (x, y) to the top-left corner. A 5 by 3 source centred at (10, 10) lands
  // at (8, 9), because the halves round down.
  switch (anchor) {
    case eBltAnchor_Center:
      x -= w >> 1;
      y -= h >> 1;
      break;
    case eBltAnchor_TopLeft:
      break;
    case eBltAnchor_TopRight:
      x -= w;
      break;
    case eBltAnchor_BottomLeft:
      y -= h;
      break;
    case eBltAnchor_BottomRight:
      x -= w;
      y -= h;
      break;
    default:
      return -2;
  }
  return BlendBltAuto(src, x, y, ratio, nullptr, nullptr, nullptr);
}

int CAbstractPlane::CreateSurface(int, int, bool) { return 1; }

// Without alpha data, every pixel inside the plane counts as opaque and every position outside it
// as transparent.
int CAbstractPlane::GetPixelAlpha(int x, int y) {
  int w = 0, h = 0;
  GetSize(&w, &h);
  return (x >= 0 && x < w && y >= 0 && y < h) ? 255 : 0;
}
