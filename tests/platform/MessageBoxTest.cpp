// MessageBoxA while the program has a window: drawn on the window's picture with the layer's
// fonts, worked with the mouse and keys, no other process involved.
#include "platform/ddraw.h"
#include "platform/present.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/testing_display.h"
#include "platform/ui_overlay.h"
#include "platform/winuser.h"
#include "tests/platform/TestWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::ResetDisplay();
    testing_hooks::ResetPresented();
    hWnd = CreateTestWindow("MessageBoxTest", "box", WS_POPUP);
    ASSERT_NE(hWnd, nullptr);
  }
  void TearDown() override {
    testing_hooks::SetModalDriver(nullptr);
    testing_hooks::SetReadBackShown(false);
    if (primary) primary->Release();
    if (hWnd) ReleasePresenter(hWnd);
    if (dd) dd->Release();
    if (hWnd) DestroyWindow(hWnd);
    testing_hooks::PumpVideo();
    testing_hooks::ResetPresented();
    testing_hooks::ResetDisplay();
  }
  // The window shows a white picture.
  void ShowPicture() {
    ASSERT_EQ(CreateDirectDrawInstance(&dd), S_OK);
    ASSERT_EQ(dd->Initialize(nullptr), DD_OK);
    ASSERT_EQ(dd->SetCooperativeLevel(hWnd, DDSCL_NORMAL), DD_OK);
    ASSERT_EQ(CreatePrimarySurface(dd, &primary), DD_OK);
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0xFFFFFFFF;  // white in any format
    primary->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    PresentPrimarySurface(hWnd, primary, false, 0);
    testing_hooks::PumpVideo();
  }
  // Each time the box waits, the next step runs (pushing input); false once they are used up.
  void Drive(std::vector<std::function<void()>> steps) {
    script = std::move(steps);
    next = 0;
    testing_hooks::SetModalDriver([this] {
      if (next >= script.size()) return false;
      script[next++]();
      return true;
    });
  }
  void Key(int vk) {
    testing_hooks::SimulateKey(hWnd, vk, true, false);
    testing_hooks::SimulateKey(hWnd, vk, false, false);
  }
  void Click(int id) {
    RECT r{};
    ASSERT_TRUE(testing_hooks::GetMessageBoxRect(id, &r)) << id;
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    testing_hooks::InjectMouseEvent(hWnd, 1, x, y, 1);
    testing_hooks::InjectMouseEvent(hWnd, 2, x, y, 1);
  }

  HWND hWnd = nullptr;
  IDirectDraw* dd = nullptr;
  IDirectDrawSurface* primary = nullptr;
  std::vector<std::function<void()>> script;
  size_t next = 0;
};

