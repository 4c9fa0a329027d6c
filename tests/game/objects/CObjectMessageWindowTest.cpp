#include "game/objects/CObjectMessageWindow.h"

#include "ObjectTestSupport.h"
#include "tests/engine/sprite/SpriteTestSupport.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/text/CTextDraw.h"
#include "game/objects/CMyObjectFactory.h"
#include "tests/game/objects/FakeInterpreter.h"
#include "game/objects/ObjectType.h"
#include "tests/engine/text/TextRenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {


// A text drawer whose page plane the test sizes and fills itself.
class PageTextDraw : public CTextDraw {
 public:
  CFastPlane* GetPlane() override { return &plane; }
  void RenderChar(const CTextSource&, int, RECT*) override {}
  int CreatePlane(int width, int height) override { return plane.CreateSurface(width, height); }
  // A page of w x h with n characters of 10 x 10 in a row.
  void Page(int w, int h, int n) {
    plane.CreateSurface(w, h);
    m_vItems.clear();
    for (int i = 0; i < n; ++i) m_vItems.push_back(RECT{10 * i, 0, 10 * i + 10, 10});
  }
  CFastPlane plane;
};

class MessageWindowTest : public ObjectSetTest {
 protected:
  // Planes take the surface types of an emulated 16-bit screen.
  text_test::Screen screen{16};
  // Window n of type t over a w x h page, started and moved frames times.
  CObjectMessageWindow* Make(int n, int t, int w, int h, int frames) {
    auto* win = static_cast<CObjectMessageWindow*>(factory.CreateObject(OBJECT_MESSAGEWINDOW));
    EXPECT_NE(win, nullptr);
    text->Page(w, h, 5);
    win->SetMode(n);
    win->SetType(t);
    win->SetScenario(&scenario);
    win->SetTextObject(textHolder);
    win->m_nState = CGameObject::eState_Start;
    scenario.current = n;
    for (int i = 0; i < frames; ++i) Frame();
    return win;
  }
  // The page's text all white, and a 640 x 480 screen that clears to black to draw it on:
  // whatever the window draws shows. False when the screen could not be made.
  bool WhitePageOverBlack(CFastPlane& target) {
    text->plane.SetFillColor(RGB(255, 255, 255));
    text->plane.Clear();
    if (target.CreateSurface(640, 480) != 0) return false;
    target.SetFillColor(RGB(0, 0, 0));
    return true;
  }

  CMyObjectFactory factory{nullptr};
  FakeInterpreter scenario;
  PageTextDraw* text = new PageTextDraw;
  CRingPtr<CTextDraw> textHolder{text};
};

TEST_F(MessageWindowTest, MissingSpriteSetIsLoggedAndTheWindowGoesOn) {
  LogTail log;
  CObjectMessageWindow* win = Make(1, 1, 100, 40, 3);
  const auto lines = log.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CObjectMessageWindow::OnInitでSPRITE_FIXWINDOWのロードに失敗"),
            lines.end());
  EXPECT_TRUE(win->IsVisible());
  DrawOnScratch(*win);
}

TEST_F(MessageWindowTest, FitsTheTextAndShowsTwoFramesLater) {
  CObjectMessageWindow* win = Make(1, 1, 300, 100, 1);
  EXPECT_EQ(win->m_nWidth, 364);
  EXPECT_EQ(win->m_nHeight, 164);
  EXPECT_FALSE(win->IsVisible());
  Frame();
  EXPECT_FALSE(win->IsVisible());
  Frame();
  EXPECT_TRUE(win->IsVisible());
  // Centred over x 320, on the line y 32.
  EXPECT_EQ(win->m_nX, 320 - 182);
  EXPECT_EQ(win->m_nY, 32);
}

TEST_F(MessageWindowTest, TileCountsFollowTheSizeAndType) {
  struct Case {
    int w, h, type, columns, rows;
  } cases[] = {
      {300, 100, 0, 11, 5}, {300, 100, 2, 11, 5}, {300, 100, 1, 12, 6},
      {10, 10, 0, 3, 2},    {10, 10, 2, 3, 2},    {10, 10, 1, 3, 3},
  };
  for (const Case& c : cases) {
    CObjectMessageWindow* win = Make(1, c.type, c.w, c.h, 1);
    int columns = 0, rows = 0;
    win->GetTileCount(&columns, &rows);
    EXPECT_EQ(columns, c.columns) << c.w << " " << c.type;
    EXPECT_EQ(rows, c.rows) << c.w << " " << c.type;
    win->m_nState = CGameObject::eState_Destroy;
  }
}

