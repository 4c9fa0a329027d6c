// The surface plane draws a transition's tiles in batches; the picture must be exactly the one
// that the slot calls tile by tile leave. A plane class derived from the surface plane draws
// every tile through its own slot call, so it gives the picture to compare with.
#include "engine/draw/BlendTables.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/SurfaceType.h"
#include "engine/transition/TransitionRandom.h"
#include "engine/transition/Transitions.h"
#include "tests/engine/draw/effects/AddSubTestScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

class TileByTilePlane : public CFastPlane {};

void Fill(CFastPlane& p, std::mt19937& rng, int keyEvery) {
  SurfaceInfo* si = p.GetSurfaceInfo();
  const int w = si->rcRect.right, h = si->rcRect.bottom;
  const int bytes = GetSurfaceBytesPerPixel(p.GetSurfaceType());
  for (int y = 0; y < h; ++y) {
    BYTE* row = si->pSurface + ptrdiff_t(y) * si->lPitch;
    for (int i = 0; i < w * bytes; ++i) row[i] = BYTE(rng());
    // Some pixels in the key colour (the one at the corner), so the keyed kinds skip some.
    if (keyEvery)
      for (int x = 1; x < w; x += keyEvery) std::memcpy(row + x * bytes, si->pSurface, size_t(bytes));
  }
  // 16-bit alpha types hold an opacity of 0 to 15.
  if (p.GetSurfaceType() == eSurface_RGB565A4 || p.GetSurfaceType() == eSurface_RGB555A4)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) si->pSurface[ptrdiff_t(y) * si->lPitch + x * 4 + 2] &= 15;
}

std::vector<BYTE> Bytes(CFastPlane& p) {
  SurfaceInfo* si = p.GetSurfaceInfo();
  const size_t row = size_t(si->rcRect.right) * GetSurfaceBytesPerPixel(p.GetSurfaceType());
  std::vector<BYTE> out;
  for (int y = 0; y < si->rcRect.bottom; ++y) {
    const BYTE* r = si->pSurface + ptrdiff_t(y) * si->lPitch;
    out.insert(out.end(), r, r + row);
  }
  return out;
}

struct Case {
  const char* what;
  int dstType, srcType;
  bool alpha;        // the source carries opacity
  bool videoMemory;  // the destination really locks and unlocks
};

// The emulated screen gives planes of its own type; the others are memory planes.
int ScreenTypeFor(int type) {
  return (type == eSurface_RGB565 || (type >= eSurface_RGB888 && type <= eSurface_XBGR8888)) ? type
                                                                                              : eSurface_RGB565;
}

TEST(BatchedTilesTest, EveryTransitionDrawsTheSamePictureAsTileByTile) {
  BuildBlendTables();
  const Case cases[] = {
      {"RGB555 from RGB555", eSurface_RGB555, eSurface_RGB555, false, false},
      {"XRGB from XRGB", eSurface_XRGB8888, eSurface_XRGB8888, false, true},
      {"RGB565 from RGB555", eSurface_RGB565, eSurface_RGB555, false, false},
      {"RGB565 from RGB565A4", eSurface_RGB565, eSurface_RGB565A4, true, false},
      {"XRGB from ARGB", eSurface_XRGB8888, eSurface_ARGB8888, true, false},
      {"RGB888 from RGB888", eSurface_RGB888, eSurface_RGB888, false, false},
  };
  struct Place {
    int x, y;
    bool clip;
  };
  // The source lies inside, across the top-left edge, across the bottom-right edge; with a clip.
  const Place places[] = {{3, 2, false}, {-5, -3, false}, {20, 14, true}};
  const RECT clip = {4, 3, 27, 19};
  std::mt19937 rng(5);
  for (const Case& c : cases) {
    AddSubTestScreen screen(ScreenTypeFor(c.dstType));
    CFastPlane src;
    AddSubTestScreen::MakePlane(src, c.srcType, 23, 17);
    Fill(src, rng, 5);
    ASSERT_EQ(c.alpha, src.HasAlpha()) << c.what;
    src.SetColorKeyPos(0, 0);
    CFastPlane batched;
    TileByTilePlane single;
    AddSubTestScreen::MakePlane(batched, c.dstType, 31, 22, c.videoMemory);
    AddSubTestScreen::MakePlane(single, c.dstType, 31, 22, c.videoMemory);
    Fill(batched, rng, 0);
    for (int number = 0; number < kTransitionCount; ++number)
      for (int kind = 0; kind <= 3; ++kind)
        for (int phase : {1, 77, 128, 200, 255})
          for (const Place& at : places) {
            std::memcpy(single.GetSurfaceInfo()->pSurface, batched.GetSurfaceInfo()->pSurface,
                        size_t(batched.GetSurfaceInfo()->lPitch) * 22);
            const RECT* cl = at.clip ? &clip : nullptr;
            TransitionRandom::srand(unsigned(number * 7 + phase));
            TransitionBlt(number, &batched, &src, at.x, at.y, phase, kind, 160, cl);
            TransitionRandom::srand(unsigned(number * 7 + phase));
            TransitionBlt(number, &single, &src, at.x, at.y, phase, kind, 160, cl);
            ASSERT_EQ(Bytes(single), Bytes(batched))
                << c.what << ", transition " << number << " kind " << kind << " phase " << phase << " at " << at.x
                << "," << at.y;
          }
  }
}

// A batch straight on the plane: tiles cut by the source's edges, the destination's edges and
// the clip, empty ones, and tiles overlapping one another in order.
TEST(BatchedTilesTest, TilesAreCutLikeTheirOwnCalls) {
  BuildBlendTables();
  std::mt19937 rng(9);
  for (int type : {eSurface_RGB565, eSurface_XRGB8888, eSurface_RGB888, eSurface_ARGB8888})
    for (int slot = 0; slot <= 4; ++slot) {
      AddSubTestScreen screen(ScreenTypeFor(type));
      CFastPlane src;
      AddSubTestScreen::MakePlane(src, type, 12, 9);
      Fill(src, rng, 3);
      src.SetColorKeyPos(0, 0);
      CFastPlane batched;
      TileByTilePlane single;
      AddSubTestScreen::MakePlane(batched, type, 16, 11);
      AddSubTestScreen::MakePlane(single, type, 16, 11);
      Fill(batched, rng, 0);
      std::memcpy(single.GetSurfaceInfo()->pSurface, batched.GetSurfaceInfo()->pSurface,
                  size_t(batched.GetSurfaceInfo()->lPitch) * 11);
      std::vector<BltTile> tiles;
      for (int i = 0; i < 300; ++i) {
        const int l = int(rng() % 20) - 4, t = int(rng() % 15) - 3;
        const int r = l + int(rng() % 9) - 1, b = t + int(rng() % 7) - 1;
        tiles.push_back({int(rng() % 24) - 6, int(rng() % 18) - 5, {l, t, r, b}});
      }
      const RECT clip = {2, 1, 13, 10};
      for (const RECT* cl : {static_cast<const RECT*>(nullptr), &clip}) {
        batched.BltTiles(&src, slot, 99, tiles.data(), int(tiles.size()), cl);
        single.BltTiles(&src, slot, 99, tiles.data(), int(tiles.size()), cl);
        ASSERT_EQ(Bytes(single), Bytes(batched)) << "type " << type << " slot " << slot;
      }
    }
}

}  // namespace
