/*
 * Checks how CFastDraw draws its layers and how CMouseLayer draws the pointer. Trace layers append
 * their names to a shared vector when drawn, so each test reads the draw order straight off it: a
 * frame draws DC layers first, then plane layers in the order they were built, skipping disabled
 * ones, and a layer leaves the list when destroyed. The mouse tests write a small keyed pointer
 * picture into a temporary directory and move the system cursor with SetCursorPos. Each then draws
 * one frame and compares the pointer's pixels in the presented frame.
 */
#include "engine/draw/CDCLayer.h"
#include "engine/draw/CFastDraw.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/CMouseLayer.h"
#include "engine/draw/CPlaneLayer.h"
#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CRingPtr.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/engine/draw/PlaneTestSupport.h"
#include "tests/engine/draw/ScreenTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using frame_test::TestApp;
using screen_test::At;
using screen_test::Frame;
using screen_test::RunInApp;

namespace {

// Records its name on each draw, marked when the target is not the current CFastDraw's back plane,
// then runs onDraw so a test can act in the middle of a draw.
class TracePlaneLayer : public CPlaneLayer {
 public:
  // Keeps a reference to the trace, which must outlive the layer.
  TracePlaneLayer(std::vector<std::string>& trace, std::string name) : m_trace(trace), m_name(std::move(name)) {}
  void OnDraw(CAbstractPlane* target) override {
    CFastDraw* draw = CAppManager::GetFastDraw();
    m_trace.push_back(m_name + (draw && target == draw->GetSecondary() ? "" : " (not the back plane)"));
    if (onDraw) onDraw();
  }
  std::function<void()> onDraw;

 private:
  std::vector<std::string>& m_trace;
  std::string m_name;
};

class TraceDCLayer : public CDCLayer {
 public:
  TraceDCLayer(std::vector<std::string>& trace, std::string name) : m_trace(trace), m_name(std::move(name)) {}
  void OnDrawDC(HDC dc) override { m_trace.push_back(m_name + (dc ? "" : " (no DC)")); }

