// The 32-bit software plane: a handle that forwards the plane interface to the implementation
// that suits the processor. Pixels are 0xAARRGGBB; the colour key is one whole pixel value.
#pragma once

#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/CDIBPlaneImpl.h"
#include "engine/foundation/COwnedPtr.h"

class CDIBPlane : public CAbstractPlane {
 public:
  // The implementation for GetCPUKind().
  CDIBPlane();
  // The implementation for a given CPUKind (kinds outside 1..4 count as 4).
  explicit CDIBPlane(int cpuKind);
  ~CDIBPlane() override;
  CDIBPlane(const CDIBPlane&) = delete;
  CDIBPlane& operator=(const CDIBPlane&) = delete;

  // A new implementation of the class for the kind: plain for 1 and 2, MMX for 3 and 4.
  static CDIBPlaneImpl* CreateImpl(int cpuKind);

  CDIBPlaneImpl* GetImpl() const { return m_pImpl.get(); }

  int GetPlaneKind() override;
  int BltTransparent(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
                     const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int BltOpaque(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
                const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int BlendBltTransparentRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                             const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                             const RECT* clip = nullptr) override;
  int BlendBltOpaqueRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                        const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                        const RECT* clip = nullptr) override;
  int BlendBltAlphaRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                       const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                       const RECT* clip = nullptr) override;
  int BltAlpha(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
               const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  // ratio 0..255 spread over the three channels (the whole int, not only its low byte).
  int BlendBltAlphaWhole(CAbstractPlane* src, int x, int y, int ratio) override;
  int MosaicBlt(int blockSize, const RECT* rc = nullptr) override;
  int FlushBlt(const RECT* rc = nullptr) override;
  void GetSize(int* width, int* height) override;
  bool IsLoaded() override;
  bool HasAlpha() override;
  // Fills with the fill colour.
  int Clear(const RECT* rc = nullptr) override;
  // ratio 0 to 256 (256 copies), not the interface's 0 to 255.
  int BlendBltAuto(CAbstractPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                   const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int BltAuto(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
              const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int Load(std::string name, int checkScreen = 0) override;
  // Not supported: 1.
  int LoadForDepth(std::string name8, std::string nameOther, int restoreFirst = 0) override;
  void Release() override;
  int SetColorKey(int r, int g, int b) override;
  int SetColorKeyPos(int x, int y) override;
  // The alpha argument is not used: a plane gets alpha from a "tqa" load or HasAlphaRef.
  int CreateSurface(int width, int height, bool alpha = false) override;
  int GetPixelAlpha(int x, int y) override;

  virtual int RuleAlphaBlt(CDIBPlane* src, int len, int end, int a, int b, const RECT* rc = nullptr);
  virtual int FadeAlpha(int level, const RECT* rc = nullptr);
  virtual int BltFadeAlpha(CDIBPlane* src, int level, const RECT* rc = nullptr);
  virtual int FadeBlt(int level, const RECT* rc = nullptr);
  virtual int InvertAlpha(const RECT* rc = nullptr);

 private:
  COwnedPtr<CDIBPlaneImpl> m_pImpl;
};
