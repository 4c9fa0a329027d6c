// The mouse over the window menu's bar. In a window the bar lies above the picture and takes
// its clicks. Full screen draws no bar over the picture unless the program pulls it down, and
// where none is drawn every point of the picture, its top rows too, is the program's.
#include "platform/ddraw.h"
#include "platform/present.h"
#include "platform/testing.h"
#include "platform/testing_display.h"
#include "platform/testing_input.h"
#include "platform/ui_overlay.h"
#include "platform/winuser.h"
#include "tests/platform/TestWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// File: New 11, Open 12 | Go 20 | View: Small 31
HMENU BuildBarMenu() {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 11, "New");
  AppendMenuA(file, MF_STRING, 12, "Open");
  HMENU view = CreatePopupMenu();
  AppendMenuA(view, MF_STRING, 31, "Small");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)file, "File");
  AppendMenuA(bar, MF_STRING, 20, "Go");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)view, "View");
  return bar;
}

struct Click {
  std::vector<MSG> mouse;  // the mouse messages the window got
  std::vector<UINT> commands;
  int menuWaits = 0;  // times the opened menu waited for the person
};

class MenuBarMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::ResetInput();
    testing_hooks::ResetDisplay();
    RegisterMenuResource("BAR_MOUSE_MENU", BuildBarMenu);
    hWnd = CreateTestWindow("MenuBarMouseTest", "bar", WS_POPUP, 480 + kMenuBarHeight, "BAR_MOUSE_MENU");
    ASSERT_NE(hWnd, nullptr);
    ASSERT_NE(GetMenu(hWnd), nullptr);
    ASSERT_EQ(CreateDirectDrawInstance(&dd), S_OK);
    ASSERT_EQ(dd->Initialize(nullptr), DD_OK);
    // Where the bar's captions lie, as the layer lays them out: "File" from x = 2, "Go" after.
    const int fileRight = 2 + ui_overlay::TextWidth("File") + 16;
    const int goRight = fileRight + ui_overlay::TextWidth("Go") + 16;
    fileX = fileRight / 2;
    goX = (fileRight + goRight) / 2;
    viewLeft = goRight;
    viewX = goRight + (ui_overlay::TextWidth("View") + 16) / 2;
  }
  void TearDown() override {
    testing_hooks::SetModalDriver(nullptr);
    if (primary) primary->Release();
    if (hWnd) ReleasePresenter(hWnd);
    CloseScreenWindow(hWnd, dd);
    RegisterMenuResource("BAR_MOUSE_MENU", nullptr);
    testing_hooks::ResetInput();
  }
  // Shows the screen, full screen (with menuBand rows of pulled-down bar) or in the window.
  void Present(bool fullScreen, int menuBand = 0) {
    ASSERT_EQ(dd->SetCooperativeLevel(hWnd, fullScreen ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN : DDSCL_NORMAL), DD_OK);
    if (fullScreen) ASSERT_EQ(dd->SetDisplayMode(640, 480, 16), DD_OK);
    ApplyScreenMode(hWnd, fullScreen, 640, 480);
    if (!primary) ASSERT_EQ(CreatePrimarySurface(dd, &primary), DD_OK);
    PresentPrimarySurface(hWnd, primary, fullScreen, menuBand);
    testing_hooks::PumpVideo();
    Drain();
    scale = 1;
    offX = offY = 0;
    if (fullScreen) {
      // The picture scaled to fit the desktop-sized window and centred.
      int ww = 0, wh = 0;
      ASSERT_TRUE(testing_hooks::GetShownWindow(hWnd, &ww, &wh, nullptr));
      scale = std::min(ww / 640.0, wh / 480.0);
      offX = (ww - 640 * scale) / 2;
      offY = (wh - 480 * scale) / 2;
    }
  }
  void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // F10 opens the menu (the modal driver plays the person); the commands it posted.
  std::vector<UINT> F10AndCommands() {
    testing_hooks::SimulateKey(hWnd, VK_F10, true, false);
    testing_hooks::SimulateKey(hWnd, VK_F10, false, false);
    std::vector<UINT> commands;
    for (int turn = 0; turn < 3; ++turn) {
      testing_hooks::PumpVideo();
      MSG msg;
      while (PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE))
        if (msg.message == WM_COMMAND)
          commands.push_back((UINT)msg.wParam);
        else
          DispatchMessageA(&msg);
    }
    return commands;
  }
  // A point of the picture (full screen) or of the window, in the SDL window's own pixels.
  POINT Shown(int x, int y) const {
    return POINT{(int)std::floor(offX + (x + 0.5) * scale), (int)std::floor(offY + (y + 0.5) * scale)};
  }
  // A left click at (x, y): picture pixels full screen, window pixels in a window.
  Click ClickAt(int x, int y) {
    Click out;
    testing_hooks::SetModalDriver([&] {
      ++out.menuWaits;
      return false;  // the person leaves the menu at once
    });
    const POINT s = Shown(x, y);
    EXPECT_TRUE(testing_hooks::InjectMouseEvent(hWnd, 1, s.x, s.y, 1));
    EXPECT_TRUE(testing_hooks::InjectMouseEvent(hWnd, 2, s.x, s.y, 1));
    for (int turn = 0; turn < 3; ++turn) {
      testing_hooks::PumpVideo();
      MSG msg;
      while (PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_COMMAND)
          out.commands.push_back((UINT)msg.wParam);
        else if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONUP)
          out.mouse.push_back(msg);
        else
          DispatchMessageA(&msg);
      }
    }
    testing_hooks::SetModalDriver(nullptr);
    return out;
  }
  // The click went to the program as a press and a release at (x, y) of its client area.
  void ExpectProgramClick(const Click& c, int x, int y, const char* what) {
    EXPECT_EQ(c.menuWaits, 0) << what;
    EXPECT_TRUE(c.commands.empty()) << what;
    ASSERT_EQ(c.mouse.size(), 2u) << what;
    EXPECT_EQ(c.mouse[0].message, (UINT)WM_LBUTTONDOWN) << what;
    EXPECT_EQ(c.mouse[1].message, (UINT)WM_LBUTTONUP) << what;
    for (const MSG& m : c.mouse) {
      EXPECT_EQ((short)LOWORD(m.lParam), x) << what;
      EXPECT_EQ((short)HIWORD(m.lParam), y) << what;
    }
  }

  HWND hWnd = nullptr;
  IDirectDraw* dd = nullptr;
  IDirectDrawSurface* primary = nullptr;
  double scale = 1, offX = 0, offY = 0;
  int fileX = 0, goX = 0, viewX = 0, viewLeft = 0;
};

