// A plane that draws nothing and records every slot the transitions call on it, so that an
// effect can be checked as the list of tiles it draws.
#pragma once

#include "engine/draw/CAbstractPlane.h"
#include "platform/win32types.h"

#include <optional>
#include <string>
#include <vector>

struct BlitCall {
  std::string slot;  // "Opaque", "Transparent", "BlendOpaque", "BlendTransparent", "BlendAlpha",
                     // "BlendAuto", "Auto", "Mosaic", "Flush"
  CAbstractPlane* src = nullptr;
  int x = 0, y = 0;
  std::optional<RECT> srcRect;  // also the rectangle of Mosaic and Flush
  std::optional<std::pair<int, int>> size;
  int ratio = -1;  // ratio of the blends, block size of Mosaic
  const RECT* clip = nullptr;

  // "Opaque (l,t,r,b)@x,y" with " size w,h" / " ratio r" where given; "all" for a null rect.
  std::string Summary() const;
};

class RecordingPlane : public CAbstractPlane {
 public:
  explicit RecordingPlane(int w = 0, int h = 0) : m_w(w), m_h(h) {}

  std::vector<BlitCall> calls;
  int result = 0;  // what every slot answers
  // When set, only tiles whose source rectangle starts here are recorded (large pictures).
  std::optional<std::pair<int, int>> onlyTileAt;

  int BltTransparent(CAbstractPlane* src, int x, int y, const RECT* rc, const int* size,
                     const RECT* clip) override;
  int BltOpaque(CAbstractPlane* src, int x, int y, const RECT* rc, const int* size,
                const RECT* clip) override;
  int BlendBltTransparent(CAbstractPlane* src, int x, int y, int ratio, const RECT* rc,
                          const int* size, const RECT* clip) override;
  int BlendBltOpaque(CAbstractPlane* src, int x, int y, int ratio, const RECT* rc,
                     const int* size, const RECT* clip) override;
  int BlendBltAlpha(CAbstractPlane* src, int x, int y, int ratio, const RECT* rc,
                    const int* size, const RECT* clip) override;
  int BlendBltAuto(CAbstractPlane* src, int x, int y, int ratio, const RECT* rc, const int* size,
                   const RECT* clip) override;
  int BltAuto(CAbstractPlane* src, int x, int y, const RECT* rc, const int* size,
              const RECT* clip) override;
  int MosaicBlt(int blockSize, const RECT* rc) override;
  int FlushBlt(const RECT* rc) override;
  void GetSize(int* w, int* h) override {
    *w = m_w;
    *h = m_h;
  }

  // Slots the transitions must never reach.
  int BlendBltTransparentRGB(CAbstractPlane*, int, int, DWORD, DWORD, const RECT*, const int*,
                             const RECT*) override;
  int BlendBltOpaqueRGB(CAbstractPlane*, int, int, DWORD, DWORD, const RECT*, const int*,
                        const RECT*) override;
  int BlendBltAlphaWhole(CAbstractPlane*, int, int, int) override;
  bool IsLoaded() override { return true; }
  int Clear(const RECT*) override;
  int Load(std::string, int) override { return 1; }
  int LoadForDepth(std::string, std::string, int) override { return 1; }
  void Release() override {}
  int SetColorKey(int, int, int) override { return 0; }
  int SetColorKeyPos(int, int) override { return 0; }

  std::vector<std::string> Summaries() const;

 private:
  int Record(const char* slot, CAbstractPlane* src, int x, int y, int ratio, const RECT* rc,
             const int* size, const RECT* clip);
  int m_w, m_h;
};
