// The game's screen effects: the factory's kinds, and each effect's drawing over a few frames
// on small planes with a fixed random state.
#include "engine/draw/BlendTables.h"
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/SurfaceType.h"
#include "engine/foundation/CCosTable.h"
#include "engine/transition/TransitionRandom.h"
#include "game/effects/CEffectBlockEdge.h"
#include "game/effects/CEffectBrighten.h"
#include "game/effects/CEffectCrossFade.h"
#include "game/effects/CEffectDarken.h"
#include "game/effects/CEffectLight.h"
#include "game/effects/CEffectLight2.h"
#include "game/effects/CEffectNoise.h"
#include "game/effects/CEffectRain.h"
#include "game/effects/CEffectShake.h"
#include "game/effects/CEffectSnow.h"
#include "game/effects/CMyEffectFactory.h"
#include "game/effects/EffectParticleSupport.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

// A working directory holding the effect pictures.
class EffectData {
 public:
  EffectData() : m_cwd(m_dir.path()) {}
  void Write(const std::string& name, const std::string& bytes) { m_dir.write("data/images/effect/" + name, bytes); }

 private:
  TempDir m_dir;
  ScopedCwd m_cwd;
};

void MakeDIB(CDIBPlane& p, int w, int h, uint32_t fill) {
  ASSERT_EQ(0, p.CreateSurface(w, h, false));
  ASSERT_EQ(0, p.GetImpl()->Clear(fill));
}

uint32_t Px(CDIBPlane& p, int x, int y) { return p.GetImpl()->GetPixel(x, y) & 0xFFFFFFu; }

void SetPx(CDIBPlane& p, int x, int y, uint32_t v) {
  p.GetImpl()->GetBits()[(size_t)y * (p.GetImpl()->GetPitch() / 4) + x] = v;
}

std::vector<uint32_t> Pixels(CDIBPlane& p) {
  int w = 0, h = 0;
  p.GetSize(&w, &h);
  std::vector<uint32_t> v;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v.push_back(Px(p, x, y));
  return v;
}

void FillPattern(CDIBPlane& p) {
  int w = 0, h = 0;
  p.GetSize(&w, &h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPx(p, x, y, (uint32_t)((x * 37 + y * 101) * 2654435761u) & 0xFFFFFFu);
}

int Sine(int a) { return CosTable[(a - 128) & 511]; }

}  // namespace

TEST(MyEffectFactory, MakesTheTenKindsAndNothingElse) {
  CCosTable fill;
  CMyEffectFactory factory;
  struct Case {
    int kind;
    const std::type_info* type;
  } cases[] = {
      {0, &typeid(CEffectDarken)},    {1, &typeid(CEffectBrighten)},  {2, &typeid(CEffectSnow)},
      {3, &typeid(CEffectRain)},      {4, &typeid(CEffectLight)},     {5, &typeid(CEffectLight2)},
      {6, &typeid(CEffectBlockEdge)}, {7, &typeid(CEffectCrossFade)}, {8, &typeid(CEffectNoise)},
      {9, &typeid(CEffectShake)},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CScreenEffect> e(factory.CreateEffect(c.kind));
    ASSERT_NE(e, nullptr) << c.kind;
    EXPECT_EQ(typeid(*e), *c.type) << c.kind;
  }
  for (int kind : {-1, 10, 11, 1000, INT_MIN, INT_MAX}) EXPECT_EQ(factory.CreateEffect(kind), nullptr) << kind;
}

