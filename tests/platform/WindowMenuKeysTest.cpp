// The window menu worked from the keyboard: F10 or Alt alone starts it with the bar's first
// caption lit, Enter or an arrow down opens the lit caption's pop-up, the arrows move, Enter
// chooses and Esc closes.
#include "platform/ddraw.h"
#include "platform/dinput.h"
#include "platform/input_sdl.h"
#include "platform/present.h"
#include "platform/testing.h"
#include "platform/testing_display.h"
#include "platform/winuser.h"
#include "tests/platform/TestWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// File: New 11, separator, Quit 12 | Go 20 | Options: A 31 (grayed), Sub: X 41, B 32
HMENU BuildKeysMenu() {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 11, "New");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, 12, "Quit");
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 41, "X");
  HMENU options = CreatePopupMenu();
  AppendMenuA(options, MF_STRING | MF_GRAYED, 31, "A");
  AppendMenuA(options, MF_POPUP, (UINT_PTR)sub, "Sub");
  AppendMenuA(options, MF_STRING, 32, "B");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)file, "File");
  AppendMenuA(bar, MF_STRING, 20, "Go");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)options, "Options");
  return bar;
}

class WindowMenuKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::ResetDisplay();
    RegisterMenuResource("KEYS_MENU", BuildKeysMenu);
    hWnd = CreateTestWindow("WindowMenuKeysTest", "keys", WS_OVERLAPPED, 480 + kMenuBarHeight, "KEYS_MENU");
    ASSERT_NE(hWnd, nullptr);
    ASSERT_NE(GetMenu(hWnd), nullptr);
    // The menu is drawn over the window's picture: show one.
    ASSERT_EQ(CreateDirectDrawInstance(&dd), S_OK);
    ASSERT_EQ(dd->Initialize(nullptr), DD_OK);
    ASSERT_EQ(dd->SetCooperativeLevel(hWnd, DDSCL_NORMAL), DD_OK);
    ASSERT_EQ(CreatePrimarySurface(dd, &primary), DD_OK);
    PresentPrimarySurface(hWnd, primary, false, 0);
    testing_hooks::PumpVideo();
  }
  void TearDown() override {
    testing_hooks::SetModalDriver(nullptr);
    if (primary) primary->Release();
    if (hWnd) ReleasePresenter(hWnd);
    if (dd) dd->Release();
    if (hWnd) DestroyWindow(hWnd);
    testing_hooks::PumpVideo();
    RegisterMenuResource("KEYS_MENU", nullptr);
    testing_hooks::ResetDisplay();
  }
  void Key(int vk, bool alt = false) {
    ASSERT_TRUE(testing_hooks::SimulateKey(hWnd, vk, true, alt));
    ASSERT_TRUE(testing_hooks::SimulateKey(hWnd, vk, false, alt));
  }
  // Opens the menu with the keys given (as the window sees them), then works it with the
  // keys of 'inMenu', one each time it waits; the commands it posted.
  std::vector<UINT> Run(const std::vector<std::pair<int, bool>>& opening, const std::vector<int>& inMenu) {
    size_t next = 0;
    waits = 0;
    testing_hooks::SetModalDriver([&] {
      ++waits;
      if (next >= inMenu.size()) return false;
      Key(inMenu[next++]);
      return true;
    });
    for (auto [vk, down] : opening) testing_hooks::SimulateKey(hWnd, vk, down, vk != VK_MENU && altHeld);
    std::vector<UINT> commands;
    for (int turn = 0; turn < 4; ++turn) {
      testing_hooks::PumpVideo();
      MSG msg;
      while (PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_COMMAND)
          commands.push_back((UINT)msg.wParam);
        else
          DispatchMessageA(&msg);
      }
    }
    used = next;
    return commands;
  }

  HWND hWnd = nullptr;
  IDirectDraw* dd = nullptr;
  IDirectDrawSurface* primary = nullptr;
  bool altHeld = false;
  int waits = 0;
  size_t used = 0;
};

const std::vector<std::pair<int, bool>> kF10 = {{VK_F10, true}, {VK_F10, false}};
const std::vector<std::pair<int, bool>> kAlt = {{VK_MENU, true}, {VK_MENU, false}};

