/*
 * Gives the two-plane blitters and the in-place colour effects one body each, shared by the plain
 * and MMX forms. Each two-plane slot forwards to Walk with a pixel op, a key test and a mirror
 * flag. Walk runs the set-up, which clips and leaves the rectangles and stepping terms in
 * m_Scratch. It then loops over the destination rectangle, either one-to-one or, when stretched,
 * by error-term stepping. ColorEffect cuts a rectangle to this plane and applies an op with a
 * fixed colour to each pixel; the two explicit instantiations at the end compile these bodies for
 * the header's extern declarations.
 */
#include "engine/draw/CDIBPlaneImplBlitters.h"

#include "engine/draw/CDIBPlane.h"
#include "engine/draw/ClipRectToPlane.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Key, Mirror and Op are compile-time choices, so each slot gets its own loop with no per-pixel
// branching on the blit kind.
template <class Form>
template <class Key, bool Mirror, class Op>
int CDIBPlaneImplBlitters<Form>::Walk(CDIBPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                                      const RECT* clip, const Op& op) {
  const int none = Mirror ? SetupBltMirror(src, x, y, srcRect, dstSize, clip)
                          : SetupBlt(src, x, y, srcRect, dstSize, clip);
  // A set-up that finds nothing to draw is still a success for the caller, so 0 is returned.
  if (none) return 0;
  const CDIBPlaneImpl* s = src->GetImpl();
  // The key comes from the source plane, since the test is on source pixels; the destination's own
  // key plays no part.
  const uint32_t key = s->GetColorKey();
  DWORD* const* srcLines = s->GetLineTable();
  const BltScratch& sc = m_Scratch;
  // The width and height come from the clipped destination; when stretched, the source rectangle
  // in the scratch can be larger or smaller.
  const int w = sc.rcDst.right - sc.rcDst.left, h = sc.rcDst.bottom - sc.rcDst.top;

  // Branch-free, so that the compiler can keep rows in vector registers; a key pixel
  // writes back what was there.
  auto put = [&](DWORD* d, uint32_t sp) {
    const uint32_t v = op.Apply(*d, sp);
    *d = Key::Match(sp, key) ? *d : v;
  };

  // bUnscaled means the set-up found source and destination the same size, so rows and columns map
  // one to one.
  if (sc.bUnscaled) {
    for (int r = 0; r < h; ++r) {
      DWORD* d = m_Lines[uint32_t(sc.rcDst.top + r)] + sc.rcDst.left;
      const DWORD* sp = srcLines[uint32_t(sc.rcSrc.top + r)];
      if constexpr (!Mirror) {
        sp += sc.rcSrc.left;
        if constexpr (Op::kRowCopy && std::is_same_v<Key, DIBKeyNone>) {
          // A plane copied onto itself keeps the pixel-by-pixel order of the loop below.
          if (s != this) {
            // Four bytes per pixel, no padding, so a whole row is one copy.
            std::memcpy(d, sp, size_t(w) * 4);
            continue;
          }
        }
        int j = 0;
        // The requires-expression takes the vector row only for ops that define Row. Row returns
        // how many leading pixels it has done, and the scalar loop finishes the rest; its fourth
        // argument says whether the key test applies.
        if constexpr (requires { op.Row(d, sp, w, false, key); }) {
          // Vector rows read ahead of their writes: not for a plane drawn onto itself.
          if (s != this) j = op.Row(d, sp, w, !std::is_same_v<Key, DIBKeyNone>, key);
        }
        for (; j < w; ++j) put(d + j, sp[j]);
      } else {
        // e points at the rightmost source column, and e[-j] walks leftwards as j walks right.
        const DWORD* e = sp + sc.rcSrc.right - 1;
        for (int j = 0; j < w; ++j) put(d + j, e[-j]);
      }
    }
    return 0;
  }

  // Stretched: draw, then step by the error terms of the set-up.
  int64_t sy = sc.rcSrc.top, errY = sc.nErrY;
  for (int r = 0; r < h; ++r) {
    // The mirrored stepping samples one row past the rectangle when it more than doubles it;
    // that row is read as the last one instead.
    const int64_t row = std::min<int64_t>(sy, sc.rcSrc.bottom - 1);
    // The row index is clamped above, so the sampled row never passes the last row of the source
    // rectangle.
    const DWORD* sp = srcLines[uint32_t(row)];
    DWORD* d = m_Lines[uint32_t(sc.rcDst.top + r)] + sc.rcDst.left;
    int64_t err = sc.nErrX;
    if constexpr (!Mirror) {
      int64_t sx = sc.rcSrc.left;
      // Column stepping, for example with nStepX 0, nRemX 1, nDenX 2 and nErrX -2: err goes -1, 0
      // (step, back to -2), -1, 0, so columns 0,0,1,1 are drawn and each source pixel is doubled.
      for (int j = 0; j < w; ++j) {
        put(d + j, sp[sx]);
        err += sc.nRemX;
        if (err >= 0) {
          sx += sc.nStepX + 1;
          err -= sc.nDenX;
        } else {
          sx += sc.nStepX;
        }
      }
    } else {
      // Likewise one column left of the rectangle is read as its leftmost one.
      int64_t pos = sc.rcSrc.right;
      for (int j = 0; j < w; ++j) {
        // pos is one past the column read. The max clamp keeps the read inside the left edge of
        // the source rectangle.
        put(d + j, sp[std::max<int64_t>(pos - 1, sc.rcSrc.left)]);
        err += sc.nRemX;
        if (err >= 0) {
          pos -= sc.nStepX + 1;
          err -= sc.nDenX;
        } else {
          pos -= sc.nStepX;
        }
      }
    }
    // Rows advance by the same error rule as columns, but once per destination row rather than per
    // pixel.
    errY += sc.nRemY;
    if (errY >= 0) {
      sy += sc.nStepY + 1;
      errY -= sc.nDenY;
    } else {
      sy += sc.nStepY;
    }
  }
  return 0;
}

