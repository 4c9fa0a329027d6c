/*
 * Draws full-screen grey noise. Each frame OnDraw refills a 640x480 buffer of 32-bit pixels from a
 * sequence continued from m_nSeed, then copies it to the target. Screen planes receive it
 * converted pixel by pixel through a grey table, and software planes row by row. Only the area
 * covered by both the buffer and the plane is written.
 */
#include "game/effects/CEffectNoise.h"

#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/SurfaceType.h"
#include "game/effects/ScreenEffectTarget.h"

#include <algorithm>
#include <cstring>

CEffectNoise::CEffectNoise() : m_Pixels((size_t)kWidth * kHeight, 0) {}

int CEffectNoise::OnDraw(CAbstractPlane* target, int level) {
  unsigned int seed = m_nSeed;
  for (DWORD& px : m_Pixels) {
    // Multiply by 9 and add 5, modulo 2^32; bits 16 to 23 give the grey. From seed 0 the seeds are
    // 5 and then 50, both grey 0.
    seed = seed * 9u + 5u;
    const DWORD v = (seed >> 16) & 0xFFu;
    // The old pixel's fourth byte is kept, and blue, green and red all take the grey.
    px = (px & 0xFF000000u) | (v << 16) | (v << 8) | v;
  }
  m_nSeed = seed;

  if (CFastPlane* fast = ScreenEffectTarget::AsFast(target)) {
    if (DrawOnScreenPlane(fast) != 0) ScreenEffectTarget::ReportUnsupported("CEffectNoise", &m_bReported);
    return 0;
  }
  CDIBPlane* dib = ScreenEffectTarget::AsDIB(target);
  if (!dib) {
    ScreenEffectTarget::ReportUnsupported("CEffectNoise", &m_bReported);
    return 0;
  }
  // Only the part that both the buffer and the plane cover is copied.
  CDIBPlaneImpl* impl = dib->GetImpl();
  int w = 0, h = 0;
  impl->GetSize(&w, &h);
  const int cw = std::min(w, kWidth), ch = std::min(h, kHeight);
  BYTE* dst = reinterpret_cast<BYTE*>(impl->GetBits());
  for (int y = 0; y < ch; ++y)
    std::memcpy(dst + (size_t)y * (size_t)impl->GetPitch(), &m_Pixels[(size_t)y * kWidth], (size_t)cw * 4);
  return 0;
}

int CEffectNoise::DrawOnScreenPlane(CFastPlane* target) {
  const int type = target->GetSurfaceType();
  // Types outside the enum range from RGB565 to XBGR8888 are refused.
  if (type < eSurface_RGB565 || type > eSurface_XBGR8888) return 1;
  // The 256 greys in the plane's format.
  DWORD grey[256];
  for (int v = 0; v < 256; ++v) grey[v] = (DWORD)ColorToSurfacePixel(type, (COLORREF)(v * 0x010101));
  const int bytes = GetSurfaceBytesPerPixel(type);
  // A failed lock returns 1, which the caller reports.
  if (target->Lock() != 0) return 1;
  const SurfaceInfo* si = target->GetSurfaceInfo();
  const int cw = std::min<int>(si->rcRect.right, kWidth), ch = std::min<int>(si->rcRect.bottom, kHeight);
  BYTE* base = static_cast<BYTE*>(si->pSurface);
  for (int y = 0; y < ch; ++y) {
    BYTE* row = base + (size_t)y * (size_t)si->lPitch;
    const DWORD* src = &m_Pixels[(size_t)y * kWidth];
    for (int x = 0; x < cw; ++x) std::memcpy(row + (size_t)x * bytes, &grey[src[x] & 0xFF], (size_t)bytes);
  }
  target->Unlock();
  return 0;
}
