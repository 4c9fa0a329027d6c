/*
 * Tests CGUIMouseListener and CGUIButton with scripted frames. Rig joins a CountingButton, a
 * FakeButtonCache of pictures and a TestMouse through a listener placed at (100, 50); each Frame
 * steps the mouse, runs OnMove, then OnDraw, and returns the id of the last picture drawn. The
 * table-driven tests cover click decisions by button type, latch and hover state, picture numbers
 * by type, on state and image index, the hit test on the normal picture's alpha, blinking, and the
 * guard count that blocks press edges.
 */
#include "GUIButtonTestSupport.h"

#include "engine/text/CGUIButton.h"
#include "engine/text/CGUIMouseListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CountingButton : public CGUIButton {
 public:
  // Counts clicks instead of acting on them, so tests can compare counts.
  void OnClick() override { ++clicks; }
  void OnRClick() override { ++rclicks; }
  int clicks = 0;
  int rclicks = 0;
};

struct Rig {
  explicit Rig(int type, int pictures = 4)
      : cache(new FakeButtonCache(pictures)), mouse(new TestMouse), mouseRef(mouse) {
    button = new CountingButton;
    // The second argument is where the button's pictures start in the cache; PictureNumbers passes
    // 4 and gets ids from 4.
    button->SetPlaneLoader(cache, 0);
    button->SetType(type);
    listener.SetXY(100, 50);
    listener.SetMouse(mouseRef);
    // The listener owns the button through this CRingPtr; Rig's raw pointer is only for reading
    // counts.
    listener.SetButton(CRingPtr<CGUIButtonEventHandler>(button));
  }
  // One frame: sample, move, draw. Returns the picture drawn (-1 none).
  int Frame(int x, int y, int buttons) {
    mouse->Step(x, y, buttons);
    consumed = false;
    EXPECT_EQ(listener.OnMove(&target), 0);
    // Computed after OnMove: buttons were down yet the mouse now reports none, so the listener
    // took the press.
    consumed = buttons != 0 && mouse->Buttons() == 0;
    // Cleared before drawing, so drawn holds only this frame's pictures.
    target.drawn.clear();
    listener.OnDraw(&target);
    return target.drawn.empty() ? -1 : target.drawn.back().id;
  }
  CRingPtr<CPlaneCacheBase> cache;
  TestMouse* mouse;
  CRingPtr<CFrameMouse> mouseRef;
  CountingButton* button;
  CGUIMouseListener listener;
  RecordingPlane target;
  bool consumed = false;
};

// The listener sits at (100, 50): kOn is 10 pixels into the picture, kOff left of it, and x = 101
// falls on its transparent edge.
constexpr int kOn = 110, kOff = 10, kY = 60;  // over the picture / away from it
// Button bits as TestMouse takes them, so L | R is both buttons.
constexpr int L = 2, R = 1;

// A mouse script per row: positions and buttons per frame, and the clicks after it.
struct Step {
  int x, buttons;
};
struct ScriptCase {
  const char* name;
  int type;
  std::vector<Step> steps;
  int clicks;
  int rclicks;
};

