// The sprite drawing front end on a real draw target.
#include "SpriteTestSupport.h"
#include "engine/draw/BlendTables.h"
#include "engine/draw/effects/rotate/RotateAddBlt.h"
#include "engine/draw/effects/rotate/RotateBlendBlt.h"
#include "engine/draw/effects/shape/ShapeSurface.h"
#include "engine/sprite/CSpriteAnimation.h"
#include "engine/sprite/CSpriteChara.h"
#include "engine/sprite/SpriteDraw.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

// A 40 x 30 frame at (4, 2) of a 48 x 36 sheet of varied pixels with a key colour border, drawn
// onto 96 x 80 targets of random pixels.
class SpriteDrawTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { BuildBlendTables(); }
  SpriteDrawTest() {
    // The sheet starts as all key colour. Cells with (x + y) % 7 == 0 stay key colour, so the
    // transparency paths have holes to skip.
    sheet.Make(48, 36, kKey);
    for (int y = 2; y < 32; ++y)
      for (int x = 4; x < 44; ++x)
        if ((x + y) % 7) sheet.Put(x, y, uint16_t(0x0421 * ((x * 3 + y) % 31)) & 0x7FFF);
    // The key colour is read from the corner pixel (0, 0), which lies in the key-coloured border.
    sheet.SetColorKeyPos(0, 0);
    SpriteFrame f = {};
    f.lpPlane = &sheet;
    SetRect(&f.rcSrc, 4, 2, 44, 32);
    // With these offsets, a sprite drawn at (30, 20) lands at (14, 12).
    f.nOffsetX = -16;
    f.nOffsetY = -8;
    f.bOpaque = 1;  // the front end pays no heed to it
    motion.AddFrame(f);
    anim.SetChara(&motion);
    std::mt19937 rng(7);
    // The fixed seed 7 fills got and want with identical random pixels, so blends and adds have
    // varied pixels to mix with.
    for (SpriteTestPlane* p : {&got, &want}) p->Make(96, 80, 0);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 96; ++x) {
        const uint16_t v = uint16_t(rng() & 0x7FFF);
        got.Put(x, y, v);
        want.Put(x, y, v);
      }
    g_lpDrawTarget = &got;
  }
  ~SpriteDrawTest() override { g_lpDrawTarget = nullptr; }

  static constexpr uint16_t kKey = 0x7C1F;
  SpriteTestEnv env;
  SpriteTestPlane sheet, got, want;
  CSpriteMotion motion;
  CSpriteAnimation anim;
  // The same rectangle as the frame's rcSrc, used by the direct calls.
  RECT src = {4, 2, 44, 32};
};

