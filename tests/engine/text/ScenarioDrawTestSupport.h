#pragma once

#include "GUIButtonTestSupport.h"
#include "TextDrawTestSupport.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/CPlaneCacheBase.h"
#include "engine/text/CScenarioDraw.h"
#include "tests/support/FakeKeyDevice.h"

#include <memory>
#include <string>
#include <vector>

// A picture of a given size that draws nothing; id tells the pictures apart.
class PicturePlane : public CFastPlane {
 public:
  PicturePlane(int id, int w, int h, bool loaded = true) : id(id), w(w), h(h), loaded(loaded) {}
  void GetSize(int* width, int* height) override {
    *width = w;
    *height = h;
  }
  bool IsLoaded() override { return loaded; }
  int GetPixelAlpha(int, int) override { return 255; }
  int id, w, h;
  bool loaded;
};

// A numbered picture cache of pictures made up front (id = base + entry).
class FakePictureCache : public CPlaneCacheBase {
 public:
  FakePictureCache(int count, int w, int h, int base = 0) {
    for (int i = 0; i < count; ++i) {
      planes.push_back(std::make_unique<PicturePlane>(base + i, w, h));
      list.push_back({"picture", 0});
    }
    list.push_back({nullptr, 0});
    SetList(list.data());
  }
  CFastPlane* GetPlane(int n) override {
    ++gets;
    return n >= 0 && n < (int)planes.size() ? planes[n].get() : nullptr;
  }
  void SetColorKey(int, int, int) override {}
  void IncIdle() override { ++ages; }
  void ReleaseAllByNumber(int) override { ++releases; }
  int InnerRelease(int) override { return 0; }
  int InnerLoad(int) override { return 0; }
  void AllocEntries() override {}
  void FreeEntries() override {}
  std::vector<std::unique_ptr<PicturePlane>> planes;
  std::vector<LoadCacheEntry> list;
  int gets = 0;
  int ages = 0;
  int releases = 0;
};

// The frame's destination: records each drawing call.
class DrawLogPlane : public CFastPlane {
 public:
  struct Op {
    char kind;  // C clear, O opaque, A auto, B blend, F flush
    int id, x, y;
    RECT src;
  };
  int Clear(const RECT*) override { return Log('C', nullptr, 0, 0, nullptr); }
  int BltOpaque(CAbstractPlane* src, int x, int y, const RECT* r, const int*, const RECT*) override {
    return Log('O', src, x, y, r);
  }
  int BltAuto(CAbstractPlane* src, int x, int y, const RECT* r, const int*, const RECT*) override {
    return Log('A', src, x, y, r);
  }
  int BlendBltAuto(CAbstractPlane* src, int x, int y, int, const RECT* r, const int*, const RECT*) override {
    return Log('B', src, x, y, r);
  }
  int FlushBlt(const RECT* r) override { return Log('F', nullptr, r ? r->left : 0, r ? r->top : 0, r); }
  void GetSize(int* w, int* h) override {
    *w = 640;
    *h = 480;
  }
  int Count(char kind) const {
    int n = 0;
    for (const Op& op : ops) n += op.kind == kind;
    return n;
  }
  std::vector<Op> ops;

 private:
  int Log(char kind, CAbstractPlane* src, int x, int y, const RECT* r) {
    int id = -1;
    if (auto* p = dynamic_cast<PicturePlane*>(src)) id = p->id;
    if (auto* p = dynamic_cast<MaskPlane*>(src)) id = 1000 + p->id;
    ops.push_back({kind, id, x, y, r ? *r : RECT{0, 0, 0, 0}});
    return 0;
  }
};

// A text drawer that lays out pages with the real fonts and hands out a fixed text plane
// (picture id 900).
class PageTextDraw : public ReaderTextDraw {
 public:
  PageTextDraw() : plane(900, 640, 160) {}
  CFastPlane* GetPlane() override { return &plane; }
  PicturePlane plane;
};
