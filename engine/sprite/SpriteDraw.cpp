/*
 * Draws an animation's current frame with one plane operation per call. Every entry point first
 * calls Place, which checks visibility, the frame, its plane and the draw target, turns the
 * frame's plane into a surface plane and works out the clamped position; Skipped turns Place's
 * early answers into results. DrawSprite then chooses rotation, zoom, blend or add from a
 * SpriteDrawParam. Each of the other functions maps to one fixed operation.
 */
#include "engine/sprite/SpriteDraw.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/rotate/RotateAddBlt.h"
#include "engine/draw/effects/rotate/RotateBlendBlt.h"
#include "engine/draw/effects/shape/ShapeSurface.h"
#include "engine/sprite/CSpriteAnimation.h"
#include "engine/sprite/CSpriteChara.h"

#include <climits>
#include <cstdint>

namespace {

// Where and what one draw call puts on the target.
struct FramePlacement {
  CFastPlane* lpPlane;
  const RECT* lpSrc;
  int nX;
  int nY;
};

// Only planes of the surface kind are drawn from; any other kind, or null, gives null, and the
// caller answers eBlt_LockFailed.
CFastPlane* AsFastPlane(CAbstractPlane* plane) {
  return plane && plane->GetPlaneKind() == ePlaneKind_Fast ? static_cast<CFastPlane*>(plane) : nullptr;
}

// Saturates a 64-bit sum to int range: INT_MAX + 10 stays INT_MAX instead of wrapping to a
// negative value.
int ClampInt(int64_t v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : (int)v; }

// 0 drawing can go on; otherwise the answer of a call that draws nothing.
int Place(CSpriteAnimation* anim, int x, int y, FramePlacement* out) {
  // -1 means nothing to draw, which Skipped turns into 0; eBlt_LockFailed is passed through as the
  // result.
  if (!anim || !anim->IsVisible()) return -1;
  SpriteFrame* f = anim->GetFrame();
  if (!f || !f->lpPlane) return -1;
  if (!g_lpDrawTarget) return eBlt_LockFailed;
  out->lpPlane = AsFastPlane(f->lpPlane);
  if (!out->lpPlane) return eBlt_LockFailed;
  // Start at 0 so the sum below is defined even when GetOffset writes nothing.
  int ox = 0, oy = 0;
  anim->GetOffset(&ox, &oy);
  out->lpSrc = &f->rcSrc;
  // A sprite file's offset may be anything an int holds.
  out->nX = ClampInt((int64_t)x + f->nOffsetX + ox);
  out->nY = ClampInt((int64_t)y + f->nOffsetY + oy);
  return 0;
}

// The early answers of Place as results: nothing drawn is 0.
int Skipped(int code) { return code < 0 ? 0 : code; }

}  // namespace

// Sizes come from the source rectangle, whose right and bottom are exclusive: left 10 and right 42
// give a width of 32.
bool GetSpriteSize(CSpriteAnimation* lpAnim, int* width, int* height) {
  if (!lpAnim || !lpAnim->IsVisible()) return false;
  const SpriteFrame* f = lpAnim->GetFrame();
  if (!f) return false;
  if (width) *width = f->rcSrc.right - f->rcSrc.left;
  if (height) *height = f->rcSrc.bottom - f->rcSrc.top;
  return true;
}