template <class Form>
template <class Op>
int CDIBPlaneImplBlitters<Form>::ColorEffect(DWORD colour, const RECT* rc, const Op& op) {
  // A plane with no pixels has nothing to cut to, so this reports failure before any rectangle is
  // looked at.
  if (!m_lpPixels) return 1;
  m_Scratch.rcSrc = rc ? *rc : m_rcRect;
  // Only a reversed width is rejected here; a reversed height is caught after the cut.
  if (m_Scratch.rcSrc.right < m_Scratch.rcSrc.left) return 1;
  RECT area;
  ClipRectToPlane(&m_rcRect, &area, &m_Scratch.rcSrc);
  // The cut rectangle is left in the scratch like a blit's source rectangle, overwriting what the
  // last blit stored.
  m_Scratch.rcSrc = area;
  if (IsRectEmptyOrInverted(area)) return 1;
  for (int yy = area.top; yy < area.bottom; ++yy) {
    DWORD* row = m_Lines[uint32_t(yy)];
    for (int xx = area.left; xx < area.right; ++xx) row[xx] = op.Apply(row[xx], colour);
  }
  return 0;
}

template <class Form>
int CDIBPlaneImplBlitters<Form>::AddColorBlt(DWORD colour, const RECT* rc) {
  return ColorEffect(colour, rc, DIBOpAdd<Form>{});
}

template <class Form>
int CDIBPlaneImplBlitters<Form>::SubColorBlt(DWORD colour, const RECT* rc) {
  return ColorEffect(colour, rc, DIBOpSub<Form>{});
}

// The slot table: each slot and its mirrored twin are the walk with one op and one key test.
#define DIB_COPY_SLOTS(Name, Key, OpExpr)                                                                 \
  template <class Form>                                                                                   \
  int CDIBPlaneImplBlitters<Form>::Name(CDIBPlane* src, int x, int y, const RECT* srcRect,                 \
                                        const int* dstSize, const RECT* clip) {                           \
    return Walk<Key, false>(src, x, y, srcRect, dstSize, clip, OpExpr);                                   \
  }                                                                                                       \
  template <class Form>                                                                                   \
  int CDIBPlaneImplBlitters<Form>::Name##Mirror(CDIBPlane* src, int x, int y, const RECT* srcRect,         \
                                                const int* dstSize, const RECT* clip) {                   \
    return Walk<Key, true>(src, x, y, srcRect, dstSize, clip, OpExpr);                                    \
  }
