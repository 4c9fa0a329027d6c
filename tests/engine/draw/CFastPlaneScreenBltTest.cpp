// The opaque and keyed copies between surface planes of every screen format (DirectDraw
// surfaces and the alpha memory planes made for them), against the reference model, and the
// lock protocol on surfaces that really lock.
#include "BltReference.h"
#include "PlaneTestSupport.h"
#include "engine/draw/CFastPlane.h"
#include "platform/ddraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// A screen setup: bits per pixel and two flags passed straight to TestScreen.
struct Mode {
  int bpp;
  bool bgr;
  bool use555;
};
// Six screen setups; the reference test runs every one of them.
const Mode kModes[] = {{16, false, false}, {16, false, true}, {24, false, false},
                       {24, true, false},  {32, false, false}, {32, true, false}};

// Random pixels, with a run of pixels of the key colour on every line.
void Scribble(CFastPlane& p, COLORREF key, std::mt19937& rng) {
  // The plane is locked because surface planes may only expose pSurface while locked.
  ASSERT_EQ(0, p.Lock());
  const SurfaceInfo* si = p.GetSurfaceInfo();
  // Random bytes everywhere, padding included, so a blit that touches the wrong bytes shows up.
  for (int i = 0; i < si->lPitch * si->rcRect.bottom; ++i) si->pSurface[i] = BYTE(rng());
  const int type = p.GetSurfaceType();
  const int bytes = GetSurfaceBytesPerPixel(type);
  const DWORD value = DWORD(ColorToSurfacePixel(type, key));
  // The bytes the key test of the type looks at.
  const int keyBytes = (type == 3 || type == 4 || type == 10 || type == 11) ? 2 : (type == 7 || type == 8) ? 4 : 3;
  for (int y = 0; y < si->rcRect.bottom; ++y)
    for (int x = y % 3; x < si->rcRect.right; x += 3) std::memcpy(si->pSurface + y * si->lPitch + x * bytes, &value, keyBytes);
  p.Unlock();
}

TEST(CFastPlaneScreenBlt, EveryScreenFormatMatchesReference) {
  // A fixed seed makes every run draw the same pixels.
  std::mt19937 rng(3);
  const COLORREF key = RGB(0x48, 0x90, 0x28);
  for (const Mode& m : kModes) {
    TestScreen screen(m.bpp, m.bgr, m.use555);
    CFastPlane opaque[2], alpha[2];
    for (auto& p : opaque) ASSERT_EQ(0, p.CreateSurface(11, 7, false));
    for (auto& p : alpha) ASSERT_EQ(0, p.CreateSurface(11, 7, true));
    struct Pair {
      CFastPlane* d;
      CFastPlane* s;
    };
    // Opaque and alpha destinations are each paired with opaque and alpha sources. Each pair is
    // tried opaque and keyed, stretched and not.
    const Pair pairs[] = {{&opaque[0], &opaque[1]}, {&alpha[0], &opaque[1]}, {&opaque[0], &alpha[1]}, {&alpha[0], &alpha[1]}};
    for (const Pair& pr : pairs)
      for (bool keyed : {false, true})
        for (bool stretch : {false, true}) {
          SCOPED_TRACE(std::to_string(pr.d->GetSurfaceType()) + " <- " + std::to_string(pr.s->GetSurfaceType()) +
                       (keyed ? " keyed" : " opaque") + (stretch ? " stretched" : ""));
          // Fresh random contents for each combination, so one copy's result cannot hide the next
          // one's.
          Scribble(*pr.s, key, rng);
          Scribble(*pr.d, key, rng);
          ASSERT_EQ(0, pr.s->SetColorKeyRGB(key));
          // The expected image is the reference model applied to a snapshot of the destination
          // before the copy.
          bltref::Image want = Snapshot(*pr.d);
          const bltref::Image src = Snapshot(*pr.s);
          // The 9 by 5 source rectangle is stretched to 17 by 5. Placed at x = -2, its two left
          // columns are clipped off.
          const int size[2] = {17, 5};
          const RECT rc = {1, 1, 10, 6};
          // The model keys on the source's own key value as the plane stores it after
          // SetColorKeyRGB.
          bltref::Blt(want, src, -2, 1, &rc, stretch ? size : nullptr, nullptr, keyed, DWORD(pr.s->GetColorKey()));
          const int res = keyed ? pr.d->BltTransparent(pr.s, -2, 1, &rc, stretch ? size : nullptr)
                                : pr.d->BltOpaque(pr.s, -2, 1, &rc, stretch ? size : nullptr);
          ASSERT_EQ(eBlt_OK, res);
          ASSERT_TRUE(want.data == Snapshot(*pr.d).data);
        }
  }
}

// Surfaces outside system memory lock for every blit; every path leaves them unlocked.
TEST(CFastPlaneScreenBlt, EveryPathUnlocks) {
  TestScreen screen(16);
  CFastPlane dst, src, empty;
  // Set before CreateSurface, so that these surfaces are locked for every blit.
  dst.SetSystemMemory(false);
  src.SetSystemMemory(false);
  ASSERT_EQ(0, dst.CreateSurface(8, 8, false));
  ASSERT_EQ(0, src.CreateSurface(8, 8, false));
  ASSERT_NE(nullptr, dst.GetSurface());
  // Unlock on a surface that is not locked returns DDERR_NOTLOCKED, so this shows no lock was left
  // held.
  auto unlocked = [](CFastPlane& p) { return p.GetSurface()->Unlock(nullptr) == DDERR_NOTLOCKED; };

  // Failure paths must release any lock they already took on the destination.
  EXPECT_EQ(eBlt_LockFailed, dst.InnerBltTransparent(&empty, 0, 0));
  EXPECT_TRUE(unlocked(dst));
  EXPECT_EQ(eBlt_LockFailed, dst.InnerBltOpaque(nullptr, 0, 0));
  EXPECT_TRUE(unlocked(dst));
  EXPECT_EQ(eBlt_OK, dst.InnerBltOpaque(&src, 0, 0));
  EXPECT_TRUE(unlocked(dst));
  EXPECT_TRUE(unlocked(src));
  // A copy clipped away entirely still succeeds and leaves both planes unlocked.
  EXPECT_EQ(eBlt_OK, dst.InnerBltTransparent(&src, 100, 0));  // nothing left
  EXPECT_TRUE(unlocked(dst));
  EXPECT_TRUE(unlocked(src));
  EXPECT_EQ(eBlt_OK, dst.InnerClear(nullptr));
  EXPECT_TRUE(unlocked(dst));
  CFastPlane alpha555;
  ASSERT_EQ(0, alpha555.CreateMemorySurface(8, 8, eSurface_RGB555A4));
  // Refusing an unserved type pair also leaves the destination unlocked.
  EXPECT_EQ(eBlt_Unsupported, dst.InnerBltTransparent(&alpha555, 0, 0));  // 3 <- 11
  EXPECT_TRUE(unlocked(dst));
}

}  // namespace