 private:
  std::vector<std::string>& m_trace;
  std::string m_name;
};

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kInk = RGB(255, 255, 255);
constexpr COLORREF kEdge = RGB(255, 0, 0);

// The pointer: a 6 x 5 picture whose pixel (1, 0) is the transparent colour (the game keys it
// by that position); the top row is transparent, the left column red, the rest white.
TestPicture Pointer() {
  TestPicture p{6, 5, {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.pixels.push_back(y == 0 ? kKey : x == 0 ? kEdge : kInk);
  return p;
}

// Writes the pointer as a 24-bit BMP into the current directory, loads it and keys it by pixel
// (1,0), then hands the plane to the returned CRingPtr.
CRingPtr<CAbstractPlane> LoadPointer() {
  WriteFile("pointer.bmp", MakeBmp(Pointer(), 24));
  auto* plane = new CFastPlane;
  // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
  // value. A failed load still returns the plane.
  EXPECT_EQ(plane->Load("pointer.bmp"), 0);
  plane->SetColorKeyPos(1, 0);
  return CRingPtr<CAbstractPlane>(plane);
}

// Pixels of the frame where the pointer would lie with its top-left corner at (x, y): true
// when every opaque pointer pixel shows and every keyed one shows the background.
::testing::AssertionResult PointerAt(const std::vector<uint32_t>& frame, int x, int y, uint32_t background) {
  const TestPicture p = Pointer();
  for (int j = 0; j < p.height; ++j)
    for (int i = 0; i < p.width; ++i) {
      const COLORREF c = p.At(i, j);
      // Opaque pixels are put in the frame's 0xRRGGBB form, so kEdge becomes 0xFF0000. Keyed
      // pixels must show the background.
      const uint32_t want = c == kKey ? background : (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      const uint32_t got = At(frame, x + i, y + j);
      if (got != want)
        return ::testing::AssertionFailure() << "pixel (" << x + i << "," << y + j << ") is " << std::hex << got
                                             << ", want " << want;
    }
  return ::testing::AssertionSuccess();
}

bool FrameIsUniform(const std::vector<uint32_t>& frame, uint32_t colour) {
  for (uint32_t p : frame)
    if (p != colour) return false;
  return true;
}

}  // namespace

TEST(CDrawLayerTest, DCLayersThenPlaneLayersInTheOrderTheyWereMadeSkippingDisabledOnes) {
  RunInApp([&](TestApp&) {
    std::vector<std::string> trace;
    // Built before any CFastDraw exists, so it must never appear in the trace.
    TracePlaneLayer early(trace, "made before the screen");
    CFastDraw draw;
    draw.SetDisplay(false);
    TracePlaneLayer a(trace, "A");
    TraceDCLayer x(trace, "X");
    TracePlaneLayer b(trace, "B");
    TraceDCLayer y(trace, "Y");
    draw.OnDraw();
    // X and Y come before A and B, although the four were built interleaved.
    EXPECT_EQ(trace, (std::vector<std::string>{"X", "Y", "A", "B"}));

    trace.clear();
    b.SetEnable(false);
    y.SetEnable(false);
    draw.OnDraw();
    EXPECT_EQ(trace, (std::vector<std::string>{"X", "A"}));

    trace.clear();
    // With false as the second argument, no layer is drawn at all.
    draw.OnDraw(nullptr, false);
    EXPECT_TRUE(trace.empty());
  });
}

TEST(CDrawLayerTest, LayersLeaveWhenDestroyedEvenWhileTheListIsDrawn) {
  RunInApp([&](TestApp&) {
    std::vector<std::string> trace;
    CFastDraw draw;
    draw.SetDisplay(false);
    TracePlaneLayer a(trace, "A");
    auto b = std::make_unique<TracePlaneLayer>(trace, "B");
    auto c = std::make_unique<TracePlaneLayer>(trace, "C");
    // A destroys B while the list is drawn: B is not drawn, C still is.
    a.onDraw = [&] { b.reset(); };
    draw.OnDraw();
    EXPECT_EQ(trace, (std::vector<std::string>{"A", "C"}));
    // A and C remain, because B took itself out of the list when it was destroyed.
    EXPECT_EQ(draw.GetPlaneLayerList()->GetLayers().size(), 2u);
    c.reset();
    EXPECT_EQ(draw.GetPlaneLayerList()->GetLayers().size(), 1u);
  });
}

TEST(CDrawLayerTest, LayerOutlivingTheScreenLeavesQuietly) {
  RunInApp([&](TestApp&) {
    std::vector<std::string> trace;
    auto draw = std::make_unique<CFastDraw>();
    auto layer = std::make_unique<TracePlaneLayer>(trace, "A");
    // The layer joined the screen's list when it was built. The screen is then destroyed before
    // the layer, and nothing is traced.
    EXPECT_FALSE(draw->GetPlaneLayerList()->IsEmpty());
    draw.reset();
    layer.reset();
    EXPECT_TRUE(trace.empty());
  });
}

TEST(CMouseLayerTest, PointerIsDrawnWithItsHotSpotOnTheMouseInAWindow) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  RunInApp([&](TestApp& app) {
    CFastDraw draw;
    draw.SetDisplay(false, 640, 480, 32);
    CMouseLayer mouse;
    // Hot spot (2, 3): with the mouse at (100, 50) in client coordinates, the pointer's top-left
    // lands at (98, 47).
    mouse.SetCursorPlane(LoadPointer(), 2, 3);
    EXPECT_TRUE(mouse.IsEnabled());
    int w = 0, h = 0;
    mouse.GetCursorSize(&w, &h);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 5);
    // Setting a picture enables the layer and hides the window's own cursor.
    EXPECT_TRUE(app.GetWindow()->IsCursorHidden());

    POINT origin{0, 0};
    ClientToScreen(app.GetHWnd(), &origin);
    SetCursorPos(origin.x + 100, origin.y + 50);
    draw.OnDraw();
    EXPECT_TRUE(PointerAt(Frame(), 98, 47, 0));
    EXPECT_FALSE(mouse.IsSystemCursorShown());
    // The cursor goes onto the back plane: the next frame draws over it.
    EXPECT_EQ(draw.GetSecondary()->GetPixel(98, 48), kEdge);

    // Above the client area (on the menu bar) the system cursor takes over.
    draw.GetSecondary()->Clear();
    // Five pixels above the client origin, on the window's menu bar.
    SetCursorPos(origin.x + 100, origin.y - 5);
    draw.OnDraw();
    EXPECT_TRUE(FrameIsUniform(Frame(), 0));
    EXPECT_TRUE(mouse.IsSystemCursorShown());
    EXPECT_FALSE(app.GetWindow()->IsCursorHidden());

    // Another window active: not drawn either.
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    SetCursorPos(origin.x + 100, origin.y + 50);
    draw.OnDraw();
    EXPECT_TRUE(FrameIsUniform(Frame(), 0));
    EXPECT_TRUE(mouse.IsSystemCursorShown());
    SetForegroundWindow(app.GetHWnd());
    DestroyWindow(other);
    // With the program's window in front again, the pointer is drawn at the same place.
    draw.OnDraw();
    EXPECT_TRUE(PointerAt(Frame(), 98, 47, 0));
  });
}

TEST(CMouseLayerTest, FullScreenMenuBarShowsTheSystemCursorInstead) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  RunInApp([&](TestApp& app) {
    CFastDraw draw;
    draw.SetDisplay(true, 640, 480, 16);
    CMouseLayer mouse;
    mouse.SetCursorPlane(LoadPointer(), 0, 0);
    CFastPlane* back = draw.GetSecondary();

    // This is the last row of the menu bar. The system cursor shows, and the back-plane row just
    // under the bar stays black, so no pointer was drawn.
    SetCursorPos(300, kMenuBarHeight - 1);
    draw.OnDraw();
    EXPECT_TRUE(mouse.IsSystemCursorShown());
    EXPECT_EQ(back->GetPixel(300, kMenuBarHeight), RGB(0, 0, 0));

    // One row lower is the picture, and hot spot (0, 0) puts the pointer's corner exactly at the
    // mouse.
    SetCursorPos(300, kMenuBarHeight);
    draw.OnDraw();
    EXPECT_FALSE(mouse.IsSystemCursorShown());
    EXPECT_TRUE(app.GetWindow()->IsCursorHidden());
    // Full screen: screen coordinates are the picture's; 16-bit white and red stay exact.
    EXPECT_TRUE(PointerAt(Frame(), 300, kMenuBarHeight, 0));
  });
}