TEST(EffectDarkenBrighten, GreyIsClampedOnSoftwareAndScreenPlanes) {
  struct Case {
    bool brighten;
    int level;
    uint32_t expect;  // from 0x806040
  } cases[] = {
      {false, -5, 0x806040}, {false, 0x30, 0x503010}, {false, 300, 0x000000}, {false, 255, 0x000000},
      {true, -5, 0x806040},  {true, 0x30, 0xB09070},  {true, 300, 0xFFFFFF},  {true, 255, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    CDIBPlane p;
    MakeDIB(p, 5, 3, 0x806040);
    std::unique_ptr<CScreenEffect> e(c.brighten ? (CScreenEffect*)new CEffectBrighten : new CEffectDarken);
    e->OnDraw(&p, c.level);
    for (uint32_t v : Pixels(p)) ASSERT_EQ(v, c.expect) << c.brighten << " " << c.level;

    // The screen's planes: a 555 plane, white 0x7FFF and black 0.
    CFastPlane f;
    ASSERT_EQ(0, f.CreateMemorySurface(4, 2, eSurface_RGB555));
    auto* px = reinterpret_cast<uint16_t*>(f.GetSurfaceInfo()->pSurface);
    const uint16_t start = 0x4210;  // 16, 16, 16 of 31
    for (int i = 0; i < 8; ++i) px[i] = start;
    e->OnDraw(&f, c.level);
    uint16_t want = start;
    if (c.level >= 255) want = c.brighten ? 0x7FFF : 0;
    else if (c.level <= 0) want = start;
    for (int i = 0; i < 8; ++i) {
      if (c.level >= 255 || c.level <= 0) ASSERT_EQ(px[i] & 0x7FFF, want) << c.level;
      else ASSERT_TRUE(c.brighten ? (px[i] & 0x1F) > 16 : (px[i] & 0x1F) < 16) << c.level;
    }
  }
}

TEST(EffectSnow, FlakesFollowTheLevelAndAreDrawnWhereTheyStood) {
  CCosTable fill;
  EffectData data;
  // A 10 x 10 white picture whose top-left pixel (the colour key) is black.
  data.Write("snow.bmp", MakeBmp24(10, 10, [](int x, int y) { return x == 0 && y == 0 ? 0u : 0xFFFFFFu; }));
  TransitionRandom::srand(7);
  CEffectSnow snow;
  ASSERT_EQ(snow.GetFlakes().size(), 1u);
  // The first flake ran 150 steps ahead: it is on its way down (or started again).
  EXPECT_GE(snow.GetFlakes()[0].y, -20 + 4);
  EXPECT_LE(snow.GetFlakes()[0].y, 500 + 7);

  CDIBPlane target;
  MakeDIB(target, 640, 480, 0);
  snow.OnDraw(&target, 40);
  ASSERT_EQ(snow.GetFlakes().size(), 40u);
  // New flakes started 10 to 20 pixels above the screen at their base line and took one step.
  for (size_t i = 1; i < 40; ++i) {
    const SnowFlake& f = snow.GetFlakes()[i];
    EXPECT_GE(f.y - f.nSpeed, -20);
    EXPECT_LE(f.y - f.nSpeed, -11);
    EXPECT_GE(f.nSpeed, 4);
    EXPECT_LE(f.nSpeed, 7);
    EXPECT_EQ(f.nScaleClass, f.nSpeed <= 5 ? 2 : 1);
    EXPECT_EQ(f.x, f.nBaseX + (Sine(f.nAngle - 16) >> 14));
  }

  for (int frame = 0; frame < 30; ++frame) {
    std::vector<SnowFlake> before(snow.GetFlakes().begin(), snow.GetFlakes().end());
    target.GetImpl()->Clear(0);
    snow.OnDraw(&target, 40);
    for (const SnowFlake& f : before) {
      const int size = f.nScaleClass == 2 ? 6 : 8;
      if (f.y > 500) continue;
      // The scaled picture covers (x, y) to (x + size - 1, y + size - 1), the key excepted.
      const int cx = f.x + size / 2, cy = f.y + size / 2;
      if (cx >= 0 && cx < 640 && cy >= 0 && cy < 480) EXPECT_EQ(Px(target, cx, cy), 0xFFFFFFu);
    }
    for (const SnowFlake& f : snow.GetFlakes()) {
      EXPECT_LE(f.y, 500 + 7);
      EXPECT_GE(f.y, -20 + 4);
    }
  }

  // A negative level keeps the flakes; a later 0 still removes them.
  snow.OnDraw(&target, -3);
  EXPECT_EQ(snow.GetFlakes().size(), 40u);
  snow.OnDraw(&target, 0);
  EXPECT_TRUE(snow.GetFlakes().empty());
}

TEST(EffectRain, DropsBlendByTheirSpeedAndStartAgainFromAbove) {
  EffectData data;
  data.Write("rain.bmp", MakeBmp24(2, 2, [](int x, int y) { return x == 0 && y == 0 ? 0u : 0xFFFFFFu; }));
  TransitionRandom::srand(3);
  CEffectRain rain;
  CDIBPlane target;
  MakeDIB(target, 640, 480, 0);
  rain.OnDraw(&target, 0);
  rain.OnDraw(&target, 30);
  ASSERT_EQ(rain.GetDrops().size(), 30u);
  for (int frame = 0; frame < 40; ++frame) {
    std::vector<RainDrop> before(rain.GetDrops().begin(), rain.GetDrops().end());
    target.GetImpl()->Clear(0);
    rain.OnDraw(&target, 30);
    for (size_t i = 0; i < before.size(); ++i) {
      const RainDrop& d = before[i];
      ASSERT_GE(d.nSpeed, 15);
      ASSERT_LE(d.nSpeed, 44);
      const int x = d.x + 1, y = d.y + 1;
      if (x >= 0 && x < 640 && y >= 0 && y < 480) {
        const int weight = 2 * d.nSpeed + 75;
        const int got = (int)(Px(target, x, y) & 0xFF);
        EXPECT_NEAR(got, weight, 1) << "speed " << d.nSpeed;
      }
      const RainDrop& now = rain.GetDrops()[i];
      if (d.y > 500) {
        EXPECT_GE(now.y - now.nSpeed, -100);
        EXPECT_LE(now.y - now.nSpeed, -81);
      } else {
        EXPECT_EQ(now.y, d.y + d.nSpeed);
        EXPECT_EQ(now.x, d.x);
      }
    }
  }
}

TEST(EffectLight2, ParticlesRiseAndStartAgainFromBelow) {
  CCosTable fill;
  TransitionRandom::srand(11);
  // No screen here: the particles move without a plane to draw.
  CEffectLight2 light;
  ASSERT_EQ(light.GetParticles().size(), 1u);
  CDIBPlane target;
  MakeDIB(target, 8, 8, 0);
  light.OnDraw(&target, 5);
  ASSERT_EQ(light.GetParticles().size(), 5u);
  bool restarted = false;
  for (int frame = 0; frame < 300; ++frame) {
    std::vector<LightParticle> before(light.GetParticles().begin(), light.GetParticles().end());
    light.OnDraw(&target, 5);
    for (size_t i = 0; i < before.size(); ++i) {
      const LightParticle& now = light.GetParticles()[i];
      ASSERT_GE(now.nSpeed, 2);
      ASSERT_LE(now.nSpeed, 5);
      if (before[i].y < -20) {
        restarted = true;
        EXPECT_GE(now.y + now.nSpeed, 491);
        EXPECT_LE(now.y + now.nSpeed, 500);
      } else {
        EXPECT_EQ(now.y, before[i].y - before[i].nSpeed);
      }
    }
  }
  EXPECT_TRUE(restarted);
  for (uint32_t v : Pixels(target)) EXPECT_EQ(v, 0u);
}

TEST(BlockEdgeFilter, RefusesSmallBlocksAndAreas) {
  CDIBPlane p;
  MakeDIB(p, 12, 12, 0);
  FillPattern(p);
  const std::vector<uint32_t> before = Pixels(p);
  const RECT narrow{0, 0, 3, 12}, onlyOneRow{0, 0, 12, 5};
  EXPECT_EQ(-2, BlockEdgeFilter(&p, 1, nullptr));
  EXPECT_EQ(-2, BlockEdgeFilter(&p, -4, nullptr));
  EXPECT_EQ(2, BlockEdgeFilter(&p, 2, &narrow));
  EXPECT_EQ(2, BlockEdgeFilter(&p, 5, &onlyOneRow));
  EXPECT_EQ(2, BlockEdgeFilter(&p, 12, nullptr));
  CEffectBlockEdge effect;
  effect.OnDraw(&p, 1);
  EXPECT_EQ(Pixels(p), before);
  CDIBPlane empty;
  EXPECT_NE(0, BlockEdgeFilter(&empty, 4, nullptr));
}

TEST(BlockEdgeFilter, MosaicWithSoftenedInnerEdgesAndSharpKeyTiles) {
  // 4 x 4 blocks of 3 pixels; block colours chosen so the blends are exact to check.
  const int n = 3;
  CDIBPlane p;
  MakeDIB(p, 12, 12, 0);
  FillPattern(p);
  auto colourOf = [](int c, int r) { return (uint32_t)(0x100000 * (c * 4 + 2) + 0x1000 * (r * 8 + 4) + 0x40); };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) SetPx(p, c * n, r * n, 0xAB000000u | colourOf(c, r));
  // Block (2, 2) takes the colour key.
  p.GetImpl()->SetColorKey(0x11, 0x22, 0x33);
  const uint32_t key = p.GetImpl()->GetColorKey() & 0xFFFFFF;
  SetPx(p, 2 * n, 2 * n, key);
  ASSERT_EQ(0, BlockEdgeFilter(&p, n, nullptr));

  auto S = [&](int c, int r) { return (c == 2 && r == 2) ? key : colourOf(c, r); };
  auto avg2 = [](uint32_t a, uint32_t b) { return ((a & 0xFEFEFE) + (b & 0xFEFEFE)) >> 1; };
  // Outer ring blocks are plain tiles, fourth byte cleared.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(p.GetImpl()->GetPixel(x, y), colourOf(0, 0));
  // Block (1, 1): right edge blended with (2, 1) on rows 4..5, bottom edge with (1, 2).
  EXPECT_EQ(Px(p, 3, 3), colourOf(1, 1));  // its top-left stays
  EXPECT_EQ(Px(p, 5, 4), avg2(S(1, 1), S(2, 1)));
  EXPECT_EQ(Px(p, 6, 4), avg2(S(1, 1), S(2, 1)));
  EXPECT_EQ(Px(p, 4, 5), avg2(S(1, 1), S(1, 2)));
  EXPECT_EQ(Px(p, 4, 6), avg2(S(1, 1), S(1, 2)));
  // The diagonal corner takes the key block (2, 2) as its neighbour: no four-way blend there.
  EXPECT_EQ(Px(p, 6, 6), key);
  // Block (2, 2) is the key: its own edges stay sharp.
  EXPECT_EQ(Px(p, 8, 7), key);
  EXPECT_EQ(Px(p, 9, 7), colourOf(3, 2));
  // Block (2, 1): its bottom neighbour is the key, so no blend below; right edge blends.
  EXPECT_EQ(Px(p, 7, 5), colourOf(2, 1));
  EXPECT_EQ(Px(p, 8, 4), avg2(S(2, 1), S(3, 1)));
  EXPECT_EQ(Px(p, 9, 4), avg2(S(2, 1), S(3, 1)));
  // Block (1, 2): right neighbour is the key: its right edge stays.
  EXPECT_EQ(Px(p, 5, 7), colourOf(1, 2));
}

