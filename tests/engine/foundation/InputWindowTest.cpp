// The input objects inside a running application: messages come through the window's
// hook list, focus and mouse events through the layer's SDL queue.
#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CApplication.h"
#include "engine/foundation/CDIJoyStick.h"
#include "engine/foundation/CDIKeyboard.h"
#include "engine/foundation/CFrameMouse.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class BodyApp : public CApplication {
 public:
  explicit BodyApp(std::function<void(BodyApp&)> body) : m_body(std::move(body)) {}
  int Main() override {
    m_body(*this);
    return 0;
  }

 private:
  std::function<void(BodyApp&)> m_body;
};

// Records the messages that reach it.
class RecordingHook : public CWindowHook {
 public:
  LRESULT HookProc(HWND, UINT uMsg, WPARAM wParam, LPARAM) override {
    seen.push_back({uMsg, wParam});
    return 0;
  }
  int Count(UINT msg, WPARAM wParam) const {
    int n = 0;
    for (const auto& m : seen) n += m.first == msg && m.second == wParam;
    return n;
  }
  int Count(UINT msg) const {
    int n = 0;
    for (const auto& m : seen) n += m.first == msg;
    return n;
  }
  std::vector<std::pair<UINT, WPARAM>> seen;
};

class InputWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_hooks::ResetInput(); }
  void TearDown() override {
    SetFullScreenFlag(false);
    testing_hooks::ResetInput();
  }
  void RunInApp(std::function<void(BodyApp&)> body) {
    bool ran = false;
    BodyApp app([&](BodyApp& a) {
      ran = true;
      body(a);
    });
    app.Run();
    EXPECT_TRUE(ran) << "the application's body did not run";
  }
  // Lets the layer turn SDL's queue into messages and the application dispatch them.
  static void Pump(BodyApp& app) {
    testing_hooks::PumpVideo();
    app.PumpMessages();
  }
  TempDir dir;
  ScopedCwd cwd{dir.path()};
};

TEST_F(InputWindowTest, KeyboardLosesItsKeysWithTheFocusAndReacquiresOnActivation) {
  RunInApp([&](BodyApp& app) {
    HWND h = app.GetHWnd();
    ASSERT_NE(h, nullptr);
    Pump(app);
    CDIKeyboard kb;
    RecordingHook rec;
    AddWindowHook(&rec);
    testing_hooks::InjectKey(DIK_Z, true);
    ASSERT_EQ(kb.GetKeyState(), 0);
    EXPECT_TRUE(kb.IsJustPressed(DIK_Z));

    ASSERT_TRUE(testing_hooks::SimulateWindowEvent(h, testing_hooks::WindowEvent::kFocusLose));
    Pump(app);
    EXPECT_EQ(rec.Count(WM_ACTIVATEAPP, FALSE), 1);
    EXPECT_EQ(kb.GetKeyState(), 1);
    EXPECT_FALSE(kb.IsPressed(DIK_Z));

    ASSERT_TRUE(testing_hooks::SimulateWindowEvent(h, testing_hooks::WindowEvent::kFocusGain));
    Pump(app);
    EXPECT_EQ(rec.Count(WM_ACTIVATEAPP, TRUE), 1);
    EXPECT_EQ(kb.GetKeyState(), 0);
    EXPECT_TRUE(kb.IsJustPressed(DIK_Z));
    RemoveWindowHook(&rec);
  });
}