TEST(CMouseLayerTest, EnableHidesTheSystemCursorOnceAndDisableShowsItAgain) {
  RunInApp([&](TestApp& app) {
    CFastDraw draw;
    draw.SetDisplay(false);
    // Enable(true) lowers this count by one and Enable(false) raises it back.
    const int start = testing_hooks::CursorShowCount();
    {
      CMouseLayer mouse;
      EXPECT_FALSE(mouse.IsEnabled());
      mouse.Enable(true);
      // A second Enable(true) must not lower the count again.
      mouse.Enable(true);
      EXPECT_EQ(testing_hooks::CursorShowCount(), start - 1);
      mouse.Enable(false);
      EXPECT_EQ(testing_hooks::CursorShowCount(), start);
      mouse.Enable(true);
      EXPECT_EQ(testing_hooks::CursorShowCount(), start - 1);
    }
    // Destroying the layer shows the system cursor again and leaves the list.
    EXPECT_EQ(testing_hooks::CursorShowCount(), start);
    EXPECT_TRUE(draw.GetPlaneLayerList()->IsEmpty());
  });
}

TEST(CMouseLayerTest, WithoutAPictureOrWhileHiddenNothingIsDrawn) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  RunInApp([&](TestApp& app) {
    CFastDraw draw;
    draw.SetDisplay(true, 640, 480, 32);
    CMouseLayer mouse;
    // Enabled without a picture: nothing is drawn, yet the window's cursor is still hidden.
    mouse.Enable(true);
    SetCursorPos(100, 100);
    draw.OnDraw();
    EXPECT_TRUE(FrameIsUniform(Frame(), 0));
    EXPECT_TRUE(app.GetWindow()->IsCursorHidden());

    mouse.SetCursorPlane(LoadPointer(), 0, 0);
    // Hidden with a picture set: still nothing is drawn, and the system cursor stays hidden.
    mouse.SetHidden(true);
    draw.OnDraw();
    EXPECT_TRUE(FrameIsUniform(Frame(), 0));
    EXPECT_TRUE(app.GetWindow()->IsCursorHidden());

    mouse.SetHidden(false);
    draw.OnDraw();
    EXPECT_TRUE(PointerAt(Frame(), 100, 100, 0));
  });
}

// The brightness pass runs after the layers: the cursor fades with the picture.
TEST(CMouseLayerTest, CursorFadesWithTheScreen) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  RunInApp([&](TestApp&) {
    CFastDraw draw;
    draw.SetDisplay(true, 640, 480, 32);
    CMouseLayer mouse;
    mouse.SetCursorPlane(LoadPointer(), 0, 0);
    SetCursorPos(100, 100);
    // Brightness 0 turns the whole frame black, pointer included.
    draw.SetBrightness(0);
    draw.OnDraw();
    EXPECT_TRUE(FrameIsUniform(Frame(), 0));
    // Back to normal, a new frame shows it again.
    draw.GetSecondary()->Clear();
    draw.SetBrightness(256);
    draw.OnDraw();
    EXPECT_TRUE(PointerAt(Frame(), 100, 100, 0));
    // Half: the cursor's white about half as bright.
    draw.GetSecondary()->Clear();
    draw.SetBrightness(128);
    draw.OnDraw();
    // (102, 103) is pointer pixel (2, 3), which is white. 255 * 128 / 256 is about 127, so each
    // channel may read 0x7E to 0x81.
    const uint32_t white = At(Frame(), 102, 103);
    for (int shift : {0, 8, 16}) {
      EXPECT_GE((white >> shift) & 0xFF, 0x7Eu) << std::hex << white;
      EXPECT_LE((white >> shift) & 0xFF, 0x81u) << std::hex << white;
    }
  });
}
