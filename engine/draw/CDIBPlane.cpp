/*
 * Forwards every plane slot of the 32-bit software plane to an implementation object, which is
 * picked once at construction from the processor kind. Two-plane slots first narrow the source
 * with AsDIB, so a source that is not a DIB plane reaches the implementation as null. The DIB-only
 * effects take CDIBPlane sources directly. A few slots adapt their arguments on the way: the
 * whole-plane blend packs its ratio into rate words, Clear asks for the fill colour, and the
 * depth-specific load just answers 1.
 */
#include "engine/draw/CDIBPlane.h"

#include "engine/draw/CDIBPlaneImplMMX.h"
#include "engine/draw/CDIBPlaneImplMMXCMOV.h"
#include "engine/draw/CDIBPlaneImplX86.h"
#include "engine/draw/CPUKind.h"

namespace {

// Sources of the two-plane slots are 32-bit software planes; any other plane is no source.
CDIBPlane* AsDIB(CAbstractPlane* plane) {
  // The kind check is what allows the static_cast; a null plane also yields null.
  return plane && plane->GetPlaneKind() == ePlaneKind_DIB ? static_cast<CDIBPlane*>(plane) : nullptr;
}

}  // namespace

CDIBPlaneImpl* CDIBPlane::CreateImpl(int cpuKind) {
  // Kinds 1 and 2 get the plain x86 form and 3 gets the MMX form. Every other value, including
  // values outside 1..4, gets the CDIBPlaneImplMMXCMOV form.
  switch (cpuKind) {
    case eCPU_NoCPUID:
    case eCPU_NoMMX:
      return new CDIBPlaneImplX86;
    case eCPU_MMX:
      return new CDIBPlaneImplMMX;
    default:
      return new CDIBPlaneImplMMXCMOV;
  }
}

CDIBPlane::CDIBPlane() : CDIBPlane(GetCPUKind()) {}

// The pointer starts empty and then takes the new implementation, so the kind chosen by CreateImpl
// decides every later slot.
CDIBPlane::CDIBPlane(int cpuKind) : m_pImpl(nullptr, false) { m_pImpl.Reset(CreateImpl(cpuKind), true); }

CDIBPlane::~CDIBPlane() = default;

int CDIBPlane::GetPlaneKind() { return ePlaneKind_DIB; }

int CDIBPlane::BltTransparent(CAbstractPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                              const RECT* clip) {
  return m_pImpl->BltTransparent(AsDIB(src), x, y, srcRect, dstSize, clip);
}

int CDIBPlane::BltOpaque(CAbstractPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                         const RECT* clip) {
  return m_pImpl->BltOpaque(AsDIB(src), x, y, srcRect, dstSize, clip);
}

int CDIBPlane::BlendBltTransparentRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                                      const RECT* srcRect, const int* dstSize, const RECT* clip) {
  return m_pImpl->BlendBltTransparentRGB(AsDIB(src), x, y, dstRates, srcRates, srcRect, dstSize, clip);
}

int CDIBPlane::BlendBltOpaqueRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                                 const RECT* srcRect, const int* dstSize, const RECT* clip) {
  return m_pImpl->BlendBltOpaqueRGB(AsDIB(src), x, y, dstRates, srcRates, srcRect, dstSize, clip);
}

int CDIBPlane::BlendBltAlphaRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                                const RECT* srcRect, const int* dstSize, const RECT* clip) {
  return m_pImpl->BlendBltAlphaRGB(AsDIB(src), x, y, dstRates, srcRates, srcRect, dstSize, clip);
}

int CDIBPlane::BltAlpha(CAbstractPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                        const RECT* clip) {
  return m_pImpl->BltAlpha(AsDIB(src), x, y, srcRect, dstSize, clip);
}

int CDIBPlane::BlendBltAlphaWhole(CAbstractPlane* src, int x, int y, int ratio) {
  // Ratio 128 gives source rates 0x808080 and destination rates 0x7F7F7F. The whole int is
  // shifted, not only its low byte, and no rectangle, stretch or clip is applied.
  const DWORD w = (DWORD)ratio | ((DWORD)ratio << 8) | ((DWORD)ratio << 16);
  return BlendBltAlphaRGB(src, x, y, 0xFFFFFFu - w, w, nullptr, nullptr, nullptr);
}

int CDIBPlane::MosaicBlt(int blockSize, const RECT* rc) { return m_pImpl->MosaicBlt(blockSize, rc); }

int CDIBPlane::FlushBlt(const RECT* rc) { return m_pImpl->FlushBlt(rc); }

void CDIBPlane::GetSize(int* width, int* height) { m_pImpl->GetSize(width, height); }

bool CDIBPlane::IsLoaded() { return m_pImpl->IsLoaded(); }

bool CDIBPlane::HasAlpha() { return m_pImpl->HasAlpha(); }

// The implementation reads 0xFFFFFFFF as 'use the fill colour'.
int CDIBPlane::Clear(const RECT* rc) { return m_pImpl->Clear(0xFFFFFFFFu, rc); }

int CDIBPlane::BlendBltAuto(CAbstractPlane* src, int x, int y, int ratio, const RECT* srcRect,
                            const int* dstSize, const RECT* clip) {
  // This goes straight to the implementation rather than through the base form, so ratio follows
  // its 0..256 scale and 0 draws nothing.
  return m_pImpl->BlendBltAuto(AsDIB(src), x, y, ratio, srcRect, dstSize, clip);
}

int CDIBPlane::BltAuto(CAbstractPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
                       const RECT* clip) {
  return m_pImpl->BltAuto(AsDIB(src), x, y, srcRect, dstSize, clip);
}

// checkScreen is passed on, although the implementation's Load ignores it.
int CDIBPlane::Load(std::string name, int checkScreen) { return m_pImpl->Load(std::move(name), checkScreen); }

int CDIBPlane::LoadForDepth(std::string, std::string, int) { return 1; }

void CDIBPlane::Release() { m_pImpl->Release(); }

int CDIBPlane::SetColorKey(int r, int g, int b) { return m_pImpl->SetColorKey(r, g, b); }

int CDIBPlane::SetColorKeyPos(int x, int y) { return m_pImpl->SetColorKeyPos(x, y); }

// The alpha flag is dropped, and the surface is rebuilt after a Release, so the new plane starts
// without alpha.
int CDIBPlane::CreateSurface(int width, int height, bool) { return m_pImpl->CreateSurface(width, height); }

int CDIBPlane::GetPixelAlpha(int x, int y) { return m_pImpl->GetPixelAlpha(x, y); }

// These effects take CDIBPlane sources and pass src on to the implementation as given.
int CDIBPlane::RuleAlphaBlt(CDIBPlane* src, int len, int end, int a, int b, const RECT* rc) {
  return m_pImpl->RuleAlphaBlt(src, len, end, a, b, rc);
}

int CDIBPlane::FadeAlpha(int level, const RECT* rc) { return m_pImpl->FadeAlpha(level, rc); }

int CDIBPlane::BltFadeAlpha(CDIBPlane* src, int level, const RECT* rc) {
  return m_pImpl->BltFadeAlpha(src, level, rc);
}

int CDIBPlane::FadeBlt(int level, const RECT* rc) { return m_pImpl->FadeBlt(level, rc); }

int CDIBPlane::InvertAlpha(const RECT* rc) { return m_pImpl->InvertAlpha(rc); }
