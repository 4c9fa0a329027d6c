/*
 * Checks the bodies that CAbstractPlane supplies itself by routing them into SpyPlane. SpyPlane
 * overrides the six blit slots to record which slot was called with what position and rates, and
 * it stubs every other virtual. The tests call BlendBltAuto, the ratio blends, BltAtAnchor, the
 * default alpha and surface answers, and CreatePlane, then inspect what reached the slots. The two
 * factory tests change global state (CAppManager registrations and s_PlaneFactory) and undo it, so
 * later tests see the unregistered default.
 */
#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/IPlaneFactory.h"
#include "engine/foundation/CAppManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records which slot the interface's own bodies end up calling.
class SpyPlane : public CAbstractPlane {
 public:
  // Width, height and the HasAlpha answer are fixed at construction. They are all that GetSize and
  // HasAlpha report.
  SpyPlane(int w, int h, bool alpha) : m_w(w), m_h(h), m_alpha(alpha) {}
  struct Call {
    std::string slot;
    int x, y;
    DWORD dstRates, srcRates;
  };
  // Holds one entry per slot call, in call order. Slots that take no rates record 0 for both
  // rates.
  std::vector<Call> calls;

  int BltTransparent(CAbstractPlane*, int x, int y, const RECT*, const int*, const RECT*) override {
    return Record("BltTransparent", x, y);
  }
  int BltOpaque(CAbstractPlane*, int x, int y, const RECT*, const int*, const RECT*) override {
    return Record("BltOpaque", x, y);
  }
  int BlendBltTransparentRGB(CAbstractPlane*, int x, int y, DWORD d, DWORD s, const RECT*, const int*,
                             const RECT*) override {
    return Record("BlendBltTransparentRGB", x, y, d, s);
  }
  int BlendBltOpaqueRGB(CAbstractPlane*, int x, int y, DWORD d, DWORD s, const RECT*, const int*,
                        const RECT*) override {
    return Record("BlendBltOpaqueRGB", x, y, d, s);
  }
  int BltAlpha(CAbstractPlane*, int x, int y, const RECT*, const int*, const RECT*) override {
    return Record("BltAlpha", x, y);
  }
  int BlendBltAlphaRGB(CAbstractPlane*, int x, int y, DWORD d, DWORD s, const RECT*, const int*,
                       const RECT*) override {
    return Record("BlendBltAlphaRGB", x, y, d, s);
  }
  // These return fixed values without recording anything, so a call to them shows up as an empty
  // calls list.
  int BlendBltAlphaWhole(CAbstractPlane*, int, int, int) override { return 0; }
  int MosaicBlt(int, const RECT*) override { return 0; }
  int FlushBlt(const RECT*) override { return 0; }
  void GetSize(int* w, int* h) override {
    *w = m_w;
    *h = m_h;
  }
  bool IsLoaded() override { return false; }
  bool HasAlpha() override { return m_alpha; }
  int Clear(const RECT*) override { return 0; }
  int Load(std::string, int) override { return 1; }
  int LoadForDepth(std::string, std::string, int) override { return 1; }
  void Release() override {}
  int SetColorKey(int, int, int) override { return 0; }
  int SetColorKeyPos(int, int) override { return 0; }

 private:
  int Record(const char* slot, int x, int y, DWORD d = 0, DWORD s = 0) {
    calls.push_back({slot, x, y, d, s});
    return 0;
  }
  int m_w, m_h;
  bool m_alpha;
};

// Ratios of 255 and above take the plain slot, and ratios below 255, negatives included, take the
// rate slot. The source's HasAlpha picks between the alpha family and the transparent family.
TEST(CAbstractPlaneTest, BlendBltAutoPicksTheSlotByRatioAndAlpha) {
  struct Case {
    int ratio;
    bool alpha;
    const char* slot;
  } cases[] = {
      {255, false, "BltTransparent"}, {1000, false, "BltTransparent"}, {255, true, "BltAlpha"},
      {254, false, "BlendBltTransparentRGB"}, {-1, false, "BlendBltTransparentRGB"},
      {128, true, "BlendBltAlphaRGB"}, {-5, true, "BlendBltAlphaRGB"},
  };
  for (const Case& c : cases) {
    SpyPlane dst(10, 10, false), src(4, 4, c.alpha);
    dst.BlendBltAuto(&src, 3, 4, c.ratio);
    ASSERT_EQ(dst.calls.size(), 1u) << c.ratio;
    EXPECT_EQ(dst.calls[0].slot, c.slot) << c.ratio << " alpha " << c.alpha;
  }
}