TEST_F(MenuBarMouseTest, FullScreenWithNoBarDrawnEveryPointOfThePictureIsTheProgramsClick) {
  Present(true);
  struct Case {
    const char* what;
    int x, y;
  } cases[] = {
      {"the top-left corner", 0, 0},
      {"under the pop-up's caption", fileX, 5},
      {"under the command's caption", goX, 5},
      {"the band's last row", 320, kMenuBarHeight - 1},
      {"just below the band", 320, kMenuBarHeight},
      {"lower in the picture", 100, 300},
      {"the bottom-right corner", 639, 479},
  };
  for (const Case& c : cases) {
    ExpectProgramClick(ClickAt(c.x, c.y), c.x, c.y, c.what);
    POINT pt{-1, -1};
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, c.x) << c.what;
    EXPECT_EQ(pt.y, c.y) << c.what;
  }
  // The menu is still there for the keys: Enter opens the first pop-up, Enter again chooses.
  int waits = 0;
  testing_hooks::SetModalDriver([&] {
    if (waits++ > 1) return false;
    testing_hooks::SimulateKey(hWnd, VK_RETURN, true, false);
    testing_hooks::SimulateKey(hWnd, VK_RETURN, false, false);
    return true;
  });
  const std::vector<UINT> commands = F10AndCommands();
  EXPECT_EQ(commands, std::vector<UINT>{11});
}

