// The drawable sprite part of game objects.
#include "SpriteTestSupport.h"
#include "engine/draw/BlendTables.h"
#include "engine/sprite/CSpriteDrawable.h"
#include "engine/sprite/SpriteDraw.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Motion 0: three 40 x 30 frames side by side; motion 1: one 10 x 10 frame; motion 2: empty.
class SpriteDrawableTest : public ::testing::Test {
 protected:
  // The blend and add draw cases below need these tables, so they are built once before any test
  // in the suite runs.
  static void SetUpTestSuite() { BuildBlendTables(); }
  SpriteDrawableTest() {
    // The 120 x 40 picture holds motion 0's three 40-wide frames in one row (3 x 40 = 120) and
    // motion 1's 10 x 10 frame below them at y 30; after a draw, the first colour is the one found
    // at (5, 5).
    SpriteTestPlane::Pictures()["s.bmp"] = {120, 40, 0x0C63, 0x7C1F};
    // Rect 3 is the 10 x 10 frame that motion 1 uses. Motion 2 is counted by #SpriteMax 3 but has
    // no #Sprite line, so it has no frames.
    env.Write("s.txt",
              "#SpriteMax 3\r\n#Plane 0 \"s.bmp\"\r\n#ColorKey 0 0 0\r\n#RectA 0 0 0 0 40 30 3 1\r\n"
              "#Rect 3 0 0 30 10 10\r\n#Sprite 0 0 1 2\r\n#Sprite 1 3\r\n");
    // A return of 0 from Load means the whole definition loaded.
    EXPECT_EQ(0, chara.Load("s.txt"));
    // Both planes start as 0x1000 everywhere, so any pixel a draw writes shows up as a difference.
    target.Make(64, 64, 0x1000);
    expect.Make(64, 64, 0x1000);
    // Draw calls write to the global g_lpDrawTarget. The destructor clears it so no later test can
    // draw into a plane that has already been destroyed.
    g_lpDrawTarget = &target;
  }
  ~SpriteDrawableTest() override { g_lpDrawTarget = nullptr; }
  void Attach() {
    // Loader number 7 is the value that appears in the out-of-range log lines checked below.
    sprite.SetSprite(7, chara.GetSpriteBase(), CRingPtr<CSpriteChara>(&chara, false));
    sprite.SetSpriteNo(0);
  }

  SpriteTestEnv env;
  CSpriteChara chara;
  SpriteTestPlane target, expect;
  CSpriteDrawable sprite;
};

TEST_F(SpriteDrawableTest, StartsEmptyWithFullScaleAndAlpha) {
  int w = -1, h = -1, s = 0;
  sprite.GetSize(&w, &h);
  EXPECT_EQ(0, w);
  EXPECT_EQ(0, h);
  sprite.GetScale(&s);
  EXPECT_EQ(0x10000, s);
  EXPECT_EQ(255, sprite.GetAlpha());
  EXPECT_EQ(0, sprite.GetAlphaSpeed());
  EXPECT_TRUE(sprite.IsVisible());
  EXPECT_FALSE(sprite.IsSolid());
  EXPECT_TRUE(sprite.IsAutoAdvance());
  EXPECT_EQ(nullptr, sprite.GetSpriteBase());
}

// Scale 0x8000 halves the draw size (40 x 30 gives 20 x 15) while GetSize keeps the frame's own
// size. Choosing another motion sets the scale back to 0x10000.
TEST_F(SpriteDrawableTest, MotionChoiceTakesTheSizeAndCancelsTheScale) {
  Attach();
  int w = 0, h = 0, s = 0;
  sprite.SetScale(0x8000);
  sprite.GetDrawSize(&w, &h);
  EXPECT_EQ(20, w);
  EXPECT_EQ(15, h);
  sprite.GetSize(&w, &h);
  EXPECT_EQ(40, w);
  EXPECT_EQ(30, h);
  sprite.SetSpriteNo(1);
  sprite.GetSize(&w, &h);
  EXPECT_EQ(10, w);
  EXPECT_EQ(10, h);
  sprite.GetDrawSize(&w, &h);
  EXPECT_EQ(10, w);
  sprite.GetScale(&s);
  EXPECT_EQ(0x10000, s);
  sprite.SetSpriteNo(2);  // no frames: no size
  sprite.GetSize(&w, &h);
  EXPECT_EQ(0, w);
  EXPECT_EQ(0, h);
}

