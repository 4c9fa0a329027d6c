// The demo game played through the real main loop, scene controller, transitions, objects and
// interpreter on the data mkdemo writes: what the player sees while the title gives way to the
// lobby and the trial's first page comes in, and the back log on the cross-examination's
// statements.
#include "engine/text/CBackLog.h"
#include "engine/text/CBackLogPage.h"
#include "engine/text/CGUIButton.h"
#include "engine/text/CGUIMouseListener.h"
#include "game/app/CAppMain.h"
#include "game/app/CMyApplication.h"
#include "game/scenario/CMyScenarioDraw.h"
#include "game/scenes/CSceneControl.h"
#include "game/scenes/CSceneGame.h"
#include "game/scenes/CSceneTitle.h"
#include "game/scenes/CScreenTransition.h"
#include "game/objects/CObjectCourt.h"
#include "game/objects/CObjectCourtRecordList.h"
#include "game/objects/CObjectCutIn.h"
#include "game/objects/CObjectSelect.h"
#include "game/objects/CObjectShake.h"
#include "game/objects/CourtSupport.h"
#include "platform/dinput.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/testing_input.h"
#include "platform/testing_present.h"
#include "platform/winuser.h"
#include "tests/tools/DemoPlaySupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using demo_play::Centre;
using demo_play::FindObject;
using demo_play::Step;
using demo_play::Then;

class DemoSceneChangeTest : public demo_play::DemoPlayTest {
 protected:
  // Only the button goes down there: a test that wants the pointer resting on the point
  // first sends it there with Hover.
  void Click(POINT game) override { PressButton(ToWindow(game)); }
  void Wheel(int delta) {
    SendMessageA(app->GetApp()->GetHWnd(), WM_MOUSEWHEEL, (WPARAM)((uint32_t)(uint16_t)(int16_t)delta << 16), 0);
  }
};

}  // namespace