TEST_F(InputWindowTest, DirectInputJoystickHidesKeyMessagesFromLaterHooks) {
  RunInApp([&](BodyApp& app) {
    HWND h = app.GetHWnd();
    Pump(app);
    testing_hooks::AttachJoystick(2, 2);
    RecordingHook rec;
    {
      CDIJoyStick joy(3, 2);
      ASSERT_TRUE(joy.IsReady());
      AddWindowHook(&rec);
      SendMessageA(h, WM_KEYDOWN, 'A', 0);
      SendMessageA(h, WM_MOUSEMOVE, 0, 0);
      EXPECT_EQ(rec.Count(WM_KEYDOWN), 0);
      EXPECT_EQ(rec.Count(WM_MOUSEMOVE), 1);
    }
    SendMessageA(h, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(rec.Count(WM_KEYDOWN), 1);
    RemoveWindowHook(&rec);
  });
}

TEST_F(InputWindowTest, MouseCoordinatesStayLogicalWhenTheWindowIsScaled) {
  RunInApp([&](BodyApp& app) {
    HWND h = app.GetHWnd();
    Pump(app);
    CFrameMouse mouse;
    RECT wr;
    ASSERT_TRUE(GetWindowRect(h, &wr));
    POINT origin = {0, 0};
    ClientToScreen(h, &origin);
    const int ow = wr.right - wr.left, oh = wr.bottom - wr.top;
    const int top = origin.y - wr.top;  // menu bar above the client area, if any
    int x = 0, y = 0;

    // Unscaled: window pixels are client pixels below the menu bar.
    ASSERT_TRUE(testing_hooks::InjectMouseEvent(h, 0, 100, top + 50, 0));
    Pump(app);
    mouse.Update();
    mouse.GetXY(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);

    // Twice the size: every logical pixel is two window pixels.
    ASSERT_TRUE(testing_hooks::ScaleWindow(h, 2 * ow, 2 * oh));
    ASSERT_TRUE(testing_hooks::InjectMouseEvent(h, 0, 2 * 100 + 1, 2 * (top + 50) + 1, 0));
    Pump(app);
    mouse.Update();
    mouse.GetXY(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    ASSERT_TRUE(testing_hooks::InjectMouseEvent(h, 1, 2 * 639, 2 * (top + 479), 1));
    Pump(app);
    mouse.Update();
    mouse.GetXY(&x, &y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    EXPECT_TRUE(mouse.IsLButton());

    // Wider than the picture: bars at the sides; a point on the left bar is outside the
    // client area, which lets go of the buttons.
    ASSERT_TRUE(testing_hooks::ScaleWindow(h, 2 * ow + 200, 2 * oh));
    ASSERT_TRUE(testing_hooks::InjectMouseEvent(h, 0, 100 + 2 * 320, 2 * (top + 240), 1));
    Pump(app);
    mouse.Update();
    mouse.GetXY(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    EXPECT_TRUE(mouse.IsLButton());
    ASSERT_TRUE(testing_hooks::InjectMouseEvent(h, 0, 50, 2 * (top + 240), 1));
    Pump(app);
    mouse.Update();
    mouse.GetXY(&x, &y);
    EXPECT_LT(x, 0);
    EXPECT_FALSE(mouse.IsLButton());
    EXPECT_TRUE(mouse.IsLReleased());

    // Without the outside check the button stays down beside the picture.
    mouse.SetNoOutsideCheck(true);
    ASSERT_TRUE(testing_hooks::InjectMouseEvent(h, 1, 100 + 2 * 320, 2 * (top + 240), 1));
    ASSERT_TRUE(testing_hooks::InjectMouseEvent(h, 0, 50, 2 * (top + 240), 1));
    Pump(app);
    mouse.Update();
    EXPECT_TRUE(mouse.IsLButton());
  });
}

TEST_F(InputWindowTest, FullScreenMouseReportsLogicalScreenPositions) {
  RunInApp([&](BodyApp& app) {
    HWND h = app.GetHWnd();
    Pump(app);
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetFullScreenFlag(true);
    Pump(app);
    CFrameMouse mouse;
    RECT wr;
    ASSERT_TRUE(GetWindowRect(h, &wr));
    ASSERT_EQ(wr.left, 0);
    ASSERT_EQ(wr.top, 0);
    const int ow = wr.right - wr.left, oh = wr.bottom - wr.top;
    // A desktop three times as large: the picture fills it.
    ASSERT_TRUE(testing_hooks::ScaleWindow(h, 3 * ow, 3 * oh));
    ASSERT_TRUE(testing_hooks::InjectMouseEvent(h, 0, 3 * 400 + 2, 3 * 300 + 2, 0));
    Pump(app);
    mouse.Update();
    int x = 0, y = 0;
    mouse.GetXY(&x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);

    // Moving the cursor from the game takes logical positions as well.
    mouse.SetXY(10, 20);
    POINT pt;
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 10);
    EXPECT_EQ(pt.y, 20);
  });
}

}  // namespace