// Draw shows frame 0 and then moves to frame 1. Choosing the same motion again keeps frame 1, and
// the numbers 3 (equal to the motion count) and -1 are only logged.
TEST_F(SpriteDrawableTest, SameMotionKeepsTheFrameAndBadNumbersChangeNothing) {
  Attach();
  sprite.Draw(0, 0);
  sprite.SetSpriteNo(0);
  EXPECT_EQ(1, sprite.GetAnim().GetFrameNo());
  sprite.SetScale(0x20000);
  LogTail log;
  sprite.SetSpriteNo(3);
  sprite.SetSpriteNo(-1);
  EXPECT_EQ((std::vector<std::string>{
                "CSpriteDrawable::SetSpriteNoで、 nSpriteNoが範囲外(nSpriteLoader=7 nNo=3)",
                "CSpriteDrawable::SetSpriteNoで、 nSpriteNoが範囲外(nSpriteLoader=7 nNo=-1)"}),
            log.Lines());
  int s = 0, w = 0;
  sprite.GetScale(&s);
  sprite.GetDrawSize(&w, nullptr);
  EXPECT_EQ(0x20000, s);
  // The scale 0x20000 survived the rejected calls, since 40 x 2 = 80.
  EXPECT_EQ(80, w);
  EXPECT_EQ(0, sprite.GetSpriteNo());
  EXPECT_EQ(1, sprite.GetAnim().GetFrameNo());
}

// With nothing attached, SetSpriteNo logs a missing base. A null base logs both the base and the
// character, and an empty character pointer logs only the character.
TEST_F(SpriteDrawableTest, MissingSpriteIsLogged) {
  LogTail log;
  sprite.SetSpriteNo(0);
  sprite.SetSprite(4, nullptr, CRingPtr<CSpriteChara>());
  sprite.SetSpriteNo(0);
  sprite.SetSprite(4, chara.GetSpriteBase(), CRingPtr<CSpriteChara>());
  sprite.SetSpriteNo(0);
  EXPECT_EQ((std::vector<std::string>{"CSpriteDrawable::SetSpriteNoで m_lpSpriteBaseがNULL",
                                      "CSpriteDrawable::SetSpriteで lpSpriteBaseがNULL",
                                      "CSpriteDrawable::SetSpriteで lpSpriteCharaがNULL",
                                      "CSpriteDrawable::SetSpriteNoで m_lpSpriteBaseがNULL",
                                      "CSpriteDrawable::SetSpriteで lpSpriteCharaがNULL",
                                      "CSpriteDrawable::SetSpriteNoで m_lpSpriteCharaがNULL"}),
            log.Lines());
  // The last SetSprite still stored the base, so motion 0 is drawn from it and the frame advances
  // to 1.
  sprite.Draw(0, 0);  // draws frame 0 of motion 0 all the same
  EXPECT_EQ(0x0C63, target.At(5, 5));
  EXPECT_EQ(1, sprite.GetAnim().GetFrameNo());
}