TEST_F(MenuBarMouseTest, FullScreenBarTakesClicksOnlyWhilePulledDown) {
  Present(true, kMenuBarHeight);
  Click c = ClickAt(fileX, 5);
  EXPECT_EQ(c.menuWaits, 1);
  EXPECT_TRUE(c.mouse.empty());
  c = ClickAt(goX, 5);
  EXPECT_EQ(c.commands, std::vector<UINT>{20});
  EXPECT_TRUE(c.mouse.empty());
  ExpectProgramClick(ClickAt(100, kMenuBarHeight), 100, kMenuBarHeight, "below the pulled-down bar");
  // Drawn away again: the band is the picture's.
  PresentPrimarySurface(hWnd, primary, true, 0);
  ExpectProgramClick(ClickAt(goX, 5), goX, 5, "the bar drawn away");
}

TEST_F(MenuBarMouseTest, InAWindowTheBarTakesItsClicksAndThePictureBelowIsInClientPixels) {
  Present(false);
  Click c = ClickAt(fileX, 5);
  EXPECT_EQ(c.menuWaits, 1);
  EXPECT_TRUE(c.mouse.empty());
  EXPECT_TRUE(c.commands.empty());
  c = ClickAt(goX, kMenuBarHeight - 1);
  EXPECT_EQ(c.commands, std::vector<UINT>{20});
  EXPECT_TRUE(c.mouse.empty());
  struct Case {
    const char* what;
    int y;
  } cases[] = {{"the picture's first row", kMenuBarHeight}, {"the row after", kMenuBarHeight + 1}, {"the last row", kMenuBarHeight + 479}};
  for (const Case& k : cases) {
    ExpectProgramClick(ClickAt(goX, k.y), goX, k.y - kMenuBarHeight, k.what);
    POINT pt{-1, -1};
    GetCursorPos(&pt);
    ScreenToClient(hWnd, &pt);
    EXPECT_EQ(pt.x, goX) << k.what;
    EXPECT_EQ(pt.y, k.y - kMenuBarHeight) << k.what;
  }
}

}  // namespace