TEST(CGUIMouseListener, ClickDecisions) {
  const ScriptCase cases[] = {
      {"rest, press, release over the button", eGUIButton_Normal, {{kOn, 0}, {kOn, L}, {kOn, 0}}, 1, 0},
      {"press while entering does not latch", eGUIButton_Normal, {{kOff, 0}, {kOn, L}, {kOn, 0}}, 0, 0},
      {"press, move off, release", eGUIButton_Normal, {{kOn, 0}, {kOn, L}, {kOff, L}, {kOff, 0}, {kOn, 0}}, 0, 0},
      {"press off, move on, release", eGUIButton_Normal, {{kOff, L}, {kOn, L}, {kOn, 0}}, 0, 0},
      {"press, wander, come back, release", eGUIButton_Normal, {{kOn, 0}, {kOn, L}, {kOff, L}, {kOn, L}, {kOn, 0}}, 1, 0},
      {"press at the transparent edge", eGUIButton_Normal, {{101, 0}, {101, L}, {101, 0}}, 0, 0},
      {"right button never latches", eGUIButton_Normal, {{kOn, 0}, {kOn, R}, {kOn, 0}}, 0, 0},
      {"right release while left latched", eGUIButton_Normal, {{kOn, 0}, {kOn, L | R}, {kOn, L}, {kOn, 0}}, 1, 1},
      {"press-click type clicks at the press", eGUIButton_PressClick, {{kOff, 0}, {kOn, L}}, 1, 0},
      {"press-click type: release adds nothing", eGUIButton_PressClick, {{kOn, 0}, {kOn, L}, {kOn, 0}}, 1, 0},
      {"blinking type never clicks", eGUIButton_Blink, {{kOn, 0}, {kOn, L}, {kOn, 0}}, 0, 0},
      {"type 0 never clicks", eGUIButton_Off, {{kOn, 0}, {kOn, L}, {kOn, 0}}, 0, 0},
      {"on/off type clicks as normal", eGUIButton_OnOff, {{kOn, 0}, {kOn, L}, {kOn, 0}}, 1, 0},
  };
  for (const ScriptCase& c : cases) {
    Rig rig(c.type);
    for (const Step& s : c.steps) rig.Frame(s.x, kY, s.buttons);
    EXPECT_EQ(rig.button->clicks, c.clicks) << c.name;
    EXPECT_EQ(rig.button->rclicks, c.rclicks) << c.name;
    // Every script ends released, so no case may leave the latch set.
    EXPECT_FALSE(rig.listener.m_bLatch) << c.name;
  }
}

TEST(CGUIMouseListener, ClickFlagLastsOneFrame) {
  Rig rig(eGUIButton_Normal);
  rig.Frame(kOn, kY, 0);
  rig.Frame(kOn, kY, L);
  rig.Frame(kOn, kY, 0);
  // IsLClick is true only in the frame of the release; the next frame clears it.
  EXPECT_TRUE(rig.button->IsLClick());
  rig.Frame(kOn, kY, 0);
  EXPECT_FALSE(rig.button->IsLClick());
}

TEST(CGUIMouseListener, PressedPictureWhileLatchedAndOver) {
  Rig rig(eGUIButton_Normal);
  // Away from the button the normal picture 0 is still drawn, at the listener's position.
  EXPECT_EQ(rig.Frame(kOff, kY, 0), 0);
  EXPECT_EQ(rig.target.drawn.back().x, 100);
  EXPECT_EQ(rig.target.drawn.back().y, 50);
  EXPECT_EQ(rig.Frame(kOn, kY, 0), 0);
  EXPECT_EQ(rig.Frame(kOn, kY, L), 1);
  EXPECT_EQ(rig.Frame(kOff, kY, L), 0);  // latched but away: normal picture
  EXPECT_EQ(rig.Frame(kOn, kY, L), 1);
  // The offset is added to the draw position: 100 + 3 and 50 - 2.
  rig.listener.SetOffset(3, -2);
  rig.Frame(kOn, kY, L);
  EXPECT_EQ(rig.target.drawn.back().x, 103);
  EXPECT_EQ(rig.target.drawn.back().y, 48);
}

TEST(CGUIMouseListener, WhatTheButtonTakesIsConsumed) {
  Rig rig(eGUIButton_Normal);
  rig.Frame(kOn, kY, L);
  EXPECT_TRUE(rig.consumed);  // over the button
  Rig away(eGUIButton_Normal);
  away.Frame(kOff, kY, L);
  EXPECT_FALSE(away.consumed);
  Rig latched(eGUIButton_Normal);
  latched.Frame(kOn, kY, 0);
  latched.Frame(kOn, kY, L);
  latched.Frame(kOff, kY, L);
  // Once latched, the press counts as consumed even over empty space.
  EXPECT_TRUE(latched.consumed);  // the latch holds the press even away from the button
}