TEST(BlockEdgeFilter, FourWayCornerBlend) {
  const int n = 2;
  CDIBPlane p;
  MakeDIB(p, 8, 8, 0);
  uint32_t colours[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      colours[r][c] = (uint32_t)(0x040404 * (r * 4 + c + 1));
      SetPx(p, c * n, r * n, colours[r][c]);
    }
  p.GetImpl()->SetColorKey(1, 2, 3);
  ASSERT_EQ(0, BlockEdgeFilter(&p, n, nullptr));
  const uint32_t B = colours[1][1], C = colours[1][2], D = colours[2][1], X = colours[2][2];
  const uint32_t v = ((B & 0xFCFCFC) + (C & 0xFCFCFC) + (D & 0xFCFCFC) + (X & 0xFCFCFC)) >> 2;
  for (auto [x, y] : {std::pair{3, 3}, {4, 3}, {3, 4}, {4, 4}}) EXPECT_EQ(Px(p, x, y), v) << x << "," << y;
}

TEST(EffectCrossFade, WeightsTheSavedPicture) {
  CDIBPlane source;
  MakeDIB(source, 640, 480, 0xFFFFFF);
  source.GetImpl()->SetColorKey(0, 0, 0);
  SetPx(source, 1, 1, 0);  // a key pixel: skipped
  CEffectCrossFade fade;
  fade.SetSource(&source);
  fade.SetSource(nullptr);  // nothing to take: the saved picture stays
  for (int level : {-10, 0, 255, 400}) {
    CDIBPlane target;
    MakeDIB(target, 6, 4, 0x102030);
    fade.OnDraw(&target, level);
    // The blend's rates lose at most one step per channel.
    const uint32_t want = level <= 0 ? 0x102030u : 0xFFFFFFu;
    for (auto [x, y] : {std::pair{0, 0}, {5, 3}, {1, 1}})
      for (int shift : {0, 8, 16}) {
        const int expect = (int)(((x == 1 && y == 1) ? 0x102030u : want) >> shift & 0xFF);
        EXPECT_NEAR((int)(Px(target, x, y) >> shift & 0xFF), expect, 1) << level << " " << x;
      }
  }
}