TEST_F(WindowMenuKeysTest, ArrowsMoveAndEnterChooses) {
  struct Case {
    const char* what;
    const std::vector<std::pair<int, bool>>& opening;
    std::vector<int> keys;
    std::vector<UINT> commands;
  } cases[] = {
      {"Enter opens the lit caption's pop-up on its first item", kF10, {VK_RETURN, VK_RETURN}, {11}},
      {"down opens it, then passes the separator", kF10, {VK_DOWN, VK_DOWN, VK_RETURN}, {12}},
      {"up opens it, then goes round the top", kAlt, {VK_UP, VK_UP, VK_RETURN}, {12}},
      {"a bar item of its own", kAlt, {VK_RIGHT, VK_RETURN}, {20}},
      {"right lights the captions along the bar without opening them", kF10, {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_UP, VK_RETURN}, {32}},
      {"once open, right opens the next pop-up, past a bar item of its own", kF10, {VK_DOWN, VK_RIGHT, VK_RIGHT, VK_UP, VK_RETURN}, {32}},
      {"left round to the last menu, into a sub-menu", kF10, {VK_LEFT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, {41}},
      {"back out of a sub-menu", kF10, {VK_LEFT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN}, {32}},
      {"a grayed item is not chosen", kF10, {VK_LEFT, VK_RETURN, VK_RETURN, VK_ESCAPE}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.opening, c.keys), c.commands) << c.what;
    // Every key was read, and the menu closed on its own before the driver ran dry.
    EXPECT_EQ(used, c.keys.size()) << c.what;
    EXPECT_EQ(waits, (int)c.keys.size()) << c.what;
  }
}

TEST_F(WindowMenuKeysTest, EscapeClosesALevelAtATime) {
  EXPECT_TRUE(Run(kF10, {VK_ESCAPE}).empty());
  EXPECT_EQ(waits, 1);
  EXPECT_TRUE(Run(kF10, {VK_LEFT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}).empty());
  EXPECT_EQ(waits, 6);
  // F10 again closes it too.
  EXPECT_TRUE(Run(kAlt, {VK_F10}).empty());
  EXPECT_EQ(waits, 1);
}

TEST_F(WindowMenuKeysTest, AltWithAnotherKeyOpensNothing) {
  altHeld = true;
  EXPECT_TRUE(Run({{VK_MENU, true}, {'X', true}, {'X', false}, {VK_MENU, false}}, {VK_RETURN, VK_RETURN}).empty());
  EXPECT_EQ(waits, 0);
  altHeld = false;
  // Alt alone still does.
  EXPECT_EQ(Run(kAlt, {VK_RETURN, VK_RETURN}), std::vector<UINT>{11});
  // Alt let go as the program loses the focus (Alt+Tab) does not.
  testing_hooks::SimulateWindowEvent(hWnd, testing_hooks::WindowEvent::kFocusLose);
  EXPECT_TRUE(Run(kAlt, {VK_RETURN, VK_RETURN}).empty());
  EXPECT_EQ(waits, 0);
  testing_hooks::SimulateWindowEvent(hWnd, testing_hooks::WindowEvent::kFocusGain);
  EXPECT_EQ(Run(kAlt, {VK_RETURN, VK_RETURN}), std::vector<UINT>{11});
}

