#pragma once

#include "engine/draw/CFastPlane.h"
#include "engine/draw/CPlaneCacheBase.h"
#include "tests/support/TestMouse.h"

#include <memory>
#include <vector>

// A picture that answers its alpha from a rectangle: opaque inside, transparent outside.
class MaskPlane : public CFastPlane {
 public:
  MaskPlane(int id, RECT opaque) : id(id), opaque(opaque) {}
  void GetSize(int* w, int* h) override {
    *w = 32;
    *h = 32;
  }
  int GetPixelAlpha(int x, int y) override {
    return x >= opaque.left && x < opaque.right && y >= opaque.top && y < opaque.bottom ? 255 : 0;
  }
  int id;
  RECT opaque;
};

// A button list of `count` 32 x 32 pictures with a transparent 4-pixel frame.
class FakeButtonCache : public CPlaneCacheBase {
 public:
  explicit FakeButtonCache(int count) {
    for (int i = 0; i < count; ++i) planes.push_back(std::make_unique<MaskPlane>(i, RECT{4, 4, 28, 28}));
  }
  CFastPlane* GetPlane(int n) override {
    return n >= 0 && n < (int)planes.size() ? planes[n].get() : nullptr;
  }
  void SetColorKey(int, int, int) override {}
  int InnerRelease(int) override { return 0; }
  int InnerLoad(int) override { return 0; }
  void AllocEntries() override {}
  void FreeEntries() override {}
  std::vector<std::unique_ptr<MaskPlane>> planes;
};

// The draw target: remembers which picture was drawn where.
class RecordingPlane : public CFastPlane {
 public:
  int BltAuto(CAbstractPlane* src, int x, int y, const RECT* srcRect, const int* dstSize,
              const RECT* clip) override {
    auto* mask = dynamic_cast<MaskPlane*>(src);
    drawn.push_back({mask ? mask->id : -1, x, y});
    return 0;
  }
  struct Draw {
    int id, x, y;
  };
  std::vector<Draw> drawn;
};
