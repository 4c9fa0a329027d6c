// The blit engine's entry points. Until the per-pair loops are in, every pair answers
// "not served".
#include "engine/draw/CFastPlane.h"

int CFastPlane::InnerBltOpaque(CFastPlane*, int, int, const RECT*, const int*, const RECT*) {
  return eBlt_Unsupported;
}

int CFastPlane::InnerBltTransparent(CFastPlane*, int, int, const RECT*, const int*, const RECT*) {
  return eBlt_Unsupported;
}

int CFastPlane::InnerClear(const RECT*) { return eBlt_Unsupported; }

int CFastPlane::BltFromDIB32(CDIBPlane*, int, int, const RECT*, const int*, const RECT*) {
  return eBlt_Unsupported;
}