TEST(EffectLight, LevelZeroKeepsThePictureAndFullLevelShowsTheFillUnderBrightMask) {
  EffectData data;
  // Left half of the mask bright (200), right half black.
  data.Write("light.bmp", MakeBmp24(640, 480, [](int x, int) { return x < 320 ? 0xC8C8C8u : 0u; }));
  CEffectLight light;
  ASSERT_TRUE(light.GetLightPlane().IsLoaded());
  CDIBPlane target;
  MakeDIB(target, 640, 480, 0);
  FillPattern(target);
  target.GetImpl()->SetFillColor(0x00123456);
  const std::vector<uint32_t> before = Pixels(target);
  light.OnDraw(&target, 0);
  EXPECT_EQ(Pixels(target), before);
  light.OnDraw(&target, 255);
  EXPECT_EQ(Px(target, 10, 10), 0x123456u);
  EXPECT_EQ(Px(target, 319, 479), 0x123456u);
  EXPECT_EQ(Px(target, 320, 0), before[320]);
  EXPECT_EQ(Px(target, 639, 479), before.back());
}

TEST(EffectNoise, GreyFromTheSeedAndOnlyInsideTheTarget) {
  CEffectNoise noise;
  noise.SetSeed(12345);
  CDIBPlane target;
  MakeDIB(target, 640, 480, 0);
  SetPx(target, 0, 0, 0x7F000000u);
  noise.OnDraw(&target, 0);
  unsigned seed = 12345;
  for (int i = 0; i < 700; ++i) {
    seed = seed * 9u + 5u;
    const uint32_t v = (seed >> 16) & 0xFF;
    ASSERT_EQ(Px(target, i % 640, i / 640), v * 0x010101u) << i;
  }
  for (int i = 700; i < 640 * 480; ++i) seed = seed * 9u + 5u;
  EXPECT_EQ(noise.GetSeed(), seed);
  EXPECT_EQ(Px(target, 639, 479), ((seed >> 16) & 0xFF) * 0x010101u);
  // Frames differ.
  const std::vector<uint32_t> first = Pixels(target);
  noise.OnDraw(&target, 0);
  EXPECT_NE(Pixels(target), first);
  // A smaller target gets its corner of the noise.
  CDIBPlane small;
  MakeDIB(small, 7, 3, 0);
  noise.OnDraw(&small, 0);
  CDIBPlane wide;
  MakeDIB(wide, 700, 2, 0x445566);
  noise.OnDraw(&wide, 0);
  EXPECT_EQ(Px(wide, 699, 1), 0x445566u);
}