// Each draw call against the front-end call it stands for, and how far it moves the animation.
TEST_F(SpriteDrawableTest, DrawCallsTable) {
  // This explicit 20 x 15 size is passed to both sides of a case so that their stretched output is
  // compared.
  const int size[2] = {20, 15};
  struct Case {
    const char* name;
    bool solid;
    std::function<void(CSpriteDrawable&)> call;
    std::function<void(CSpriteAnimation*)> front;  // null: nothing drawn
    // The frame number after a single call. Zero-ratio calls of the Once kind, DrawSolidBlend, and
    // the solid DrawEx case leave the animation on frame 0.
    int frameAfter;                                // starting from frame 0
  };
  // A solid drawable turns into a white shape fill or blend (0xFFFFFF). Solid DrawAdd ignores its
  // ratio of 64 and adds at 255. DrawBlend at ratio 0 or 256 draws nothing here but still
  // advances.
  const Case cases[] = {
      {"Draw", false, [&](CSpriteDrawable& s) { s.Draw(3, 4, size); },
       [&](CSpriteAnimation* a) { BltSprite(a, 3, 4, size); }, 1},
      {"Draw solid", true, [&](CSpriteDrawable& s) { s.Draw(3, 4, size); },
       [](CSpriteAnimation* a) { FillShapeBltSprite(a, 3, 4, 0xFFFFFF); }, 1},
      {"DrawOnce", false, [](CSpriteDrawable& s) { s.DrawOnce(3, 4); },
       [](CSpriteAnimation* a) { BltSprite(a, 3, 4); }, 1},
      {"DrawBlend", false, [&](CSpriteDrawable& s) { s.DrawBlend(3, 4, 100, size); },
       [&](CSpriteAnimation* a) { BlendBltSprite(a, 3, 4, 100, size); }, 1},
      {"DrawBlend solid", true, [&](CSpriteDrawable& s) { s.DrawBlend(3, 4, 100, size); },
       [](CSpriteAnimation* a) { BlendShapeBltSprite(a, 3, 4, 0xFFFFFF, 100); }, 1},
      {"DrawBlend ratio 0", false, [](CSpriteDrawable& s) { s.DrawBlend(3, 4, 0); }, nullptr, 1},
      {"DrawBlend ratio 256", false, [](CSpriteDrawable& s) { s.DrawBlend(3, 4, 256); }, nullptr, 1},
      {"DrawBlendOnce ratio 0", false, [](CSpriteDrawable& s) { s.DrawBlendOnce(3, 4, 0); }, nullptr, 0},
      {"DrawBlendOnce", false, [](CSpriteDrawable& s) { s.DrawBlendOnce(3, 4, 50); },
       [](CSpriteAnimation* a) { BlendBltSprite(a, 3, 4, 50); }, 1},
      {"DrawAdd", false, [](CSpriteDrawable& s) { s.DrawAdd(3, 4, 64); },
       [](CSpriteAnimation* a) { AddBltSprite(a, 3, 4, 64); }, 1},
      {"DrawAdd solid", true, [&](CSpriteDrawable& s) { s.DrawAdd(3, 4, 64, size); },
       [&](CSpriteAnimation* a) { AddBltSprite(a, 3, 4, 255, size); }, 1},
      {"DrawAddOnce", false, [](CSpriteDrawable& s) { s.DrawAddOnce(3, 4, 64); },
       [](CSpriteAnimation* a) { AddBltSprite(a, 3, 4, 64); }, 1},
      {"DrawAddOnce ratio 0", false, [](CSpriteDrawable& s) { s.DrawAddOnce(3, 4, 0); }, nullptr, 0},
      {"DrawSolidBlend", false, [&](CSpriteDrawable& s) { s.DrawSolidBlend(3, 4, 0x001F, 128, size); },
       [&](CSpriteAnimation* a) { BlendShapeBltSprite(a, 3, 4, 0x001F, 128, size); }, 0},
      {"DrawSolidBlend level 0", false, [](CSpriteDrawable& s) { s.DrawSolidBlend(3, 4, 0x001F, 0); }, nullptr, 0},
      {"DrawEx", false, [](CSpriteDrawable& s) { s.DrawEx(3, 4, true, 90, 0, 0x8000, true, false); },
       [](CSpriteAnimation* a) { DrawSprite(SpriteDrawParam{a, 3, 4, 1, 90, 0, 0x8000, 0, nullptr}); }, 1},
      {"DrawEx solid", true, [](CSpriteDrawable& s) { s.DrawEx(3, 4, true, 90, 0, 0x8000, false, false); },
       [](CSpriteAnimation* a) { BlendShapeBltSprite(a, 3, 4, 0xFFFFFF, 90); }, 0},
      {"DrawEx alpha 0", false, [](CSpriteDrawable& s) { s.DrawEx(3, 4, false, 0, 0, 0x10000, true, false); },
       nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh drawable and freshly cleared planes for each case keep the frame count and pixels of
    // one case from leaking into the next.
    CSpriteDrawable s;
    s.SetSprite(7, chara.GetSpriteBase(), CRingPtr<CSpriteChara>(&chara, false));
    s.SetSpriteNo(0);
    s.SetSolid(c.solid);
    target.Make(64, 64, 0x1000);
    expect.Make(64, 64, 0x1000);
    g_lpDrawTarget = &target;
    c.call(s);
    EXPECT_EQ(c.frameAfter, s.GetAnim().GetFrameNo());
    // A separate animation at frame 0 draws the expected image, because the call under test draws
    // its current frame before it advances.
    CSpriteAnimation a;
    a.SetChara(chara.GetSpriteBase());
    g_lpDrawTarget = &expect;
    if (c.front) c.front(&a);
    EXPECT_EQ(expect.Pixels(), target.Pixels());
    // If a case is meant to draw, the target must have changed, so two blank planes cannot pass as
    // equal.
    if (c.front) EXPECT_NE(std::vector<uint16_t>(64 * 64, 0x1000), target.Pixels());
  }
}

TEST_F(SpriteDrawableTest, OnceCallsStopOnTheLastFrame) {
  Attach();
  // Motion 0 has three frames, so advancing goes 0, 1, 2 and then stays on the last frame 2.
  const int after[] = {1, 2, 2, 2, 2};
  for (int i = 0; i < 5; ++i) {
    sprite.DrawOnce(0, 0);
    EXPECT_EQ(after[i], sprite.GetAnim().GetFrameNo()) << i;
  }
  sprite.SetSpriteNo(1);  // one frame: stays on it
  sprite.DrawAddOnce(0, 0, 1);
  EXPECT_EQ(0, sprite.GetAnim().GetFrameNo());
}

// While the sprite is hidden, nothing is drawn and even DrawBlend at ratio 0, which advances when
// visible, keeps frame 0. With auto-advance off, the sprite draws but the frame stays put.
TEST_F(SpriteDrawableTest, HiddenOrNoAutoAdvanceKeepsTheFrame) {
  Attach();
  sprite.SetVisible(false);
  sprite.Draw(0, 0);
  sprite.DrawBlend(0, 0, 0);
  sprite.DrawEx(0, 0, false, 255, 0, 0x10000, true, false);
  EXPECT_EQ(0, sprite.GetAnim().GetFrameNo());
  EXPECT_EQ(0x1000, target.At(5, 5));
  sprite.SetVisible(true);
  sprite.SetAutoAdvance(false);
  sprite.Draw(0, 0);
  sprite.DrawOnce(0, 0);
  sprite.DrawEx(0, 0, false, 0, 0, 0x10000, true, false);
  EXPECT_EQ(0, sprite.GetAnim().GetFrameNo());
  EXPECT_EQ(0x0C63, target.At(5, 5));
}

TEST_F(SpriteDrawableTest, AccessorsKeepWhatTheyAreGiven) {
  sprite.SetAlpha(12);
  sprite.SetAlphaSpeed(-8);
  sprite.SetSolid(true);
  EXPECT_EQ(12, sprite.GetAlpha());
  EXPECT_EQ(-8, sprite.GetAlphaSpeed());
  EXPECT_TRUE(sprite.IsSolid());
  // The alpha, alpha speed and solid flag set above are not checked after attaching. Only the
  // values coming from the attachment are checked.
  Attach();
  EXPECT_EQ(7, sprite.GetSpriteLoader());
  EXPECT_EQ(&chara, sprite.GetSpriteChara());
  EXPECT_EQ(chara.GetSpriteBase(), sprite.GetSpriteBase());
  ISpriteDrawable& i = sprite;
  // Through the interface, 0x30000 triples the size: 40 x 3 = 120 and 30 x 3 = 90.
  i.SetScale(0x30000);
  int w = 0, h = 0;
  i.GetDrawSize(&w, &h);
  EXPECT_EQ(120, w);
  EXPECT_EQ(90, h);
}

}  // namespace