TEST(CGUIMouseListener, GuardBlocksEdgesButNotHoverOrConsumption) {
  Rig rig(eGUIButton_PressClick);
  // With the guard counting, the press edge makes no click, yet hover and consumption still
  // happen.
  rig.mouse->SetGuardCount(3);
  rig.Frame(kOn, kY, 0);
  rig.Frame(kOn, kY, L);
  EXPECT_EQ(rig.button->clicks, 0);
  EXPECT_TRUE(rig.consumed);
  EXPECT_TRUE(rig.listener.m_bHover);

  Rig normal(eGUIButton_Normal);
  normal.mouse->SetGuardCount(4);
  normal.Frame(kOn, kY, 0);
  normal.Frame(kOn, kY, L);
  normal.Frame(kOn, kY, 0);
  EXPECT_EQ(normal.button->clicks, 0);
}

TEST(CGUIMouseListener, WithoutButtonOrMouse) {
  CGUIMouseListener listener;
  RecordingPlane target;
  // Returns -1 while the listener has no mouse.
  EXPECT_EQ(listener.OnMove(&target), -1);
  listener.SetMouse(CRingPtr<CFrameMouse>(new TestMouse));
  // the bare handler hits everywhere and draws nothing
  EXPECT_EQ(listener.OnMove(&target), 0);
  EXPECT_TRUE(listener.m_bHover);
  EXPECT_EQ(listener.OnDraw(&target), 0);
  EXPECT_TRUE(target.drawn.empty());
  // Setting an empty button clears hover at once, and OnMove goes back to -1.
  listener.SetButton(CRingPtr<CGUIButtonEventHandler>());
  EXPECT_FALSE(listener.m_bHover);
  EXPECT_EQ(listener.OnMove(&target), -1);
}

class FixedLink : public CGUIButtonLinkObject {
 public:
  void GetXY(int* x, int* y) override {
    *x = 300;
    *y = 200;
  }
};

TEST(CGUIMouseListener, LinkedObjectGivesThePosition) {
  Rig rig(eGUIButton_Normal);
  // The link object's position replaces the listener's: (310, 210) is 10, 10 into a picture at
  // (300, 200), so kOn now misses.
  rig.button->SetLinkObject(CRingPtr<CGUIButtonLinkObject>(new FixedLink));
  rig.Frame(310, 210, 0);
  EXPECT_TRUE(rig.listener.m_bHover);
  EXPECT_EQ(rig.target.drawn.back().x, 300);
  rig.Frame(kOn, kY, 0);
  EXPECT_FALSE(rig.listener.m_bHover);
}

TEST(CGUIButton, PictureNumbers) {
  struct Case {
    int type;
    bool on;
    int index;
    int normal, pressed;
  } cases[] = {
      {eGUIButton_Normal, false, 0, 4, 5},  {eGUIButton_Normal, true, 0, 4, 5},
      {eGUIButton_OnOff, false, 0, 4, 5},   {eGUIButton_OnOff, true, 0, 6, 7},
      {eGUIButton_Image1, true, 3, 7, 7},   {eGUIButton_Image2, false, 1, 5, 5},
      {eGUIButton_OnOff | eGUIButton_Image1, true, 0, 4, 4},
  };
  for (const Case& c : cases) {
    CGUIButton b;
    b.SetPlaneLoader(CRingPtr<CPlaneCacheBase>(new FakeButtonCache(8)), 4);
    b.SetType(c.type);
    b.SetOn(c.on);
    b.SetImageIndex(c.index);
    EXPECT_EQ(static_cast<MaskPlane*>(b.GetPlane(false))->id, c.normal) << c.type;
    EXPECT_EQ(static_cast<MaskPlane*>(b.GetPlane(true))->id, c.pressed) << c.type;
  }
}