TEST(EffectShake, ShiftsRightThenLeftBelowLevel255) {
  CFastPlane target;
  ASSERT_EQ(0, target.CreateMemorySurface(40, 3, eSurface_RGB555));
  auto* px = reinterpret_cast<uint16_t*>(target.GetSurfaceInfo()->pSurface);
  const int pitch = target.GetSurfaceInfo()->lPitch / 2;
  auto fill = [&] {
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 40; ++x) px[y * pitch + x] = (uint16_t)(x + 100 * y + 1);
  };
  fill();
  CEffectShake shake;
  shake.OnDraw(&target, 255);
  shake.OnDraw(&target, 1000);
  for (int x = 0; x < 40; ++x) ASSERT_EQ(px[x], x + 1);
  EXPECT_EQ(shake.GetOffset(), 8);

  shake.OnDraw(&target, 254);
  EXPECT_EQ(shake.GetOffset(), -8);
  for (int y = 0; y < 3; ++y)
    for (int x = 8; x < 40; ++x) ASSERT_EQ(px[y * pitch + x], x - 8 + 100 * y + 1) << x;
  shake.OnDraw(&target, 254);
  EXPECT_EQ(shake.GetOffset(), 8);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(px[y * pitch + x], x + 100 * y + 1) << x;
}

// Light mask and block edge work on software planes only; snow and rain without their
// pictures have nothing to draw.
TEST(ScreenEffects, KindsWithoutAScreenPathLeaveAScreenPlaneAlone) {
  CCosTable fill;
  CMyEffectFactory factory;
  for (int kind : {2, 3, 4, 6}) {
    CFastPlane target;
    ASSERT_EQ(0, target.CreateMemorySurface(16, 4, eSurface_RGB555));
    auto* px = reinterpret_cast<uint16_t*>(target.GetSurfaceInfo()->pSurface);
    for (int i = 0; i < 64; ++i) px[i] = (uint16_t)(i * 301);
    std::unique_ptr<CScreenEffect> e(factory.CreateEffect(kind));
    ASSERT_NE(e, nullptr);
    e->SetSource(&target);
    for (int frame = 0; frame < 3; ++frame) e->OnDraw(&target, 40);
    e->OnDraw(nullptr, 40);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(px[i], (uint16_t)(i * 301)) << kind;
  }
}