namespace {

// The message window's navy face and the name plate's blue: nothing else on the title,
// the lobby or the courtroom comes near them.
bool Navy(uint32_t c) {
  const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  return b >= r + 40 && b >= g + 25 && b > 60;
}
const RECT kWindow{20, 352, 620, 470}, kText{44, 372, 584, 400}, kPlate{26, 310, 238, 352};
// HIDE, LOG and SKIP at the window's foot.
const RECT kButtons{300, 448, 428, 468};

// What the frames showed of the message window while the page waited for its background.
struct Watched {
  int heldStreak = 0;       // turns in a row the page has waited
  int heldFrames = 0;       // frames drawn while the page waited
  int shownWhileHeld = 0;   // of them, frames that showed window, plate, buttons or text
  int firstTyped = -1;      // typed items when the wait ended
  int shownAfter = 0;       // frames with the text and the window's buttons after the wait
  int plateAfter = 0;       // frames with the name plate after the wait
  int lettersFirst = -1;    // the text's light pixels in the first frame with the window
  int lettersLast = 0;      // and in the last frame looked at
};

class DemoSceneChangeWatch : public DemoSceneChangeTest {
 protected:
  // Looks at every frame while on() holds.
  void WatchWindow(Watched& w, std::function<bool()> on) {
    watch = [this, &w, on](int) {
      CMyScenarioDraw* d = Drawer();
      if (!d || !on()) return;
      const std::vector<uint32_t> f = Frame();
      const int window = Count(f, kWindow, Navy), plate = Count(f, kPlate, Navy), letters = Count(f, kText, Light);
      if (d->IsWindowHeld()) {
        // The frame presented now was drawn up to two turns before: only a wait that has
        // lasted that long is sure to be in it.
        if (++w.heldStreak < 3) return;
        ++w.heldFrames;
        if (window > 0 || plate > 0 || letters > 0) ++w.shownWhileHeld;
        return;
      }
      w.heldStreak = 0;
      if (w.firstTyped < 0) w.firstTyped = d->GetTypeWriterPos();
      if (letters > 0 && Count(f, kButtons, Navy) > 300) {
        ++w.shownAfter;
        if (w.lettersFirst < 0) w.lettersFirst = letters;
        w.lettersLast = letters;
      }
      if (plate > 1000) ++w.plateAfter;
    };
  }
};

// The title dissolves into the lobby, which comes in from black; the first page's window,
// name plate and text wait for the lobby and then type out over it.
TEST_F(DemoSceneChangeWatch, TheLobbysFirstPageShowsOnceItsBackgroundIsIn) {
  Watched w;
  int transitionFrames = 0;
  bool pressed = false;
  WatchWindow(w, [&, this]() {
    if (pressed && app->GetScreenTransition()->IsActive()) ++transitionFrames;
    return pressed;
  });
  std::vector<Step> script = {
      Until([this]() { return Title() && !app->GetScreenTransition()->IsActive(); }),
      Do([&, this]() {
        Press(DIK_Z);
        pressed = true;
      }),
      Until([this]() { return Game() && Ready() && Typed(); }),
      Do([this]() { wait = 5; }),
  };
  EXPECT_TRUE(Play(script, 1500));
  EXPECT_GE(transitionFrames, 15);
  // The dissolve, then the lobby's own fade from black: all of it without the window.
  EXPECT_GE(w.heldFrames, transitionFrames + 10);
  EXPECT_EQ(w.shownWhileHeld, 0);
  // Nothing was typed while nothing could be seen.
  EXPECT_LE(w.firstTyped, 1);
  EXPECT_GT(w.shownAfter, 10);
  EXPECT_GT(w.plateAfter, 10);
  EXPECT_LT(w.lettersFirst, w.lettersLast);
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

// The trial's first page changes the background to the courtroom through a slow transition:
// its window and text wait for it, and the decide key meanwhile turns no page.
TEST_F(DemoSceneChangeWatch, TheTrialsFirstPageShowsOnceTheCourtroomIsIn) {
  Watched w;
  WatchWindow(w, [this]() { return PageHas("東京地方裁判所"); });
  int pressedWhileHeld = 0;
  bool onThePage = false;
  std::vector<Step> script = Then(ToTheLobbysChoice(), {
      Do([this]() { ClickTheSecondChoice(); }),
      ReadUntil("鑑定書"),
      Do([this]() { Press(DIK_Z); }),
      // The record the page before opened closes on a click; then the courtroom comes in.
      Until([this]() {
        if (PageHas("東京地方裁判所")) return true;
        CObjectCourtRecordList* list = Record();
        if (list && !list->m_bPresentMode && list->m_nSlideIn == 0 && list->m_nSlideOut == 0)
          Click(Centre(court::AnimRect(list->m_SizeAnim, list->m_nX, list->m_nY)));
        else if (Ready() && !list && !PageHas("鑑定書"))
          Press(DIK_Z);
        return false;
      }),
      Until([&, this]() {
        if (!Drawer()->IsWindowHeld()) return true;
        if (pressedWhileHeld < 3 && keyDown == 0) {
          ++pressedWhileHeld;
          Press(DIK_Z);
        }
        return false;
      }),
      Until([this]() { return Ready() && Typed(); }),
      // The keys pressed while the courtroom came in turned no page.
      Do([&, this]() { onThePage = PageHas("東京地方裁判所"); }),
      Do([this]() { wait = 5; }),
  });
  EXPECT_TRUE(Play(script, 4000));
  EXPECT_GE(pressedWhileHeld, 1);
  EXPECT_TRUE(onThePage);
  // Step 8 of 256: about a second of the courtroom coming in.
  EXPECT_GE(w.heldFrames, 25);
  EXPECT_EQ(w.shownWhileHeld, 0);
  EXPECT_LE(w.firstTyped, 1);
  EXPECT_GT(w.shownAfter, 3);
  EXPECT_LT(w.lettersFirst, w.lettersLast);
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

// On the cross-examination's statements the back log opens wherever there is a page before
// the one on screen: after a press jumps back to the first statement there is none, and LOG
// shows it (faded; a click and the wheel leave the statement on screen); on the next
// statement LOG and the wheel show the first one.
TEST_F(DemoSceneChangeTest, TheStatementsBackLogOpensWhereThereIsAPageBefore) {
  const RECT hide{300, 448, 340, 468}, log{344, 448, 384, 468};
  const POINT logPoint{364, 458};
  int hideLetters = 0, fadedLetters = -1, plainLetters = -1;
  bool clickOpened = true, wheelOpened = true, reopened = false, backOnStatement = false;
  std::string shownBack;
  auto browsing = [this]() { return Drawer()->GetBackLog()->IsBrowsing(); };
  std::vector<Step> script = Then(ToTheLobbysChoice(), {
      Do([this]() { ClickTheSecondChoice(); }),
      ReadUntil("OrderCursorStart"),
      // Pressing the first statement: the lawyer's question and the answer, then the jump
      // back to the statements.
      Until([this]() {
        auto* shake = FindObject<CObjectShake>();
        return shake && shake->IsShown() && shake->m_nSlideIn == 0 && Ready();
      }),
      Do([this]() {
        RECT r;
        FindObject<CObjectShake>()->GetHitRect(&r);
        Click(Centre(r));
      }),
      ReadUntil("柱時計が鳴ったからです"),
      ReadUntil("OrderCursorStart"),
      // The buttons' white letters, with the pointer away from them.
      Do([&, this]() {
        const std::vector<uint32_t> f = Frame();
        hideLetters = Count(f, hide, Light);
        fadedLetters = Count(f, log, Light);
        Hover(logPoint);
      }),
      Do([&, this]() { Click(logPoint); }),
      Do([&, this]() {
        clickOpened = browsing() || !PageHas("OrderCursorStart");
        Wheel(120);
        wheelOpened = browsing();
        wait = 3;
      }),
      // The next statement: the first one is a page back.
      Do([this]() { Press(DIK_Z); }),
      Until([this]() { return PageHas("OrderCursorShow") && Ready() && Typed(); }),
      Do([&, this]() {
        Hover({500, 200});
        wait = 3;
      }),
      Do([&, this]() {
        plainLetters = Count(Frame(), log, Light);
        Hover(logPoint);
      }),
      Do([&, this]() { Click(logPoint); }),
      Do([&, this]() {
        if (browsing()) {
          CRingPtr<CBackLogPage> page = Drawer()->GetBackLog()->GetPage();
          if (page && page->GetText()) shownBack = page->GetText()->m_lpStart;
        }
        // The wheel toward the player returns to the statement; away from him opens the log.
        Wheel(-120);
        backOnStatement = !browsing() && PageHas("OrderCursorShow");
        Wheel(120);
        reopened = browsing();
      }),
  });
  EXPECT_TRUE(Play(script, 6000));
  EXPECT_GT(hideLetters, 50);
  EXPECT_EQ(fadedLetters, 0);
  EXPECT_FALSE(clickOpened);
  EXPECT_FALSE(wheelOpened);
  EXPECT_GT(plainLetters, 30);
  EXPECT_NE(shownBack.find(SJ("わたしは九時十五分に")), std::string::npos) << SjisToUtf8(shownBack);
  EXPECT_TRUE(backOnStatement);
  EXPECT_TRUE(reopened);
  EXPECT_TRUE(UnexpectedLogLines().empty()) << ::testing::PrintToString(UnexpectedLogLines());
}

}  // namespace
