/*
 * Runs the rule-image alpha and the colour-only copy through RunEffectLoop, using per-pair tables.
 * The rule table pairs each alpha destination with itself or with an opaque source. The copy table
 * pairs only each alpha type with itself.
 */
#include "engine/draw/effects/rule/RuleAlphaSurface.h"

#include "engine/draw/effects/blend/EffectLoop.h"
#include "engine/draw/effects/rule/CopyColorFunctor.h"
#include "engine/draw/effects/rule/RampFunctor.h"

#include <cstring>

namespace {

// clang-format off
constexpr BltTypePair kRulePairs[] = {
  {10, 3}, {10, 10}, {11, 4}, {11, 11},
  {12, 5}, {12, 7}, {12, 12}, {13, 6}, {13, 8}, {13, 13},
};
// Since the types are checked as equal first, only a non-alpha type can miss this table.
constexpr BltTypePair kCopyColorPairs[] = {{10, 10}, {11, 11}, {12, 12}, {13, 13}};
// clang-format on

using RuleTable = EffectTable<RampFunctor, kRulePairs>;
using CopyColorTable = EffectTable<CopyColorFunctor, kCopyColorPairs>;

}  // namespace

int RuleAlphaSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, const BYTE* ramp,
                     int x, int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  const auto fn = RuleTable::Get(dstType, srcType);
  // An unserved pair draws nothing and still reports success.
  if (!fn) return eBlt_OK;
  RampFunctor f;
  // The functor holds its own copy of the ramp for the loop.
  std::memcpy(f.ramp, ramp, sizeof f.ramp);
  RunEffectLoop(fn, pDst, pSrc, f, x, y, pSrcRect, pDstSize, pClip);
  return eBlt_OK;
}

int CopyColorKeepAlphaSurface(const SurfaceInfo* pDst, int dstType, const SurfaceInfo* pSrc, int srcType, int x,
                              int y, const RECT* pSrcRect, const int* pDstSize, const RECT* pClip) {
  if (dstType != srcType) return 2;
  const auto fn = CopyColorTable::Get(dstType, srcType);
  if (!fn) return 3;
  RunEffectLoop(fn, pDst, pSrc, CopyColorFunctor{}, x, y, pSrcRect, pDstSize, pClip);
  return eBlt_OK;
}