TEST(CGUIButton, HitFollowsTheNormalPicturesAlpha) {
  CGUIButton b;
  // Without pictures nothing hits; afterwards (1, 10) is transparent and (-5, 10) lies outside.
  EXPECT_FALSE(b.IsHit(10, 10));  // no pictures
  b.SetPlaneLoader(CRingPtr<CPlaneCacheBase>(new FakeButtonCache(4)), 0);
  EXPECT_TRUE(b.IsHit(10, 10));
  EXPECT_FALSE(b.IsHit(1, 10));
  EXPECT_FALSE(b.IsHit(-5, 10));
  // The Off type neither hits nor draws.
  b.SetType(eGUIButton_Off);
  EXPECT_FALSE(b.IsHit(10, 10));
  RecordingPlane target;
  EXPECT_EQ(b.OnDraw(&target, 0, 0, false, false), 0);
  EXPECT_TRUE(target.drawn.empty());
}

TEST(CGUIButton, ShortButtonListDrawsNothing) {
  CGUIButton b;
  // With only two pictures the on pair (2, 3) does not exist, so nothing is drawn and nothing
  // hits.
  b.SetPlaneLoader(CRingPtr<CPlaneCacheBase>(new FakeButtonCache(2)), 0);
  b.SetType(eGUIButton_OnOff);
  b.SetOn(true);
  RecordingPlane target;
  EXPECT_EQ(b.OnDraw(&target, 0, 0, false, true), 0);
  EXPECT_TRUE(target.drawn.empty());
  EXPECT_FALSE(b.IsHit(10, 10));
}

TEST(CGUIButton, BlinkShowsPressedThenNormalForHalfPeriods) {
  CGUIButton b;
  b.SetPlaneLoader(CRingPtr<CPlaneCacheBase>(new FakeButtonCache(4)), 0);
  b.SetType(eGUIButton_Blink);
  RecordingPlane target;
  std::string shown;
  for (int frame = 0; frame < 26; ++frame) b.OnDraw(&target, 0, 0, false, false);
  for (const auto& d : target.drawn) shown += (char)('0' + d.id);
  // With the default half period: six frames of pressed picture 1, six of normal picture 0,
  // repeating.
  EXPECT_EQ(shown, "11111100000011111100000011");
  // a shorter half period, restarted by setting the type
  b.SetAnimationEnd(2);
  b.SetType(eGUIButton_Blink);
  target.drawn.clear();
  shown.clear();
  for (int frame = 0; frame < 8; ++frame) b.OnDraw(&target, 0, 0, false, false);
  for (const auto& d : target.drawn) shown += (char)('0' + d.id);
  EXPECT_EQ(shown, "11001100");
}

TEST(CGUIButton, DrawPictureByType) {
  struct Case {
    int type;
    bool pressed, hover;
    int picture;
  } cases[] = {
      {eGUIButton_Normal, true, true, 1},       {eGUIButton_Normal, true, false, 0},
      {eGUIButton_Normal, false, true, 0},      {eGUIButton_PressClick, false, true, 1},
      {eGUIButton_PressClick, true, false, 0},  {eGUIButton_Image1, true, true, 2},
  };
  for (const Case& c : cases) {
    CGUIButton b;
    b.SetPlaneLoader(CRingPtr<CPlaneCacheBase>(new FakeButtonCache(4)), 0);
    b.SetType(c.type);
    b.SetImageIndex(2);
    RecordingPlane target;
    b.OnDraw(&target, 7, 8, c.pressed, c.hover);
    ASSERT_EQ(target.drawn.size(), 1u) << c.type;
    EXPECT_EQ(target.drawn[0].id, c.picture) << c.type;
    // The x passed to OnDraw is used as given.
    EXPECT_EQ(target.drawn[0].x, 7);
  }
}

}  // namespace
