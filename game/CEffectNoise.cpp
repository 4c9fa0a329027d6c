/*
 * Generates fresh grey noise in a 640×480 buffer each frame and copies it into the target when
 * that target is a usable DIB plane. Any other target is logged once per effect and left
 * untouched.
 */
#include "game/CEffectNoise.h"

#include "engine/draw/CDIBPlane.h"
#include "game/ScreenEffectTarget.h"

#include <algorithm>
#include <cstring>

CEffectNoise::CEffectNoise() : m_Pixels((size_t)kWidth * kHeight, 0) {}

int CEffectNoise::OnDraw(CAbstractPlane* target, int level) {
  unsigned int seed = m_nSeed;
  for (DWORD& px : m_Pixels) {
    // A multiply-and-add step modulo 2^32 whose bits 16 to 23 become the grey. For example, seed 0
    // becomes 5, then 50, and both give grey 0.
    seed = seed * 9u + 5u;
    const DWORD v = (seed >> 16) & 0xFFu;
    // The fourth byte of each pixel is kept, and blue, green and red all get the same grey.
    px = (px & 0xFF000000u) | (v << 16) | (v << 8) | v;
  }
  // The seed is saved so that the next frame continues the sequence instead of repeating it.
  m_nSeed = seed;

  CDIBPlane* dib = ScreenEffectTarget::AsDIB(target);
  if (!dib) {
    ScreenEffectTarget::ReportUnsupported("CEffectNoise", &m_bReported);
    return 0;
  }
  // Only the part that both the buffer and the plane cover is copied.
  CDIBPlaneImpl* impl = dib->GetImpl();
  int w = 0, h = 0;
  impl->GetSize(&w, &h);
  // For example, an 800×600 plane gets all 640×480 copied, while a 320×240 plane gets only its
  // top-left 320×240; each row starts at the plane's pitch, not at the buffer width.
  const int cw = std::min(w, kWidth), ch = std::min(h, kHeight);
  BYTE* dst = reinterpret_cast<BYTE*>(impl->GetBits());
  for (int y = 0; y < ch; ++y)
    std::memcpy(dst + (size_t)y * (size_t)impl->GetPitch(), &m_Pixels[(size_t)y * kWidth], (size_t)cw * 4);
  return 0;
}