// OpExpr is expanded inside bodies that have dstRates and srcRates parameters, so it may name
// them. A braced op with a comma must be parenthesised to pass as one macro argument.
#define DIB_RATE_SLOTS(Name, Key, OpExpr)                                                                 \
  template <class Form>                                                                                   \
  int CDIBPlaneImplBlitters<Form>::Name(CDIBPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,      \
                                        const RECT* srcRect, const int* dstSize, const RECT* clip) {      \
    return Walk<Key, false>(src, x, y, srcRect, dstSize, clip, OpExpr);                                   \
  }                                                                                                       \
  template <class Form>                                                                                   \
  int CDIBPlaneImplBlitters<Form>::Name##Mirror(CDIBPlane* src, int x, int y, DWORD dstRates,              \
                                                DWORD srcRates, const RECT* srcRect, const int* dstSize,  \
                                                const RECT* clip) {                                       \
    return Walk<Key, true>(src, x, y, srcRect, dstSize, clip, OpExpr);                                    \
  }

// Transparent slots skip pixels equal to the whole key; the keyed ClearAlpha slot uses
// DIBKeyColour instead. BltAlpha and BlendBltAlphaRGB take no key test at all.
DIB_COPY_SLOTS(BltTransparent, DIBKeyWhole, DIBOpCopy{})
DIB_COPY_SLOTS(BltOpaque, DIBKeyNone, DIBOpCopy{})
DIB_COPY_SLOTS(HalfBlendBltTransparent, DIBKeyWhole, DIBOpHalfBlend{})
DIB_COPY_SLOTS(HalfBlendBltOpaque, DIBKeyNone, DIBOpHalfBlend{})
DIB_RATE_SLOTS(BlendBltTransparentRGB, DIBKeyWhole, (DIBOpRateBlend<Form>{dstRates, srcRates}))
DIB_RATE_SLOTS(BlendBltOpaqueRGB, DIBKeyNone, (DIBOpRateBlend<Form>{dstRates, srcRates}))
DIB_COPY_SLOTS(AddBltKey, DIBKeyWhole, DIBOpAdd<Form>{})
DIB_COPY_SLOTS(AddBlt, DIBKeyNone, DIBOpAdd<Form>{})
DIB_COPY_SLOTS(SubBltKey, DIBKeyWhole, DIBOpSub<Form>{})
DIB_COPY_SLOTS(SubBlt, DIBKeyNone, DIBOpSub<Form>{})
DIB_COPY_SLOTS(BltTransparentClearAlpha, DIBKeyColour, DIBOpCopyClearAlpha{})
DIB_COPY_SLOTS(BltOpaqueClearAlpha, DIBKeyNone, DIBOpCopyClearAlpha{})
DIB_RATE_SLOTS(BlendBltAlphaRGB, DIBKeyNone, DIBOpAlphaRGB(dstRates, srcRates))
DIB_COPY_SLOTS(BltAlpha, DIBKeyNone, DIBOpAlpha<Form>{})
DIB_COPY_SLOTS(BltTransparentKeepAlpha, DIBKeyWhole, DIBOpCopyKeepAlpha{})
DIB_COPY_SLOTS(BltOpaqueKeepAlpha, DIBKeyNone, DIBOpCopyKeepAlpha{})

#undef DIB_COPY_SLOTS
#undef DIB_RATE_SLOTS

template class CDIBPlaneImplBlitters<DIBPlainForm>;
// These two instantiations compile the bodies above; other files see only the header's extern
// declarations.
template class CDIBPlaneImplBlitters<DIBMMXForm>;