TEST_F(MessageWindowTest, TailStandsByTheSpeaker) {
  CObjectMessageWindow* right = Make(2, 2, 300, 100, 1);
  EXPECT_EQ(right->m_nDirection, 4);
  EXPECT_EQ(right->GetTilePiece(4, 9, 11, 5), 9);
  EXPECT_EQ(right->GetTilePiece(4, 1, 11, 5), 7);
  CObjectMessageWindow* left = Make(0, 0, 300, 100, 1);
  EXPECT_EQ(left->m_nDirection, 8);
  EXPECT_EQ(left->GetTilePiece(4, 1, 11, 5), 10);
  EXPECT_EQ(left->GetTilePiece(4, 9, 11, 5), 7);
  // Frame corners, edges and middle; type 1 has no tail.
  CObjectMessageWindow* mid = Make(1, 1, 300, 100, 1);
  const int expected[][3] = {{0, 0, 0}, {0, 5, 1}, {0, 11, 2}, {2, 0, 3}, {2, 5, 4},
                             {2, 11, 5}, {5, 0, 6}, {5, 1, 7}, {5, 11, 8}};
  for (const auto& e : expected) EXPECT_EQ(mid->GetTilePiece(e[0], e[1], 12, 6), e[2]) << e[0] << "," << e[1];
}

TEST_F(MessageWindowTest, KeepsToTheScreenWithAMargin) {
  CObjectMessageWindow* win = Make(2, 0, 436, 100, 1);
  EXPECT_EQ(win->m_nWidth, 500);
  EXPECT_EQ(win->m_nX + win->m_nWidth, 608);
  CObjectMessageWindow* tall = Make(0, 0, 436, 500, 1);
  EXPECT_EQ(tall->m_nX, 32);
  EXPECT_EQ(tall->m_nY + tall->m_nHeight, 448);
}

TEST_F(MessageWindowTest, HidesWhenAnotherSpeaksUnlessLocked) {
  CObjectMessageWindow* win = Make(1, 1, 100, 40, 3);
  ASSERT_TRUE(win->IsVisible());
  scenario.current = 0;
  Frame();
  EXPECT_FALSE(win->IsVisible());
  EXPECT_EQ(win->m_nTextWidth, 0);
  // Current again: refits and shows two frames later.
  scenario.current = 1;
  Frame();
  EXPECT_FALSE(win->IsVisible());
  Frame();
  Frame();
  EXPECT_TRUE(win->IsVisible());
  win->Lock(true);
  scenario.current = 2;
  Frame();
  EXPECT_TRUE(win->IsVisible());
}

TEST_F(MessageWindowTest, ModeAndTypeSetters) {
  CObjectMessageWindow* win = Make(1, 1, 100, 40, 3);
  win->SetMode(3);
  EXPECT_EQ(win->m_nIndex, 1);
  EXPECT_NE(win->m_nTextWidth, 0);
  win->SetMode(-1);
  EXPECT_EQ(win->m_nIndex, 1);
  win->SetType(77);
  EXPECT_EQ(win->m_nType, 77);
  EXPECT_EQ(win->m_nTextWidth, 0);
  win->SetPos(5, 6);
  EXPECT_EQ(win->m_ptPos.x, 5);
  EXPECT_EQ(win->m_ptPos.y, 6);
  // An unknown type draws nothing and does not fail.
  DrawOnScratch(*win);
}

TEST_F(MessageWindowTest, MarkTypeNeitherMovesNorHides) {
  CObjectMessageWindow* win = Make(1, 3, 100, 40, 3);
  EXPECT_EQ(win->m_nFrameCount, 0);
  win->SetVisible(true);
  scenario.current = 0;
  Frame();
  EXPECT_TRUE(win->IsVisible());
  DrawOnScratch(*win);
  EXPECT_TRUE(win->IsVisible());
}

