// The mouse over the presented screen: full screen shows the 640 x 480 picture scaled on the
// whole desktop, and the program still sees logical pixels.
#include "platform/ddraw.h"
#include "platform/present.h"
#include "platform/testing.h"
#include "platform/testing_display.h"
#include "platform/testing_input.h"
#include "platform/winuser.h"
#include "tests/platform/TestWindow.h"

#include <gtest/gtest.h>

namespace {

class InputScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::ResetInput();
    testing_hooks::ResetDisplay();
    hWnd = CreateTestWindow("InputScreenTest", "input", WS_POPUP);
    ASSERT_NE(hWnd, nullptr);
    ASSERT_EQ(CreateDirectDrawInstance(&dd), S_OK);
    ASSERT_EQ(dd->Initialize(nullptr), DD_OK);
  }
  void TearDown() override {
    if (primary) primary->Release();
    if (hWnd) ReleasePresenter(hWnd);
    CloseScreenWindow(hWnd, dd);
    testing_hooks::ResetInput();
  }
  // Shows the screen once, full screen or in the window.
  void Present(bool fullScreen) {
    ASSERT_EQ(dd->SetCooperativeLevel(hWnd, fullScreen ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN : DDSCL_NORMAL), DD_OK);
    if (fullScreen) ASSERT_EQ(dd->SetDisplayMode(640, 480, 16), DD_OK);
    ApplyScreenMode(hWnd, fullScreen, 640, 480);
    if (!primary) ASSERT_EQ(CreatePrimarySurface(dd, &primary), DD_OK);
    PresentPrimarySurface(hWnd, primary, fullScreen, 0);
    testing_hooks::PumpVideo();
  }
  POINT MoveTo(int x, int y) {
    EXPECT_TRUE(testing_hooks::InjectMouseEvent(hWnd, 0, x, y, 0));
    testing_hooks::PumpVideo();
    POINT pt{-1, -1};
    GetCursorPos(&pt);
    return pt;
  }

  HWND hWnd = nullptr;
  IDirectDraw* dd = nullptr;
  IDirectDrawSurface* primary = nullptr;
};

TEST_F(InputScreenTest, FullScreenMouseArrivesInLogicalPixels) {
  Present(true);
  int ww = 0, wh = 0;
  ASSERT_TRUE(testing_hooks::GetShownWindow(hWnd, &ww, &wh, nullptr));
  if (ww == 640 && wh == 480) GTEST_SKIP() << "the desktop is as large as the picture";
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  // The picture scaled to fit and centred: the corners and the middle of the picture.
  const double s = std::min(ww / 640.0, wh / 480.0);
  const double offX = (ww - 640 * s) / 2, offY = (wh - 480 * s) / 2;
  struct Case {
    int lx, ly;
  } cases[] = {{0, 0}, {320, 240}, {639, 479}, {100, 400}};
  for (const Case& c : cases) {
    POINT pt = MoveTo((int)(offX + (c.lx + 0.5) * s), (int)(offY + (c.ly + 0.5) * s));
    EXPECT_EQ(pt.x, c.lx) << ww << "x" << wh;
    EXPECT_EQ(pt.y, c.ly) << ww << "x" << wh;
  }
  // The message carries the same logical point.
  MoveTo((int)(offX + 10.5 * s), (int)(offY + 20.5 * s));
  MSG msg{};
  LPARAM last = -1;
  while (PeekMessageA(&msg, hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) last = msg.lParam;
  EXPECT_EQ(last, MAKELPARAM(10, 20));
}

TEST_F(InputScreenTest, WindowedMouseIsInClientPixels) {
  Present(false);
  POINT origin{0, 0};
  ASSERT_TRUE(ClientToScreen(hWnd, &origin));
  RECT wr;
  ASSERT_TRUE(GetWindowRect(hWnd, &wr));
  POINT pt = MoveTo(123, 45 + (origin.y - wr.top));
  ScreenToClient(hWnd, &pt);
  EXPECT_EQ(pt.x, 123);
  EXPECT_EQ(pt.y, 45);
}

// The wheel reaches the window itself, as the system sends it: the delta in the high word of
// wParam (120 a notch, positive away from the user), the key state in the low word, the
// pointer in screen coordinates.
TEST_F(InputScreenTest, WheelArrivesAsMouseWheelMessages) {
  Present(false);
  RECT wr;
  ASSERT_TRUE(GetWindowRect(hWnd, &wr));
  struct Case {
    int notches, x, y;
  } cases[] = {{1, 10, 20}, {-1, 300, 200}, {3, 0, 0}, {-2, 639, 479}};
  for (const Case& c : cases) {
    MSG drain;
    while (PeekMessageA(&drain, hWnd, 0, 0, PM_REMOVE)) {
    }
    ASSERT_TRUE(testing_hooks::InjectMouseWheel(hWnd, c.x, c.y, c.notches));
    testing_hooks::PumpVideo();
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, hWnd, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE)) << c.notches;
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(msg.wParam), c.notches * WHEEL_DELTA);
    EXPECT_EQ(LOWORD(msg.wParam) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON), 0);
    EXPECT_EQ((short)LOWORD(msg.lParam), wr.left + c.x);
    EXPECT_EQ((short)HIWORD(msg.lParam), wr.top + c.y);
    POINT pt{};
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, wr.left + c.x);
    EXPECT_EQ(pt.y, wr.top + c.y);
  }
}

TEST_F(InputScreenTest, FullScreenWheelCarriesTheLogicalPoint) {
  Present(true);
  int ww = 0, wh = 0;
  ASSERT_TRUE(testing_hooks::GetShownWindow(hWnd, &ww, &wh, nullptr));
  if (ww == 640 && wh == 480) GTEST_SKIP() << "the desktop is as large as the picture";
  const double s = std::min(ww / 640.0, wh / 480.0);
  const double offX = (ww - 640 * s) / 2, offY = (wh - 480 * s) / 2;
  ASSERT_TRUE(testing_hooks::InjectMouseWheel(hWnd, (int)(offX + 100.5 * s), (int)(offY + 50.5 * s), -1));
  testing_hooks::PumpVideo();
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, hWnd, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(msg.wParam), -WHEEL_DELTA);
  EXPECT_EQ(msg.lParam, MAKELPARAM(100, 50));
}

}  // namespace