TEST(ScreenEffects, SnowAndRainAlsoDrawOnAScreenPlane) {
  BuildBlendTables();  // rain blends through them; the screen builds them in the game
  CCosTable fill;
  EffectData data;
  const auto picture = [](int x, int y) { return x == 0 && y == 0 ? 0u : 0xFFFFFFu; };
  data.Write("snow.bmp", MakeBmp24(10, 10, picture));
  data.Write("rain.bmp", MakeBmp24(2, 2, picture));
  TransitionRandom::srand(5);
  CEffectSnow snow;
  CEffectRain rain;
  CFastPlane target;
  ASSERT_EQ(0, target.CreateMemorySurface(640, 480, eSurface_RGB555));
  const SurfaceInfo* si = target.GetSurfaceInfo();
  auto read = [&](int x, int y) {
    return reinterpret_cast<const uint16_t*>(static_cast<const BYTE*>(si->pSurface) + (size_t)y * si->lPitch)[x] & 0x7FFF;
  };
  // Snow: the centre of every flake on the screen turns white.
  snow.OnDraw(&target, 30);
  for (int frame = 0; frame < 20; ++frame) {
    std::vector<SnowFlake> before(snow.GetFlakes().begin(), snow.GetFlakes().end());
    target.Clear();
    snow.OnDraw(&target, 30);
    for (const SnowFlake& f : before) {
      const int size = f.nScaleClass == 2 ? 6 : 8;
      const int cx = f.x + size / 2, cy = f.y + size / 2;
      if (f.y <= 500 && cx >= 0 && cx < 640 && cy >= 0 && cy < 480) EXPECT_EQ(read(cx, cy), 0x7FFF);
    }
  }
  // Rain: a drop is a grey of its weight over black.
  rain.OnDraw(&target, 20);
  std::vector<RainDrop> before(rain.GetDrops().begin(), rain.GetDrops().end());
  target.Clear();
  rain.OnDraw(&target, 20);
  int seen = 0;
  for (const RainDrop& d : before) {
    const int x = d.x + 1, y = d.y + 1;
    if (x < 0 || x >= 640 || y < 0 || y >= 480) continue;
    ++seen;
    const int blue = read(x, y) & 0x1F;
    EXPECT_NEAR(blue, (2 * d.nSpeed + 75) * 31 / 255, 2) << d.nSpeed;
  }
  EXPECT_GT(seen, 0);
}

TEST(EffectCrossFade, ScreenPlanesFadeTowardTheSavedScreenPicture) {
  BuildBlendTables();  // the fade blends through them; the screen builds them in the game
  CFastPlane source;
  ASSERT_EQ(0, source.CreateMemorySurface(640, 480, eSurface_RGB555));
  auto* sp = reinterpret_cast<uint16_t*>(source.GetSurfaceInfo()->pSurface);
  for (int i = 0; i < 640 * 480; ++i) sp[i] = 0x7FFF;
  CEffectCrossFade fade;
  fade.SetSource(&source);
  for (int level : {0, 255, 400}) {
    CFastPlane target;
    ASSERT_EQ(0, target.CreateMemorySurface(8, 4, eSurface_RGB555));
    auto* tp = reinterpret_cast<uint16_t*>(target.GetSurfaceInfo()->pSurface);
    for (int i = 0; i < 32; ++i) tp[i] = 0x0421;  // 1, 1, 1 of 31
    fade.OnDraw(&target, level);
    const int blue = tp[9] & 0x1F;
    if (level == 0) EXPECT_LE(blue, 1);
    else EXPECT_GE(blue, 30) << level;
  }
}

