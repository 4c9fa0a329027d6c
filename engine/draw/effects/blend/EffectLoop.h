// The loop every two-plane effect family runs: clip with ClipBlt, then the one walker with a
// kernel that hands each destination pixel and its source pixel to the family's functor record.
// A functor record holds the per-call constants (key, ratios, ramp, pattern) and offers one
// per-pixel operation per served pair of surface types:
//
//   template <int D, int S> void Apply(BYTE* d, const BYTE* s) const;
//
// Each family lists its served pairs once; the table of loops is built from that list.
#pragma once

#include "engine/draw/BltPairTable.h"
#include "engine/draw/BltWalker.h"
#include "engine/draw/ClipBlt.h"
#include "engine/draw/PixelFormat.h"
#include "engine/draw/SurfaceInfo.h"

template <int D, int S, class F>
struct EffectKernel {
  static constexpr int kDstBytes = PixelFormat<D>::kBytes;
  static constexpr int kSrcBytes = PixelFormat<S>::kBytes;
  const F& f;

  void Pixel(BYTE* d, const BYTE* s) const { f.template Apply<D, S>(d, s); }
  // A family may offer a faster form of whole rows (RowForm, returning the pixels it did);
  // the per-pixel step does the rest.
  void Row(BYTE* d, const BYTE* s, int n) const {
    int i = 0;
    if constexpr (requires { f.template RowForm<D, S>(d, s, n); }) i = f.template RowForm<D, S>(d, s, n);
    for (; i < n; ++i) f.template Apply<D, S>(d + i * kDstBytes, s + i * kSrcBytes);
  }
};

template <class F>
using EffectLoopFn = int (*)(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const F& f, int x, int y,
                             const RECT* pSrcRect, const int* pDstSize, const RECT* pClip);

// One pair's loop: 1 when clipping leaves nothing, else 0 after drawing.
template <int D, int S, class F, template <int, int, class> class K = EffectKernel>
int EffectLoop(const SurfaceInfo* pSrc, const SurfaceInfo* pDst, const F& f, int x, int y, const RECT* pSrcRect,
               const int* pDstSize, const RECT* pClip) {
  ClipRecord rec;
  if (ClipBlt(pDst, pSrc, x, y, &rec, pSrcRect, pDstSize, pClip) != 0) return 1;
  WalkBlt(rec, *pDst, *pSrc, K<D, S, F>{f});
  return 0;
}

template <class F, template <int, int, class> class K = EffectKernel>
struct EffectEntry {
  template <int D, int S>
  struct Of {
    static constexpr EffectLoopFn<F> value = &EffectLoop<D, S, F, K>;
  };
};

// The loops of one family: Get(dstType, srcType) is null for a pair that is not served.
template <class F, const auto& Pairs, template <int, int, class> class K = EffectKernel>
using EffectTable = BltPairTable<EffectLoopFn<F>, Pairs, EffectEntry<F, K>::template Of>;

// Runs a served pair's loop over two locked surfaces; nothing is drawn when either has no
// pixels.
template <class F>
inline void RunEffectLoop(EffectLoopFn<F> fn, const SurfaceInfo* pDst, const SurfaceInfo* pSrc, const F& f, int x,
                          int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  if (!pDst->pSurface || !pSrc->pSurface) return;
  fn(pSrc, pDst, f, x, y, pSrcRect, pDstSize, pClip);
}