// Each front-end call gives exactly what its one plane operation gives at the offset position.
TEST_F(SpriteDrawTest, EachCallIsItsPlaneOperation) {
  // An explicit stretch to 57 x 21 that differs from the frame's 40 x 30.
  const int size[2] = {57, 21};
  struct Case {
    const char* name;
    std::function<int(SpriteDrawTest&)> front;
    std::function<int(SpriteDrawTest&)> direct;  // at (x - 16, y - 8)
  };
  // Draws at (30, 20) with no swap and no character, so only the add flag, alpha, zoom and angle
  // vary from case to case.
  auto param = [](SpriteDrawTest& t, BYTE add, int alpha, int zoom, int angle = 0) {
    return SpriteDrawParam{&t.anim, 30, 20, add, alpha, angle, zoom, 0, nullptr};
  };
  // With no rotation, alpha 255 maps to a plain copy or add, and a lower alpha maps to a ratio
  // blend or ratio add. Zoom 0x18000 gives 60 x 45 and 0x8000 gives 20 x 15.
  const Case cases[] = {
      {"DrawSprite copy", [&](SpriteDrawTest& t) { return DrawSprite(param(t, 0, 255, 0x10000)); },
       [](SpriteDrawTest& t) { return t.want.InnerBltTransparent(&t.sheet, 14, 12, &t.src); }},
      {"DrawSprite blend", [&](SpriteDrawTest& t) { return DrawSprite(param(t, 0, 100, 0x10000)); },
       [](SpriteDrawTest& t) { return t.want.RatioBlendKey(&t.sheet, 14, 12, 100, &t.src); }},
      {"DrawSprite add", [&](SpriteDrawTest& t) { return DrawSprite(param(t, 1, 255, 0x10000)); },
       [](SpriteDrawTest& t) { return t.want.AddBlt(&t.sheet, 14, 12, &t.src); }},
      {"DrawSprite add ratio", [&](SpriteDrawTest& t) { return DrawSprite(param(t, 1, 77, 0x10000)); },
       [](SpriteDrawTest& t) { return t.want.AddRatioBlt(&t.sheet, 14, 12, 77, &t.src); }},
      {"DrawSprite zoom copy", [&](SpriteDrawTest& t) { return DrawSprite(param(t, 0, 255, 0x18000)); },
       [](SpriteDrawTest& t) {
         const int s[2] = {60, 45};
         return t.want.InnerBltTransparent(&t.sheet, 14, 12, &t.src, s);
       }},
      {"DrawSprite zoom blend", [&](SpriteDrawTest& t) { return DrawSprite(param(t, 0, 100, 0x8000)); },
       [](SpriteDrawTest& t) {
         const int s[2] = {20, 15};
         return t.want.RatioBlendKey(&t.sheet, 14, 12, 100, &t.src, s);
       }},
      {"DrawSprite zoom add", [&](SpriteDrawTest& t) { return DrawSprite(param(t, 1, 255, 0x8000)); },
       [](SpriteDrawTest& t) {
         const int s[2] = {20, 15};
         return t.want.AddBlt(&t.sheet, 14, 12, &t.src, s);
       }},
      // A rotation takes the zoom itself and turns the zoomed box about its centre.
      {"DrawSprite rotate", [&](SpriteDrawTest& t) { return DrawSprite(param(t, 0, 255, 0x14000, 40)); },
       [](SpriteDrawTest& t) { return t.want.RotateBlt(&t.sheet, 14, 12, 40, 0x14000, eRotateAnchor_Center, &t.src); }},
      {"DrawSprite rotate blend", [&](SpriteDrawTest& t) { return DrawSprite(param(t, 0, 140, 0xC000, -100)); },
       [](SpriteDrawTest& t) {
         // The free rotate and shape functions draw into the global target. They switch it to
         // want, which is safe because the front call has already drawn into got.
         g_lpDrawTarget = &t.want;
         return RotateBlendBlt(&t.sheet, 14, 12, 140, -100, 0xC000, eRotateAnchor_Center, &t.src);
       }},
      {"DrawSprite rotate add", [&](SpriteDrawTest& t) { return DrawSprite(param(t, 1, 255, 0x10000, 128)); },
       [](SpriteDrawTest& t) {
         g_lpDrawTarget = &t.want;
         return RotateAddBlt(&t.sheet, 14, 12, 255, 128, 0x10000, eRotateAnchor_Center, &t.src);
       }},
      {"DrawSprite rotate add ratio", [&](SpriteDrawTest& t) { return DrawSprite(param(t, 1, 60, 0x8000, 300)); },
       [](SpriteDrawTest& t) {
         g_lpDrawTarget = &t.want;
         return RotateAddBlt(&t.sheet, 14, 12, 60, 300, 0x8000, eRotateAnchor_Center, &t.src);
       }},
      {"BltSprite", [&](SpriteDrawTest& t) { return BltSprite(&t.anim, 30, 20, size); },
       [&](SpriteDrawTest& t) { return t.want.InnerBltTransparent(&t.sheet, 14, 12, &t.src, size); }},
      {"BlendBltSprite", [&](SpriteDrawTest& t) { return BlendBltSprite(&t.anim, 30, 20, 200); },
       [](SpriteDrawTest& t) { return t.want.RatioBlendKey(&t.sheet, 14, 12, 200, &t.src); }},
      {"BlendBltSpriteNoKey", [&](SpriteDrawTest& t) { return BlendBltSpriteNoKey(&t.anim, 30, 20, 200, size); },
       [&](SpriteDrawTest& t) { return t.want.RatioBlend(&t.sheet, 14, 12, 200, &t.src, size); }},
      {"AddBltSprite", [&](SpriteDrawTest& t) { return AddBltSprite(&t.anim, 30, 20, 128); },
       [](SpriteDrawTest& t) { return t.want.AddRatioBlt(&t.sheet, 14, 12, 128, &t.src); }},
      {"AlphaBltSprite", [&](SpriteDrawTest& t) { return AlphaBltSprite(&t.anim, 30, 20, 128, 0xBEEF); },
       [](SpriteDrawTest& t) { return t.want.AlphaRatioBlend(&t.sheet, 14, 12, 128, &t.src); }},
      {"FillShapeBltSprite", [&](SpriteDrawTest& t) { return FillShapeBltSprite(&t.anim, 30, 20, 0x03E0, size); },
       [&](SpriteDrawTest& t) {
         g_lpDrawTarget = &t.want;
         return FillShapeBlt(&t.sheet, 14, 12, 0x03E0, &t.src, size);
       }},
      {"BlendShapeBltSprite", [&](SpriteDrawTest& t) { return BlendShapeBltSprite(&t.anim, 30, 20, 0x7FFF, 96); },
       [](SpriteDrawTest& t) {
         g_lpDrawTarget = &t.want;
         return BlendShapeBlt(&t.sheet, 14, 12, 0x7FFF, 96, &t.src);
       }},
  };
  // Every case restores both planes from this snapshot before drawing, so the cases start from
  // identical pixels.
  const std::vector<uint16_t> before = got.Pixels();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteDrawTest& t = *this;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 96; ++x) {
        got.Put(x, y, before[(size_t)y * 96 + x]);
        want.Put(x, y, before[(size_t)y * 96 + x]);
      }
    // Resets the target, because the previous case's direct call may have left it pointing at
    // want.
    g_lpDrawTarget = &got;
    const int r = c.front(t);
    // The return codes must match as well as the pixels.
    EXPECT_EQ(c.direct(t), r);
    EXPECT_EQ(want.Pixels(), got.Pixels());
    // AlphaRatioBlend serves only alpha sources: nothing changes on either side there.
    if (std::string(c.name) != "AlphaBltSprite") EXPECT_NE(before, got.Pixels());
  }
}