int DrawSprite(SpriteDrawParam param) {
  FramePlacement p;
  // Place has already rejected a hidden or frameless animation, so the size call below always
  // fills w and h.
  if (int code = Place(param.lpAnim, param.nX, param.nY, &p)) return Skipped(code);
  int w = 0, h = 0;
  GetSpriteSize(param.lpAnim, &w, &h);

  // With the frame's plane at index 0, or not found (-1), sheet 1 is drawn; otherwise sheet 0 is.
  // The frame's rectangle and position are kept, so both sheets must share one layout.
  if (param.bSwap && param.lpChara && param.lpChara->GetPlaneCount() > 1) {
    const int at = param.lpChara->FindPlane(p.lpPlane);
    CFastPlane* other = AsFastPlane(param.lpChara->GetPlane(at <= 0 ? 1 : 0));
    if (!other) return eBlt_LockFailed;
    p.lpPlane = other;
  }

  int size[2];
  const int* dstSize = nullptr;
  // A stretched size is passed only without rotation, because the rotators take the zoom
  // themselves. With w 64 and nZoom 0x18000 (1.5), 64 * 0x18000 >> 16 = 96; at 0x10000 dstSize
  // stays null and the frame is drawn 1:1.
  if (param.nZoom != 0x10000 && param.nAngle == 0) {
    size[0] = ClampInt(((int64_t)w * param.nZoom) >> 16);
    size[1] = ClampInt(((int64_t)h * param.nZoom) >> 16);
    dstSize = size;
  }

  CFastPlane* dst = g_lpDrawTarget;
  // Alpha 255 takes the copy paths; any other value blends at that ratio.
  const bool opaque = param.nAlpha == 255;
  if (!param.bAdd) {
    if (param.nAngle != 0) {
      if (opaque)
        return dst->RotateBlt(p.lpPlane, p.nX, p.nY, param.nAngle, param.nZoom, eRotateAnchor_Center, p.lpSrc,
                              nullptr);
      return RotateBlendBlt(p.lpPlane, p.nX, p.nY, param.nAlpha, param.nAngle, param.nZoom, eRotateAnchor_Center,
                            p.lpSrc, nullptr);
    }
    if (opaque) return dst->InnerBltTransparent(p.lpPlane, p.nX, p.nY, p.lpSrc, dstSize, nullptr);
    return dst->RatioBlendKey(p.lpPlane, p.nX, p.nY, param.nAlpha, p.lpSrc, dstSize, nullptr);
  }
  // Add with rotation always goes through the ratio-scaled rotator, even at 255.
  if (param.nAngle != 0)
    return RotateAddBlt(p.lpPlane, p.nX, p.nY, param.nAlpha, param.nAngle, param.nZoom, eRotateAnchor_Center, p.lpSrc,
                        nullptr);
  if (opaque) return dst->AddBlt(p.lpPlane, p.nX, p.nY, p.lpSrc, dstSize, nullptr);
  return dst->AddRatioBlt(p.lpPlane, p.nX, p.nY, param.nAlpha, p.lpSrc, dstSize, nullptr);
}

// Same checks and placement as DrawSprite, then one fixed operation on g_lpDrawTarget with the
// caller's dstSize.
int BltSprite(CSpriteAnimation* lpAnim, int x, int y, const int* dstSize) {
  FramePlacement p;
  if (int code = Place(lpAnim, x, y, &p)) return Skipped(code);
  return g_lpDrawTarget->InnerBltTransparent(p.lpPlane, p.nX, p.nY, p.lpSrc, dstSize, nullptr);
}

int BlendBltSprite(CSpriteAnimation* lpAnim, int x, int y, int ratio, const int* dstSize) {
  FramePlacement p;
  if (int code = Place(lpAnim, x, y, &p)) return Skipped(code);
  return g_lpDrawTarget->RatioBlendKey(p.lpPlane, p.nX, p.nY, ratio, p.lpSrc, dstSize, nullptr);
}

int BlendBltSpriteNoKey(CSpriteAnimation* lpAnim, int x, int y, int ratio, const int* dstSize) {
  FramePlacement p;
  if (int code = Place(lpAnim, x, y, &p)) return Skipped(code);
  return g_lpDrawTarget->RatioBlend(p.lpPlane, p.nX, p.nY, ratio, p.lpSrc, dstSize, nullptr);
}

int AddBltSprite(CSpriteAnimation* lpAnim, int x, int y, int ratio, const int* dstSize) {
  FramePlacement p;
  if (int code = Place(lpAnim, x, y, &p)) return Skipped(code);
  return g_lpDrawTarget->AddRatioBlt(p.lpPlane, p.nX, p.nY, ratio, p.lpSrc, dstSize, nullptr);
}

int AlphaBltSprite(CSpriteAnimation* lpAnim, int x, int y, int ratio, WORD, const int* dstSize) {
  FramePlacement p;
  if (int code = Place(lpAnim, x, y, &p)) return Skipped(code);
  return g_lpDrawTarget->AlphaRatioBlendAlt(p.lpPlane, p.nX, p.nY, ratio, p.lpSrc, dstSize, nullptr);
}

// FillShapeBlt and BlendShapeBlt are not called on g_lpDrawTarget; they are given only the source
// plane, the position and the rectangle.
int FillShapeBltSprite(CSpriteAnimation* lpAnim, int x, int y, DWORD colour, const int* dstSize) {
  FramePlacement p;
  if (int code = Place(lpAnim, x, y, &p)) return Skipped(code);
  return FillShapeBlt(p.lpPlane, p.nX, p.nY, colour, p.lpSrc, dstSize, nullptr);
}

int BlendShapeBltSprite(CSpriteAnimation* lpAnim, int x, int y, DWORD colour, int level, const int* dstSize) {
  FramePlacement p;
  if (int code = Place(lpAnim, x, y, &p)) return Skipped(code);
  return BlendShapeBlt(p.lpPlane, p.nX, p.nY, colour, level, p.lpSrc, dstSize, nullptr);
}