// Ratio 0x40 packs 64 into each channel of the source rates and 255 - 64 = 191 (0xBF) into the
// destination rates. Ratio 0 gives source 0 and destination 0xFFFFFF.
TEST(CAbstractPlaneTest, RatioIsPackedIntoChannelRatesFromItsLowByte) {
  SpyPlane dst(10, 10, false), src(4, 4, false);
  dst.BlendBltTransparent(&src, 0, 0, 0x40);
  dst.BlendBltOpaque(&src, 0, 0, 0x140);  // only the low byte counts
  dst.BlendBltAlpha(&src, 0, 0, 0);
  ASSERT_EQ(dst.calls.size(), 3u);
  EXPECT_EQ(dst.calls[0].srcRates, 0x404040u);
  EXPECT_EQ(dst.calls[0].dstRates, 0xBFBFBFu);
  EXPECT_EQ(dst.calls[1].slot, "BlendBltOpaqueRGB");
  EXPECT_EQ(dst.calls[1].srcRates, 0x404040u);
  EXPECT_EQ(dst.calls[2].slot, "BlendBltAlphaRGB");
  EXPECT_EQ(dst.calls[2].srcRates, 0u);
  EXPECT_EQ(dst.calls[2].dstRates, 0xFFFFFFu);
}

// For a 5x3 source at (10,20), anchor 0 subtracts half of each size (8,19), anchor 1 passes the
// point through, anchor 2 subtracts the width, anchor 3 subtracts the height and anchor 4
// subtracts both.
TEST(CAbstractPlaneTest, BltAtAnchorPlacesTheSource) {
  struct Case {
    int anchor, x, y;
  } cases[] = {{0, 8, 19}, {1, 10, 20}, {2, 5, 20}, {3, 10, 17}, {4, 5, 17}};
  for (const Case& c : cases) {
    SpyPlane dst(100, 100, false), src(5, 3, false);
    EXPECT_EQ(dst.BltAtAnchor(&src, 10, 20, c.anchor, 255), 0);
    ASSERT_EQ(dst.calls.size(), 1u);
    EXPECT_EQ(dst.calls[0].x, c.x) << c.anchor;
    EXPECT_EQ(dst.calls[0].y, c.y) << c.anchor;
  }
  SpyPlane dst(100, 100, false), src(5, 3, false);
  // An anchor out of range returns -2 and a null source returns -1. Neither reaches a slot.
  EXPECT_EQ(dst.BltAtAnchor(&src, 10, 20, 5, 255), -2);
  EXPECT_EQ(dst.BltAtAnchor(nullptr, 10, 20, 0, 255), -1);
  EXPECT_TRUE(dst.calls.empty());
  // Arithmetic shift for a centre left of the origin.
  SpyPlane odd(1, 1, false);
  // A width of 1 halves to 0, so x = -3 reaches the slot unchanged.
  dst.BltAtAnchor(&odd, -3, 0, 0, 255);
  EXPECT_EQ(dst.calls.back().x, -3);
}

// The default alpha is 255 inside the size and 0 at or past the width or height and at negative
// coordinates. The default CreateSurface returns 1.
TEST(CAbstractPlaneTest, DefaultAlphaIsOpaqueInsideOnly) {
  SpyPlane p(4, 3, false);
  EXPECT_EQ(p.GetPixelAlpha(0, 0), 255);
  EXPECT_EQ(p.GetPixelAlpha(3, 2), 255);
  EXPECT_EQ(p.GetPixelAlpha(4, 0), 0);
  EXPECT_EQ(p.GetPixelAlpha(0, 3), 0);
  EXPECT_EQ(p.GetPixelAlpha(-1, 0), 0);
  EXPECT_EQ(p.CreateSurface(4, 4, false), 1);
  EXPECT_EQ(p.GetPlaneKind(), ePlaneKind_None);
}

TEST(CAbstractPlaneTest, CreatePlaneFollowsTheThreadsScreen) {
  // With nothing registered, the screen kind is 0 and no plane is made.
  EXPECT_EQ(CAppManager::GetScreenPlaneKind(), 0);
  EXPECT_EQ(CreatePlane(), nullptr);
  // The application and the screen are only registered, never used, by the factory.
  CApplication* app = reinterpret_cast<CApplication*>(0x20);
  CFastDraw* screen = reinterpret_cast<CFastDraw*>(0x10);
  CAppManager::Add(app);
  CAppManager::AddFastDraw(screen);
  std::unique_ptr<CAbstractPlane> plane(CreatePlane());
  // Unregistering happens before the assertions, so a failed ASSERT cannot leave the registrations
  // behind for other tests.
  CAppManager::RemoveFastDraw(screen);
  CAppManager::Remove(app);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->GetPlaneKind(), ePlaneKind_Fast);
  EXPECT_FALSE(plane->IsLoaded());
  int w = -1, h = -1;
  plane->GetSize(&w, &h);
  // The factory's plane starts empty, with a size of 0x0.
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

// An installed factory is used instead of the screen-based choice. Because SpyPlane does not
// override the kind, the plane reports ePlaneKind_None. The factory is cleared at the end so later
// tests fall back to the default path.
TEST(CAbstractPlaneTest, AnInstalledFactoryWins) {
  struct Factory : IPlaneFactory {
    int made = 0;
    CAbstractPlane* CreatePlane() override {
      ++made;
      return new SpyPlane(1, 1, false);
    }
  };
  Factory* f = new Factory();
  s_PlaneFactory.Reset(f);
  std::unique_ptr<CAbstractPlane> plane(CreatePlane());
  EXPECT_EQ(f->made, 1);
  EXPECT_EQ(plane->GetPlaneKind(), ePlaneKind_None);
  s_PlaneFactory.Reset(nullptr, false);
}

}  // namespace