// The frame is filled with one colour and got is cleared to 0. Half zoom must then cover exactly x
// 14..33 and y 12..26 (20 x 15 from (14, 12)).
TEST_F(SpriteDrawTest, HalfZoomDrawsTwentyByFifteenAtThePosition) {
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 48; ++x)
      if (x >= 4 && x < 44 && y >= 2 && y < 32) sheet.Put(x, y, 0x0155);
  got.Make(96, 80, 0);
  EXPECT_EQ(0, DrawSprite(SpriteDrawParam{&anim, 30, 20, 0, 255, 0, 0x8000, 0, nullptr}));
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 96; ++x) {
      const bool inside = x >= 14 && x < 34 && y >= 12 && y < 27;
      ASSERT_EQ(inside ? 0x0155 : 0, got.At(x, y)) << x << "," << y;
    }
}

// The unturned box spans x 14..53 and y 12..41. Pixels one step inside it must be filled, and
// pixels more than one step past its top-left or two steps past its bottom-right edges must stay
// untouched, which allows for rounding at the edges.
TEST_F(SpriteDrawTest, HalfTurnStaysInTheUnturnedBox) {
  for (int y = 2; y < 32; ++y)
    for (int x = 4; x < 44; ++x) sheet.Put(x, y, 0x0155);
  got.Make(96, 80, 0);
  EXPECT_EQ(0, DrawSprite(SpriteDrawParam{&anim, 30, 20, 0, 255, 256, 0x10000, 0, nullptr}));
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 96; ++x) {
      if (x >= 15 && x < 53 && y >= 13 && y < 41) ASSERT_EQ(0x0155, got.At(x, y)) << x << "," << y;
      if (x < 13 || x > 55 || y < 11 || y > 43) ASSERT_EQ(0, got.At(x, y)) << x << "," << y;
    }
}