// Keys as the system hands them over when they are tapped: a down and an up event, with the
// keyboard's state up again by the time it is read. A tap is read as down once; the F10 that
// opens the menu and the Esc tapped in it to close it are the menu's and are never read.
TEST_F(WindowMenuKeysTest, ATappedKeyIsReadOnceUnlessTheMenuTookIt) {
  testing_hooks::ResetInput();
  input_sdl::EnsureEventWatch();  // as the DirectInput keyboard does
  auto read = [] {
    std::vector<int> down;
    BYTE keys[256];
    input_sdl::ReadKeyboard(keys);
    for (int k = 0; k < 256; ++k)
      if (keys[k]) down.push_back(k);
    return down;
  };
  auto pump = [&] {
    testing_hooks::PumpVideo();
    MSG msg;
    while (PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  };
  const std::vector<int> none, escape = {DIK_ESCAPE};

  Key(VK_ESCAPE);
  pump();
  EXPECT_EQ(read(), escape);
  EXPECT_EQ(read(), none);

  EXPECT_TRUE(Run(kF10, {VK_ESCAPE}).empty());
  EXPECT_EQ(waits, 1);  // the Esc closed the menu
  EXPECT_EQ(read(), none);
  EXPECT_EQ(read(), none);

  Key(VK_ESCAPE);
  pump();
  EXPECT_EQ(read(), escape);
  EXPECT_EQ(read(), none);
  testing_hooks::ResetInput();
}

// The menu is modal: a key or click that closes it is not the window's. The key stays out of
// the keyboard's state and the click out of the mouse messages until let go; after that,
// keys and clicks are the window's again.
TEST_F(WindowMenuKeysTest, TheKeyOrClickThatClosesTheMenuIsNotTheWindows) {
  testing_hooks::ResetInput();
  struct Mouse {
    UINT msg;
    WPARAM buttons;
  };
  auto mouseMessages = [&] {
    testing_hooks::PumpVideo();
    std::vector<Mouse> out;
    MSG msg;
    while (PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE)) {
      if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONUP)
        out.push_back({msg.message, msg.wParam});
      else
        DispatchMessageA(&msg);
    }
    return out;
  };
  auto escapeDown = [] {
    BYTE keys[256];
    input_sdl::ReadKeyboard(keys);
    return keys[DIK_ESCAPE] != 0;
  };
  const int x = 400, y = kMenuBarHeight + 300;  // on the picture, beside the open menu

  // Esc as a person presses it: the key goes down and stays down past the menu.
  int waits = 0;
  testing_hooks::SetModalDriver([&] {
    if (waits++ > 0) return false;
    testing_hooks::InjectKey(DIK_ESCAPE, true);
    testing_hooks::SimulateKey(hWnd, VK_ESCAPE, true, false);
    return true;
  });
  for (auto [vk, down] : kF10) testing_hooks::SimulateKey(hWnd, vk, down, false);
  mouseMessages();
  EXPECT_EQ(waits, 1);  // Esc closed it
  EXPECT_FALSE(escapeDown());
  testing_hooks::InjectKey(DIK_ESCAPE, false);
  EXPECT_FALSE(escapeDown());
  testing_hooks::InjectKey(DIK_ESCAPE, true);
  EXPECT_TRUE(escapeDown());  // pressed anew with nothing open
  testing_hooks::InjectKey(DIK_ESCAPE, false);

  // A left press beside the menu closes it; the button is held while the pointer moves.
  waits = 0;
  testing_hooks::SetModalDriver([&] {
    if (waits++ > 0) return false;
    testing_hooks::InjectMouseEvent(hWnd, 1, x, y, 1);
    return true;
  });
  for (auto [vk, down] : kF10) testing_hooks::SimulateKey(hWnd, vk, down, false);
  mouseMessages();
  EXPECT_EQ(waits, 1);
  testing_hooks::InjectMouseEvent(hWnd, 0, x + 5, y, 0);
  testing_hooks::InjectMouseEvent(hWnd, 2, x + 5, y, 1);
  std::vector<Mouse> seen = mouseMessages();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].msg, (UINT)WM_MOUSEMOVE);
  EXPECT_EQ(seen[0].buttons & MK_LBUTTON, 0u);
  EXPECT_EQ(seen[1].msg, (UINT)WM_LBUTTONUP);
  // The next click is the window's.
  testing_hooks::InjectMouseEvent(hWnd, 1, x, y, 1);
  testing_hooks::InjectMouseEvent(hWnd, 0, x + 5, y, 0);
  testing_hooks::InjectMouseEvent(hWnd, 2, x + 5, y, 1);
  seen = mouseMessages();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].msg, (UINT)WM_LBUTTONDOWN);
  EXPECT_EQ(seen[1].msg, (UINT)WM_MOUSEMOVE);
  EXPECT_EQ(seen[1].buttons & MK_LBUTTON, (WPARAM)MK_LBUTTON);
  EXPECT_EQ(seen[2].msg, (UINT)WM_LBUTTONUP);
  testing_hooks::ResetInput();
}

}  // namespace