// The menu opened with F10 works with the mouse in full screen as in a window: the bar and its
// pop-ups lie at the same points of the picture full screen as of the window in a window. F10
// only lights the first caption: the pointer on a caption lights it, and a click (or Enter, or
// the down arrow) opens it; once a pop-up is open, the pointer on another caption opens that one.
TEST_F(MenuBarMouseTest, MenuOpenedByTheKeysWorksWithTheMouseInFullScreenAsInAWindow) {
  enum Kind { kMove, kClick, kEnter, kDown };
  struct Step {
    Kind kind;
    int x, y;
  };
  // The File pop-up opens below its caption at x = 2, its items 20 rows high from y = 22.
  const int itemX = 30, newY = kMenuBarHeight + 12, openY = kMenuBarHeight + 32;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<UINT> commands;
    int waits;  // times the menu waited: it closed after the last step unless it waited once more
  } cases[] = {
      {"a click on the lit caption opens its pop-up", {{kClick, fileX, 5}, {kClick, itemX, openY}}, {12}, 2},
      {"no pop-up lies under the lit caption until it opens", {{kClick, itemX, openY}}, {}, 1},
      {"Enter opens the lit caption; the pointer's item is the one Enter chooses",
       {{kEnter, 0, 0}, {kMove, itemX, openY}, {kEnter, 0, 0}},
       {12},
       3},
      {"a click on a caption with no pop-up", {{kClick, goX, 5}}, {20}, 1},
      {"a click on a caption opens its pop-up", {{kClick, viewX, 5}, {kClick, viewLeft + 20, newY}}, {31}, 2},
      {"the pointer on a caption lights it; the click there opens it",
       {{kMove, viewX, 5}, {kClick, viewX, 5}, {kClick, viewLeft + 20, newY}},
       {31},
       3},
      {"the pointer lights a caption; the down arrow opens it", {{kMove, viewX, 5}, {kDown, 0, 0}, {kEnter, 0, 0}}, {31}, 3},
      {"once a pop-up is open, the pointer on another caption opens that one",
       {{kClick, fileX, 5}, {kMove, viewX, 5}, {kClick, viewLeft + 20, newY}},
       {31},
       3},
      {"it follows the pointer past a caption with no pop-up",
       {{kEnter, 0, 0}, {kMove, goX, 5}, {kMove, viewX, 5}, {kClick, viewLeft + 20, newY}},
       {31},
       4},
      {"a click outside closes the menu", {{kClick, 320, 300}}, {}, 1},
      {"a click below the bar where no pop-up lies", {{kClick, viewLeft + 20, 100}}, {}, 1},
      {"a click on the open pop-up's caption closes it", {{kEnter, 0, 0}, {kClick, fileX, 5}}, {}, 2},
      {"a caption clicked twice opens its pop-up, then closes it", {{kClick, viewX, 5}, {kClick, viewX, 5}}, {}, 2},
      {"another caption's click opens its pop-up",
       {{kMove, viewX, 5}, {kClick, fileX, 5}, {kClick, itemX, openY}},
       {12},
       3},
  };
  for (bool fullScreen : {true, false}) {
    Present(fullScreen);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(fullScreen ? "full screen: " : "window: ") + c.what);
      size_t next = 0;
      int waits = 0;
      testing_hooks::SetModalDriver([&] {
        ++waits;
        if (next >= c.steps.size()) return false;
        const Step& s = c.steps[next++];
        const POINT at = Shown(s.x, s.y);
        if (s.kind == kEnter || s.kind == kDown) {
          const int vk = s.kind == kEnter ? VK_RETURN : VK_DOWN;
          testing_hooks::SimulateKey(hWnd, vk, true, false);
          testing_hooks::SimulateKey(hWnd, vk, false, false);
        } else if (s.kind == kMove) {
          testing_hooks::InjectMouseEvent(hWnd, 0, at.x, at.y, 0);
        } else {
          testing_hooks::InjectMouseEvent(hWnd, 1, at.x, at.y, 1);
          testing_hooks::InjectMouseEvent(hWnd, 2, at.x, at.y, 1);
        }
        return true;
      });
      const std::vector<UINT> commands = F10AndCommands();
      testing_hooks::SetModalDriver(nullptr);
      EXPECT_EQ(commands, c.commands);
      EXPECT_EQ(waits, c.waits);
    }
  }
}

// The menu that a click on a caption opened closes on a second click there, and the program
// sees neither click; a later click on the caption opens it again.
TEST_F(MenuBarMouseTest, ASecondClickOnTheCaptionClosesTheMenuItOpened) {
  for (bool fullScreen : {true, false}) {
    SCOPED_TRACE(fullScreen ? "full screen" : "window");
    Present(fullScreen, fullScreen ? kMenuBarHeight : 0);
    int waits = 0;
    testing_hooks::SetModalDriver([&] {
      if (waits++ > 0) return false;  // a menu still open after the second click
      const POINT at = Shown(fileX, 5);
      testing_hooks::InjectMouseEvent(hWnd, 1, at.x, at.y, 1);
      testing_hooks::InjectMouseEvent(hWnd, 2, at.x, at.y, 1);
      return true;
    });
    const POINT at = Shown(fileX, 5);
    EXPECT_TRUE(testing_hooks::InjectMouseEvent(hWnd, 1, at.x, at.y, 1));
    EXPECT_TRUE(testing_hooks::InjectMouseEvent(hWnd, 2, at.x, at.y, 1));
    std::vector<MSG> mouse;
    std::vector<UINT> commands;
    for (int turn = 0; turn < 3; ++turn) {
      testing_hooks::PumpVideo();
      MSG msg;
      while (PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_COMMAND)
          commands.push_back((UINT)msg.wParam);
        else if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONUP && msg.message != WM_MOUSEMOVE)
          mouse.push_back(msg);
        else
          DispatchMessageA(&msg);
      }
    }
    testing_hooks::SetModalDriver(nullptr);
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(mouse.empty());
    // Closed, it opens again on the next click.
    const Click again = ClickAt(fileX, 5);
    EXPECT_EQ(again.menuWaits, 1);
    EXPECT_TRUE(again.mouse.empty());
  }
}