TEST_F(MessageBoxTest, KeysAnswerTheDrawnBox) {
  ShowPicture();
  struct Case {
    UINT type;
    std::vector<int> keys;
    int answer;
  } cases[] = {
      {MB_YESNO, {VK_RETURN}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {MB_YESNO, {VK_RIGHT, VK_RETURN}, IDNO},
      {MB_YESNO, {VK_ESCAPE}, IDNO},
      {MB_YESNOCANCEL, {'N'}, IDNO},
      {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_OK | MB_ICONERROR, {VK_ESCAPE}, IDOK},
      {MB_RETRYCANCEL, {VK_LEFT, VK_RETURN}, IDCANCEL},
      {MB_ABORTRETRYIGNORE, {VK_ESCAPE, VK_TAB, VK_RETURN}, IDRETRY},  // no Esc answer here
  };
  for (const Case& c : cases) {
    std::vector<std::function<void()>> steps;
    for (int k : c.keys) steps.push_back([this, k] { Key(k); });
    Drive(steps);
    EXPECT_EQ(MessageBoxA(hWnd, "text", "caption", c.type), c.answer) << c.type;
    EXPECT_EQ(next, c.keys.size()) << c.type;  // answered by the keys, not by running dry
  }
}

TEST_F(MessageBoxTest, TheMouseAnswersOnAButtonAndTheCloseBox) {
  ShowPicture();
  Drive({[this] { Click(IDNO); }});
  EXPECT_EQ(MessageBoxA(hWnd, "quit?", "game", MB_YESNO), IDNO);
  Drive({[this] { Click(testing_hooks::kMessageBoxCloseBox); }});
  EXPECT_EQ(MessageBoxA(hWnd, "go on?", "game", MB_OKCANCEL), IDCANCEL);
  // A press that leaves the button before the release chooses nothing.
  Drive({[this] {
           RECT r{};
           ASSERT_TRUE(testing_hooks::GetMessageBoxRect(IDOK, &r));
           testing_hooks::InjectMouseEvent(hWnd, 1, r.left + 2, r.top + 2, 1);
           testing_hooks::InjectMouseEvent(hWnd, 2, 5, 5, 1);
         },
         [this] { Key(VK_ESCAPE); }});
  EXPECT_EQ(MessageBoxA(hWnd, "go on?", "game", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MessageBoxTest, TheJapaneseTextIsDrawnOnTheWindowsPicture) {
  ShowPicture();
  testing_hooks::SetReadBackShown(true);
  std::vector<uint32_t> shown;
  RECT text{};
  Drive({[&] {
    ASSERT_TRUE(testing_hooks::GetShownPicture(&shown));
    ASSERT_TRUE(testing_hooks::GetMessageBoxRect(testing_hooks::kMessageBoxText, &text));
    Key(VK_RETURN);
  }});
  EXPECT_EQ(MessageBoxA(hWnd, SJ("本当に終了しますか？"), SJ("確認"), MB_YESNO), IDYES);
  ASSERT_EQ(shown.size(), 640u * 480u);
  // Glyphs: dark ink in the text's place; the picture still shows round the box.
  ASSERT_GT(text.right - text.left, 100);
  int ink = 0;
  for (int y = text.top; y < text.bottom; ++y)
    for (int x = text.left; x < text.right; ++x) ink += (shown[(size_t)y * 640 + x] & 0xFFFFFF) < 0x404040;
  EXPECT_GT(ink, 100);
  EXPECT_EQ(shown[5 * 640 + 5], 0xFFFFFFu);
}

TEST_F(MessageBoxTest, TheAnsweringHookComesFirstAndNoWindowMeansNoDrawnBox) {
  ShowPicture();
  bool driven = false;
  testing_hooks::SetModalDriver([&] {
    driven = true;
    return false;
  });
  testing_hooks::SetMessageBoxHandler([](HWND, const std::string& t, const std::string&, UINT) {
    return t == "a" ? IDRETRY : IDIGNORE;
  });
  EXPECT_EQ(MessageBoxA(hWnd, "a", "c", MB_ABORTRETRYIGNORE), IDRETRY);
  testing_hooks::SetMessageBoxHandler(nullptr);
  EXPECT_FALSE(driven);
  // No window: SDL's box (nothing under the dummy driver), then the default answer. A window
  // another test left is hidden meanwhile.
  ReleasePresenter(hWnd);
  DestroyWindow(hWnd);
  hWnd = nullptr;
  HWND left = GetProcessMainWindow();
  const bool leftShown = left && IsWindowVisible(left);
  if (leftShown) ShowWindow(left, SW_HIDE);
  EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_FALSE(driven);
  if (leftShown) ShowWindow(left, SW_SHOW);
}

// A box asked for while a dialog is drawn shows over the dialog, which stays afterwards.
TEST_F(MessageBoxTest, ABoxOverADialogKeepsTheDialogDrawn) {
  ShowPicture();
  int dialogPaints = 0;
  ui_overlay::SetModalPainter(hWnd, [&](SDL_Renderer*, int) { ++dialogPaints; });
  Drive({[this] { Key(VK_RETURN); }});
  EXPECT_EQ(MessageBoxA(hWnd, "t", "c", MB_OK), IDOK);
  EXPECT_GT(dialogPaints, 0);
  EXPECT_TRUE((bool)ui_overlay::GetModalPainter(hWnd));
  ui_overlay::SetModalPainter(hWnd, nullptr);
}

// The pointer shows over the box although the program hid it (it draws its own, which
// stands still while the box is up); hidden again afterwards.
TEST_F(MessageBoxTest, ThePointerShowsWhileTheBoxIsUp) {
  ShowPicture();
  ShowCursor(FALSE);
  testing_hooks::PumpVideo();
  ASSERT_FALSE(testing_hooks::IsSystemCursorShown());
  bool shownInBox = false;
  Drive({[&] {
    shownInBox = testing_hooks::IsSystemCursorShown();
    Key(VK_ESCAPE);
  }});
  EXPECT_EQ(MessageBoxA(hWnd, "t", "c", MB_OK), IDOK);
  EXPECT_TRUE(shownInBox);
  EXPECT_FALSE(testing_hooks::IsSystemCursorShown());
  ShowCursor(TRUE);
  testing_hooks::PumpVideo();
}

// The window going while its box is up ends the box as Esc would.
TEST_F(MessageBoxTest, TheBoxGoesWithItsWindow) {
  ShowPicture();
  Drive({[this] {
    ReleasePresenter(hWnd);
    DestroyWindow(hWnd);
    hWnd = nullptr;
    testing_hooks::PumpVideo();
  }});
  EXPECT_EQ(MessageBoxA(hWnd, "t", "c", MB_YESNO), IDNO);
}

// A window that has shown no picture yet still gets the box, on black.
TEST_F(MessageBoxTest, AWindowWithoutAPictureYetShowsTheBoxToo) {
  int waits = 0;
  Drive({[&] {
    ++waits;
    Key(VK_ESCAPE);
  }});
  EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(waits, 1);
}

}  // namespace