TEST(EffectNoise, ScreenPlanesGetTheSameGreys) {
  CEffectNoise noise;
  noise.SetSeed(99);
  CFastPlane target;
  ASSERT_EQ(0, target.CreateMemorySurface(700, 3, eSurface_RGB555));
  const SurfaceInfo* si = target.GetSurfaceInfo();
  auto* row0 = reinterpret_cast<uint16_t*>(si->pSurface);
  row0[699] = 0x1234;
  noise.OnDraw(&target, 0);
  unsigned seed = 99;
  for (int x = 0; x < 640; ++x) {
    seed = seed * 9u + 5u;
    const int v = (int)((seed >> 16) & 0xFF) >> 3;
    ASSERT_EQ(row0[x] & 0x7FFF, (v << 10) | (v << 5) | v) << x;
  }
  EXPECT_EQ(row0[699], 0x1234);  // beyond the noise's width
  // A paletted or alpha plane is left alone.
  CFastPlane alpha;
  ASSERT_EQ(0, alpha.CreateMemorySurface(4, 4, eSurface_ARGB8888));
  auto* ap = reinterpret_cast<uint32_t*>(alpha.GetSurfaceInfo()->pSurface);
  ap[5] = 0xAABBCCDD;
  noise.OnDraw(&alpha, 0);
  EXPECT_EQ(ap[5], 0xAABBCCDDu);
}

namespace {

// A scenario's level may be any int: every kind draws and moves at the ends of the range
// on a software and a screen plane (the sanitizers watch the sums), and a particle kind
// makes no more particles than the screen shows.
TEST(ScreenEffects, EveryKindTakesTheEndsOfTheIntRangeAsItsLevel) {
  BuildBlendTables();
  CCosTable fill;
  EffectData data;
  const auto picture = [](int x, int y) { return x == 0 && y == 0 ? 0u : 0xFFFFFFu; };
  for (const char* name : {"snow.bmp", "rain.bmp", "light.bmp", "light2.bmp"}) {
    data.Write(name, MakeBmp24(name == std::string("light.bmp") ? 640 : 8, name == std::string("light.bmp") ? 480 : 8,
                               picture));
  }
  CMyEffectFactory factory;
  for (int kind = 0; kind < 10; ++kind) {
    SCOPED_TRACE(kind);
    CDIBPlane dib;
    MakeDIB(dib, 640, 480, 0x336699);
    CFastPlane fast;
    ASSERT_EQ(0, fast.CreateMemorySurface(640, 480, eSurface_RGB555));
    std::unique_ptr<CScreenEffect> e(factory.CreateEffect(kind));
    ASSERT_NE(e, nullptr);
    e->SetSource(&dib);
    for (int level : {INT_MIN, INT_MIN + 1, -1, 0, 255, 256, INT_MAX - 1, INT_MAX}) {
      for (CAbstractPlane* target : {(CAbstractPlane*)&dib, (CAbstractPlane*)&fast}) {
        e->OnDraw(target, level);
        e->OnMove(target, level);
      }
    }
  }
  CEffectSnow snow;
  CDIBPlane target;
  MakeDIB(target, 640, 480, 0);
  snow.OnDraw(&target, INT_MAX);
  EXPECT_EQ(snow.GetFlakes().size(), 4096u);
}

}  // namespace

// A scenario's level reaches the particle effects unchecked: billions of particles would take
// all memory and time, so the count stops at the cap and drops again with the level.
TEST(ScreenEffects, ParticleCountsStopAtTheCap) {
  CCosTable fill;
  EffectData data;
  struct Case {
    const char* name;
    std::function<size_t(int)> drawAt;  // draws at the level, answers the particle count
  };
  CDIBPlane target;
  MakeDIB(target, 640, 480, 0);
  CEffectSnow snow;
  CEffectRain rain;
  CEffectLight2 light;
  const Case cases[] = {
      {"snow", [&](int level) { return snow.OnDraw(&target, level), snow.GetFlakes().size(); }},
      {"rain", [&](int level) { return rain.OnDraw(&target, level), rain.GetDrops().size(); }},
      {"light", [&](int level) { return light.OnDraw(&target, level), light.GetParticles().size(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int level : {INT_MAX, EffectParticleSupport::kMaxParticles + 1})
      EXPECT_EQ(c.drawAt(level), (size_t)EffectParticleSupport::kMaxParticles) << level;
    EXPECT_EQ(c.drawAt(EffectParticleSupport::kMaxParticles - 1), (size_t)EffectParticleSupport::kMaxParticles - 1);
    EXPECT_EQ(c.drawAt(3), 3u);
  }
}