// Each frame is 4 x 4, so a draw at (5, 5) fills pixels 5..8 and leaves 9 empty.
TEST_F(SpriteDrawTest, SwapDrawsFromTheOtherSheet) {
  SpriteTestPlane::Pictures()["a.bmp"] = {8, 8, 0x0011, 0x7FFF};
  SpriteTestPlane::Pictures()["b.bmp"] = {8, 8, 0x0022, 0x7FFF};
  SpriteTestPlane::Pictures()["c.bmp"] = {8, 8, 0x0033, 0x7FFF};
  env.Write("one.txt", "#SpriteMax 1\r\n#Plane 0 \"a.bmp\"\r\n#Rect 0 0 2 2 4 4\r\n#Sprite 0 0\r\n");
  env.Write("three.txt",
            "#SpriteMax 3\r\n#Plane 0 \"a.bmp\"\r\n#Plane 1 \"b.bmp\"\r\n#Plane 2 \"c.bmp\"\r\n"
            "#Rect 0 0 2 2 4 4\r\n#Rect 1 1 2 2 4 4\r\n#Rect 2 2 2 2 4 4\r\n#Sprite 0 0\r\n#Sprite 1 1\r\n#Sprite 2 2\r\n");
  CSpriteChara one, three;
  ASSERT_EQ(0, one.Load("one.txt"));
  ASSERT_EQ(0, three.Load("three.txt"));
  struct Case {
    CSpriteChara* chara;
    int motion;
    BYTE swap;
    uint16_t shown;
  };
  // Swapping turns plane 0 into plane 1, and turns planes 1 and 2 into plane 0. A character with
  // only one plane keeps plane 0. Without a swap, motion 2 shows its own plane 2.
  const Case cases[] = {
      {&one, 0, 1, 0x0011}, {&three, 0, 1, 0x0022}, {&three, 1, 1, 0x0011},
      {&three, 2, 1, 0x0011}, {&three, 2, 0, 0x0033},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.motion);
    CSpriteAnimation a;
    a.SetChara(c.chara->GetSpriteBase());
    a.SetMotion(c.motion);
    got.Make(16, 16, 0);
    EXPECT_EQ(0, DrawSprite(SpriteDrawParam{&a, 5, 5, 0, 255, 0, 0x10000, c.swap, c.chara}));
    EXPECT_EQ(c.shown, got.At(5, 5));
    EXPECT_EQ(c.shown, got.At(8, 8));
    EXPECT_EQ(0, got.At(9, 9));
  }
  // Without a character to look in, the frame's own sheet.
  CSpriteAnimation a;
  a.SetChara(three.GetSpriteBase());
  a.SetMotion(2);
  got.Make(16, 16, 0);
  DrawSprite(SpriteDrawParam{&a, 5, 5, 0, 255, 0, 0x10000, 1, nullptr});
  EXPECT_EQ(0x0033, got.At(5, 5));
}

// A hidden animation draws nothing and returns 0. GetSpriteSize returns false and leaves w and h
// unchanged.
TEST_F(SpriteDrawTest, HiddenOrFramelessDrawsNothing) {
  const std::vector<uint16_t> before = got.Pixels();
  int w = -7, h = -9;
  anim.SetVisible(false);
  EXPECT_EQ(0, DrawSprite(SpriteDrawParam{&anim, 30, 20, 0, 255, 0, 0x10000, 0, nullptr}));
  EXPECT_EQ(0, BltSprite(&anim, 30, 20));
  EXPECT_EQ(0, FillShapeBltSprite(&anim, 30, 20, 0));
  EXPECT_FALSE(GetSpriteSize(&anim, &w, &h));
  EXPECT_EQ(-7, w);
  EXPECT_EQ(-9, h);
  anim.SetVisible(true);
  EXPECT_TRUE(GetSpriteSize(&anim, &w, &h));
  EXPECT_EQ(40, w);
  EXPECT_EQ(30, h);

  // empty[0] has no frames and empty[1] has one frame with no sheet. Both draw nothing and return
  // 0.
  CSpriteMotion empty[2];
  empty[1].AddFrame(SpriteFrame{nullptr, {0, 0, 4, 4}, 0, 0, 0});
  CSpriteAnimation none;
  EXPECT_EQ(0, BltSprite(&none, 0, 0));
  EXPECT_FALSE(GetSpriteSize(&none, &w, &h));
  none.SetChara(empty);
  EXPECT_EQ(0, AddBltSprite(&none, 0, 0, 255));
  none.SetMotion(1);  // a frame without a sheet
  EXPECT_EQ(0, DrawSprite(SpriteDrawParam{&none, 0, 0, 1, 255, 0, 0x10000, 0, nullptr}));
  EXPECT_EQ(0, BlendShapeBltSprite(&none, 0, 0, 0, 255));
  EXPECT_EQ(before, got.Pixels());

  // A missing target is the case reported as 1, unlike the 0 returned when there is nothing to
  // draw.
  g_lpDrawTarget = nullptr;
  EXPECT_EQ(1, BltSprite(&anim, 30, 20));
  EXPECT_EQ(1, DrawSprite(SpriteDrawParam{&anim, 30, 20, 0, 255, 0, 0x10000, 0, nullptr}));
}

// Both the largest positive zoom and a negative zoom return 0.
TEST_F(SpriteDrawTest, HugeZoomDoesNotOverflow) {
  EXPECT_EQ(0, DrawSprite(SpriteDrawParam{&anim, 30, 20, 0, 255, 0, 0x7FFFFFFF, 0, nullptr}));
  EXPECT_EQ(0, DrawSprite(SpriteDrawParam{&anim, 30, 20, 0, 255, 0, -0x10000, 0, nullptr}));
}

}  // namespace
