// The blitters of the 32-bit software plane that exist in a plain and an MMX form, written
// once over the form: CDIBPlaneImplX86 derives from the plain instance, CDIBPlaneImplMMX from
// the MMX one. Every two-plane member is the common walk with a pixel op and a key test.
#pragma once

#include "engine/draw/CDIBPlaneImpl.h"
#include "engine/draw/DIBPixelOps.h"

template <class Form>
class CDIBPlaneImplBlitters : public CDIBPlaneImpl {
 public:
#define DIB_COPY_DECL(Name)                                                                       \
  int Name(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr, const int* dstSize = nullptr, \
           const RECT* clip = nullptr) override;
#define DIB_RATE_DECL(Name)                                                                 \
  int Name(CDIBPlane* src, int x, int y, DWORD dstRates, DWORD srcRates, const RECT* srcRect = nullptr, \
           const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  DIB_COPY_DECL(BltTransparent)
  DIB_COPY_DECL(BltOpaque)
  DIB_COPY_DECL(HalfBlendBltTransparent)
  DIB_COPY_DECL(HalfBlendBltOpaque)
  DIB_RATE_DECL(BlendBltTransparentRGB)
  DIB_RATE_DECL(BlendBltOpaqueRGB)
  DIB_COPY_DECL(AddBltKey)
  DIB_COPY_DECL(AddBlt)
  DIB_COPY_DECL(SubBltKey)
  DIB_COPY_DECL(SubBlt)
  DIB_COPY_DECL(BltTransparentClearAlpha)
  DIB_COPY_DECL(BltOpaqueClearAlpha)
  DIB_RATE_DECL(BlendBltAlphaRGB)
  DIB_COPY_DECL(BltAlpha)
  DIB_COPY_DECL(BltTransparentKeepAlpha)
  DIB_COPY_DECL(BltOpaqueKeepAlpha)
  DIB_COPY_DECL(BltTransparentMirror)
  DIB_COPY_DECL(BltOpaqueMirror)
  DIB_COPY_DECL(HalfBlendBltTransparentMirror)
  DIB_COPY_DECL(HalfBlendBltOpaqueMirror)
  DIB_RATE_DECL(BlendBltTransparentRGBMirror)
  DIB_RATE_DECL(BlendBltOpaqueRGBMirror)
  DIB_COPY_DECL(AddBltKeyMirror)
  DIB_COPY_DECL(AddBltMirror)
  DIB_COPY_DECL(SubBltKeyMirror)
  DIB_COPY_DECL(SubBltMirror)
  DIB_COPY_DECL(BltTransparentClearAlphaMirror)
  DIB_COPY_DECL(BltOpaqueClearAlphaMirror)
  DIB_RATE_DECL(BlendBltAlphaRGBMirror)
  DIB_COPY_DECL(BltAlphaMirror)
  DIB_COPY_DECL(BltTransparentKeepAlphaMirror)
  DIB_COPY_DECL(BltOpaqueKeepAlphaMirror)
#undef DIB_COPY_DECL
#undef DIB_RATE_DECL

  // 0 done; 1 a given rectangle whose right is left of its left, or nothing left after it is
  // cut to the plane.
  int AddColorBlt(DWORD colour, const RECT* rc = nullptr) override;
  int SubColorBlt(DWORD colour, const RECT* rc = nullptr) override;

 private:
  // Set-up (mirrored or not), then op on every destination pixel with its source pixel,
  // skipping source pixels that Key matches with the source's colour key. Always 0.
  template <class Key, bool Mirror, class Op>
  int Walk(CDIBPlane* src, int x, int y, const RECT* srcRect, const int* dstSize, const RECT* clip,
           const Op& op);
  // op(P, colour) on every pixel of the rectangle.
  template <class Op>
  int ColorEffect(DWORD colour, const RECT* rc, const Op& op);
};

extern template class CDIBPlaneImplBlitters<DIBPlainForm>;
extern template class CDIBPlaneImplBlitters<DIBMMXForm>;