TEST_F(MessageWindowTest, WithoutInterpreterNothingMoves) {
  auto* win = static_cast<CObjectMessageWindow*>(factory.CreateObject(OBJECT_MESSAGEWINDOW));
  ASSERT_NE(win, nullptr);
  win->SetMode(1);
  win->SetType(1);
  win->SetTextObject(textHolder);
  win->m_nState = CGameObject::eState_Start;
  Frame();
  Frame();
  EXPECT_EQ(win->m_nFrameCount, 0);
  EXPECT_FALSE(win->IsVisible());
}

// Typing draws only the typed characters; a complete page (or skip) is cached once.
TEST_F(MessageWindowTest, TypedTextThenCachedPage) {
  CObjectMessageWindow* win = Make(1, 1, 50, 10, 3);
  ASSERT_TRUE(win->IsVisible());
  CFastPlane target;
  ASSERT_EQ(target.CreateSurface(640, 480), 0);
  ScopedDrawTarget drawTo(&target);
  scenario.typed = 2;
  win->OnDraw();
  EXPECT_FALSE(win->m_bTextCached);
  EXPECT_EQ(win->m_nTextWidth, 0);
  scenario.skip = true;
  win->OnDraw();
  EXPECT_TRUE(win->m_bTextCached);
  int w = 0, h = 0;
  win->m_lpTextCache->GetSize(&w, &h);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(h, 10);
  scenario.skip = false;
  win->OnDraw();
  EXPECT_TRUE(win->m_bTextCached);
  // Hidden scene: nothing happens at all.
  scenario.showScene = false;
  win->SetType(1);
  win->OnDraw();
  EXPECT_FALSE(win->m_bTextCached);
}

// Only the typed characters reach the screen, each at its place in the centred page.
TEST_F(MessageWindowTest, TypingDrawsTheTypedCharactersOnly) {
  CObjectMessageWindow* win = Make(1, 1, 50, 10, 3);
  ASSERT_TRUE(win->IsVisible());
  CFastPlane target;
  ASSERT_TRUE(WhitePageOverBlack(target));
  target.Clear();
  {
    ScopedDrawTarget drawTo(&target);
    scenario.typed = 2;
    win->OnDraw();
  }
  // A 114 x 74 window of 4 x 3 tiles at (263, 32): the page starts at (302, 75).
  EXPECT_EQ(win->m_nX, 263);
  EXPECT_NE(target.GetPixel(302 + 5, 75 + 5), RGB(0, 0, 0));
  EXPECT_NE(target.GetPixel(302 + 15, 75 + 5), RGB(0, 0, 0));
  EXPECT_EQ(target.GetPixel(302 + 25, 75 + 5), RGB(0, 0, 0));
  EXPECT_EQ(target.GetPixel(301, 75 + 5), RGB(0, 0, 0));
}

// While the page waits for its background the window draws nothing, yet stays what it was:
// it shows again, with its text, the moment the wait ends.
TEST_F(MessageWindowTest, AWindowWaitingForTheBackgroundDrawsNothingAndStaysUp) {
  CObjectMessageWindow* win = Make(1, 1, 50, 10, 3);
  ASSERT_TRUE(win->IsVisible());
  CFastPlane target;
  ASSERT_TRUE(WhitePageOverBlack(target));
  auto inked = [&target]() {
    int n = 0;
    for (int y = 0; y < 480; y += 2)
      for (int x = 0; x < 640; x += 2) n += target.GetPixel(x, y) != RGB(0, 0, 0);
    return n;
  };
  ScopedDrawTarget drawTo(&target);
  scenario.typed = 2;
  scenario.windowHeld = true;
  for (int frame = 0; frame < 3; ++frame) {
    target.Clear();
    win->OnMove();
    win->OnDraw();
    EXPECT_EQ(inked(), 0);
    EXPECT_TRUE(win->IsVisible());
  }
  scenario.windowHeld = false;
  target.Clear();
  win->OnMove();
  win->OnDraw();
  EXPECT_GT(inked(), 0);
  EXPECT_NE(target.GetPixel(302 + 5, 75 + 5), RGB(0, 0, 0));
}

TEST_F(MessageWindowTest, EmptyPageIsNotCached) {
  CObjectMessageWindow* win = Make(1, 1, 0, 0, 3);
  CFastPlane target;
  ASSERT_EQ(target.CreateSurface(64, 64), 0);
  ScopedDrawTarget drawTo(&target);
  text->m_vItems.clear();
  win->OnDraw();
  EXPECT_FALSE(win->m_bTextCached);
}

}  // namespace
