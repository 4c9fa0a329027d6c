/*
 * Checks that CFastDraw brings the back plane to the screen correctly and handles display changes
 * and window messages. A parameterised test loads the same picture as a BMP and as a raw tqa file
 * and copies it onto the back plane in each of seven display formats, windowed and full screen. It
 * then presents one frame and compares every pixel with the colour that format can show. The other
 * tests drive CFastDraw through testing_hooks switches that make display modes, surface creation
 * or DirectDraw creation fail, and read back presented frames, sleeps and log lines. Each case
 * runs inside its own RunInApp.
 */
#include "engine/draw/BlendTables.h"
#include "engine/draw/CFastDraw.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/ScreenBpp.h"
#include "engine/draw/SurfaceType.h"
#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/ddraw.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/engine/draw/PlaneTestSupport.h"
#include "tests/engine/draw/ScreenTestSupport.h"
#include "tests/engine/sound/LogTail.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>

using frame_test::TestApp;
using screen_test::At;
using screen_test::Frame;
using screen_test::RunInApp;
using screen_test::Shown;

namespace {

// The picture's top-left on the back plane; 37 + 40 and 21 + 30 stay well inside 640 x 480.
constexpr int kPicX = 37;
constexpr int kPicY = 21;

// Colours of the system palette's colour cube, and a few that are not.
TestPicture Picture() {
  static const COLORREF colours[] = {RGB(255, 0, 0),    RGB(0, 255, 0),   RGB(0, 0, 255),
                                     RGB(255, 255, 255), RGB(204, 102, 51), RGB(51, 153, 204),
                                     RGB(102, 0, 153),  RGB(130, 70, 12),  RGB(7, 200, 99)};
  TestPicture p{40, 30, {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.pixels.push_back(colours[(x / 3 + y * 2) % 9]);
  return p;
}

// A raw "tqa" picture: 24-byte header (width at 4, height at 8, pixel bytes at 16), then
// 0xAARRGGBB pixels top row first; every pixel opaque.
std::string MakeOpaqueTqa(const TestPicture& pic) {
  std::string s(24, '\0');
  // Writes v little-endian, low byte first, at byte offset at.
  auto put = [&s](size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) s[at + i] = (char)((v >> (8 * i)) & 0xFF);
  };
  put(4, (unsigned)pic.width);
  put(8, (unsigned)pic.height);
  // Pixel byte count: 40 x 30 x 4 = 4800 for the test picture.
  put(16, (unsigned)(pic.pixels.size() * 4));
  for (COLORREF c : pic.pixels) {
    // RGB(204,102,51) becomes 0xFFCC6633 and is stored as the bytes 33 66 CC FF.
    const unsigned v = 0xFF000000u | ((unsigned)GetRValue(c) << 16) | ((unsigned)GetGValue(c) << 8) | GetBValue(c);
    for (int i = 0; i < 4; ++i) s.push_back((char)((v >> (8 * i)) & 0xFF));
  }
  return s;
}

// bpp is the depth asked for, use555 picks 5-5-5 over 5-6-5 at 16 bits, surfaceType is the
// primary's expected format and bgr swaps the channel order.
struct Mode {
  const char* name;
  int bpp;
  bool use555;
  int surfaceType;
  bool bgr = false;
};

// Indexed by the first test parameter; the names also become part of the test names.
const Mode kModes[] = {
    {"8", 8, false, eSurface_Palette8},          {"16 565", 16, false, eSurface_RGB565},
    {"16 555", 16, true, eSurface_RGB555},       {"24", 24, false, eSurface_RGB888},
    {"32", 32, false, eSurface_XRGB8888},        {"24 BGR", 24, false, eSurface_BGR888, true},
    {"32 BGR", 32, false, eSurface_XBGR8888, true},
};

// Sets the display: full screen in the mode, or a window on a desktop of the mode's depth.
void SetMode(CFastDraw& draw, const Mode& m, bool fullScreen) {
  // Set before SetDisplay, so the primary's format checked in the test follows them.
  testing_hooks::SetDisplay16Bit555(m.use555);
  testing_hooks::SetDisplayBgrOrder(m.bgr);
  if (fullScreen) {
    draw.SetDisplay(true, 640, 480, m.bpp);
  } else {
    // A window takes the desktop's depth, so the desktop is given the mode's depth first.
    testing_hooks::SetDesktopBitsPerPixel(m.bpp);
    draw.SetDisplay(false, 640, 480, m.bpp);
  }
}

}  // namespace

// One display mode, full screen or windowed, per test so that they run side by side.
class CFastDrawPresentTest : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(CFastDrawPresentTest, PictureOnTheBackPlaneIsPresented) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  const TestPicture pic = Picture();
  WriteFile("pic.bmp", MakeBmp(pic, 24));
  WriteFile("pic.tqa", MakeOpaqueTqa(pic));
  const Mode& m = kModes[std::get<0>(GetParam())];
  const bool full = std::get<1>(GetParam());
  // Each file gets a fresh app and screen.
  for (const char* file : {"pic.bmp", "pic.tqa"}) {
    SCOPED_TRACE(std::string(m.name) + (full ? " full screen " : " window ") + file);
    RunInApp([&](TestApp& app) {
      CFastDraw draw;
      SetMode(draw, m, full);
      ASSERT_EQ(draw.IsFullScreen(), full);
      ASSERT_EQ(draw.GetPrimary()->GetSurfaceType(), m.surfaceType);
      EXPECT_EQ(IsFullScreen(), full);
      EXPECT_EQ(GetScreenBpp(), m.bpp);

      CFastPlane plane;
      ASSERT_EQ(plane.Load(file), 0);
      // A tqa picture is an alpha plane; the opaque copy drops its (full) opacity.
      ASSERT_EQ(draw.GetSecondary()->BltOpaque(&plane, kPicX, kPicY), 0);
      // Keep the mouse off the full-screen menu bar.
      SetCursorPos(320, 400);
      // Turned on only around the one frame that is read back below.
      testing_hooks::SetReadBackShown(true);
      draw.OnDraw();
      testing_hooks::SetReadBackShown(false);

      const std::vector<uint32_t> frame = Frame();
      // Shown gives the colour a pixel takes on screen at this depth. It is worked out once per
      // distinct colour of the picture, then looked up per pixel.
      std::map<COLORREF, uint32_t> shown;
      for (COLORREF c : pic.pixels)
        if (!shown.count(c)) shown[c] = Shown(m.bpp, m.use555, c);
      std::vector<uint32_t> picture;
      for (COLORREF c : pic.pixels) picture.push_back(shown[c]);
      // Outside the picture, every pixel must be black as this depth shows it.
      const uint32_t background = Shown(m.bpp, m.use555, 0);
      int wrong = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
          const bool inside = x >= kPicX && x < kPicX + pic.width && y >= kPicY && y < kPicY + pic.height;
          const uint32_t expected = inside ? picture[(size_t)(y - kPicY) * pic.width + (x - kPicX)] : background;
          // All wrong pixels are counted, but only the first three are printed.
          if (At(frame, x, y) != expected && wrong++ < 3)
            ADD_FAILURE() << "(" << x << "," << y << ") " << std::hex << At(frame, x, y) << " want " << expected;
        }
      EXPECT_EQ(wrong, 0);
      // In a window the SDL window shows the picture 1:1: the same pixels, up to SDL's own
      // rounding when it widens 16-bit channels.
      std::vector<uint32_t> shownPicture;
      if (!full && testing_hooks::GetShownPicture(&shownPicture)) {
        // Compares the three colour channels only; any bits above 24 are ignored.
        auto close = [](uint32_t a, uint32_t b) {
          for (int shift : {0, 8, 16})
            if (std::abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > 1) return false;
          return true;
        };
        int differ = 0;
        for (size_t i = 0; i < frame.size(); ++i)
          if (!close(shownPicture[i], frame[i]) && differ++ < 3)
            ADD_FAILURE() << "shown (" << i % 640 << "," << i / 640 << ") " << std::hex << shownPicture[i]
                          << " presented " << frame[i];
        EXPECT_EQ(differ, 0);
      } else if (!full) {
        ADD_FAILURE() << "nothing shown in the SDL window";
      }
      const auto info = testing_hooks::GetPresentInfo();
      // One OnDraw gives one presented frame, made in the mode's own full-screen setting.
      EXPECT_EQ(info.frames, 1);
      EXPECT_EQ(info.fullScreen, full);
    });
  }
}

// Seven modes times windowed or full screen gives fourteen tests, with names such as 16_565_Window
// or 24_BGR_FullScreen.
INSTANTIATE_TEST_SUITE_P(EveryDepth, CFastDrawPresentTest,
                         ::testing::Combine(::testing::Range(0, (int)std::size(kModes)), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           std::string name = kModes[std::get<0>(info.param)].name;
                           // gtest parameter names may hold only letters, digits and underscores,
                           // so spaces become underscores.
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name + (std::get<1>(info.param) ? "_FullScreen" : "_Window");
                         });

TEST(CFastDrawTest, PresentGoesThroughAnSdlWindowOfThePictureSize) {
  RunInApp([&](TestApp& app) {
    CFastDraw draw;
    draw.SetDisplay(false, 640, 480, 16);
    SetCursorPos(320, 400);
    draw.OnDraw();
    const auto info = testing_hooks::GetPresentInfo();
    EXPECT_EQ(info.shownFrames, 1);
    // Only checks that some SDL pixel format was chosen.
    EXPECT_NE(info.sdlFormat, 0u);
    // A window keeps a 640 x 480 client area under its menu bar.
    EXPECT_EQ(info.windowWidth, 640);
    EXPECT_EQ(info.windowHeight, 480 + kMenuBarHeight);
  });
}

TEST(CFastDrawTest, SetDisplayKeepsTheSizeAndAsksSixteenBitsThenFallsBackToAWindow) {
  RunInApp([&](TestApp&) {
    CFastDraw draw;
    // Zero size and depth ask for the defaults, which come out as 640 x 480 at 16 bits.
    EXPECT_EQ(draw.SetDisplay(true, 0, 0, 0), 0);
    int w = 0, h = 0;
    draw.GetSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_TRUE(draw.IsFullScreen());
    EXPECT_EQ(draw.GetBpp(), 16);
    EXPECT_EQ(GetScreenBpp(), 16);
  });
  RunInApp([&](TestApp&) {
    // Second run: 16 bits is refused, so the display falls back to a window in the desktop's own
    // format. SetDisplay still returns 0, and exactly one line naming TestDisplayMode is logged.
    testing_hooks::SetDisplayModeFails(16, true);
    CFastDraw draw;
    LogTail log;
    EXPECT_EQ(draw.SetDisplay(true, 0, 0, 0), 0);
    EXPECT_FALSE(draw.IsFullScreen());
    EXPECT_FALSE(IsFullScreen());
    EXPECT_EQ(draw.GetPrimary()->GetSurfaceType(), eSurface_XRGB8888);  // the desktop
    EXPECT_NE(draw.GetSecondary()->GetSurface(), nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"CFastDraw::TestDisplayModeのSetDisplayModeに失敗"});
  });
}

// The screen-mode menu's order: from the asked depth upward, then a window.
TEST(CFastDrawTest, FirstModeThatWorksWinsAndLaterTestsDoNothing) {
  // failing lists the depths the hooks refuse, and tries lists the full-screen depths tested in
  // order before the window. full and bpp are the expected outcome.
  struct Case {
    const char* name;
    std::vector<int> failing;
    std::vector<int> tries;
    bool full;
    int bpp;
  };
  const Case cases[] = {
      {"16 works", {}, {16, 24, 32}, true, 16},
      {"16 fails", {16}, {16, 24, 32}, true, 24},
      {"16 and 24 fail", {16, 24}, {16, 24, 32}, true, 32},
      {"8 and 16 fail", {8, 16}, {8, 16, 24, 32}, true, 24},
      {"all fail", {8, 16, 24, 32}, {8, 16, 24, 32}, false, 32},
      {"window asked", {}, {}, false, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunInApp([&](TestApp&) {
      for (int b : c.failing) testing_hooks::SetDisplayModeFails(b, true);
      CFastDraw draw;
      draw.BeginChangeDisplay();
      EXPECT_TRUE(draw.IsChangePending());
      // Each TestDisplayMode after the first that works does nothing. With 8 and 16 failing, 24 is
      // taken and 32 is ignored.
      for (int b : c.tries) draw.TestDisplayMode(640, 480, true, b);
      // The window is always tried last. It wins only when every full-screen depth failed or none
      // was tried, and then the depth is 32.
      draw.TestDisplayMode(640, 480, false, 0);
      EXPECT_FALSE(draw.IsChangePending());
      EXPECT_EQ(draw.EndChangeDisplay(), 0);
      EXPECT_EQ(draw.IsFullScreen(), c.full);
      EXPECT_EQ(GetScreenBpp(), c.bpp);
      // Entering full screen is a real mode change and waits for the display to settle.
      const std::vector<DWORD> sleeps = testing_hooks::TakeSleeps();
      EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 500u), c.full ? 1 : 0);
    });
  }
}

TEST(CFastDrawTest, EndWithoutASuccessfulTestLogsAndFailsAndNothingIsPresented) {
  RunInApp([&](TestApp&) {
    CFastDraw draw;
    draw.SetDisplay(false);
    // Surface creation fails only during this ChangeDisplay; the hook is switched off again right
    // after.
    testing_hooks::SetCreateSurfaceFails(true);
    LogTail log;
    // This returns 2, against the 1 returned below when a change ends without any mode tested.
    EXPECT_EQ(draw.ChangeDisplay(false), 2);
    testing_hooks::SetCreateSurfaceFails(false);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "CFastDraw::BeginChangeDisplay～EndChangeDisplayに失敗");
    // No primary surface is left, so the OnDraw below presents nothing.
    EXPECT_EQ(draw.GetPrimary()->GetSurface(), nullptr);
    draw.OnDraw();
    EXPECT_EQ(testing_hooks::GetPresentInfo().frames, 0);

    draw.BeginChangeDisplay();
    // A begin and end with no test in between returns 1.
    EXPECT_EQ(draw.EndChangeDisplay(), 1);
  });
}

TEST(CFastDrawTest, WithoutDirectDrawEveryDisplayOperationFails) {
  RunInApp([&](TestApp&) {
    testing_hooks::SetDirectDrawCreateFails(true);
    // DirectDraw creation fails only while the screen is built, and switching the hook back
    // afterwards does not restore it.
    CFastDraw draw;
    testing_hooks::SetDirectDrawCreateFails(false);
    EXPECT_EQ(draw.GetDirectDraw()->Get(), nullptr);
    EXPECT_EQ(draw.ChangeDisplay(true), 1);
    // SetDisplay returns 0 even here, while ChangeDisplay and EndChangeDisplay return 1 and no
    // frame is presented.
    EXPECT_EQ(draw.SetDisplay(true), 0);
    EXPECT_EQ(draw.EndChangeDisplay(), 1);
    draw.OnDraw();
    EXPECT_EQ(testing_hooks::GetPresentInfo().frames, 0);
  });
}

TEST(CFastDrawTest, BrightnessIsClampedToItsRange) {
  RunInApp([&](TestApp&) {
    CFastDraw draw;
    EXPECT_EQ(draw.GetBrightness(), 256);
    // Pairs of value set and value read. Everything is held to 0..256, so 257 and 512 read 256 and
    // -1 reads 0.
    const int cases[][2] = {{255, 255}, {0, 0}, {257, 256}, {512, 256}, {-1, 0}, {128, 128}};
    for (const auto& c : cases) {
      draw.SetBrightness(c[0]);
      EXPECT_EQ(draw.GetBrightness(), c[1]) << c[0];
    }
  });
}

TEST(CFastDrawTest, NormalBrightnessLeavesTheBackPlaneAlone) {
  RunInApp([&](TestApp&) {
    CFastDraw draw;
    draw.SetDisplay(true, 640, 480, 32);
    CFastPlane* back = draw.GetSecondary();
    back->SetFillColor(RGB(10, 20, 30));
    back->Clear();
    // At 256 the back plane keeps its colour, and the frame shows it as 0x0A141E.
    draw.SetBrightness(256);
    SetCursorPos(320, 400);
    draw.OnDraw();
    EXPECT_EQ(back->GetPixel(5, 5), RGB(10, 20, 30));
    EXPECT_EQ(At(Frame(), 5, 5), 0x0A141Eu);
  });
}

TEST(CFastDrawTest, FullScreenMenuBarHidesTheTopRowsWhileTheMouseIsOnIt) {
  RunInApp([&](TestApp&) {
    CFastDraw draw;
    draw.SetDisplay(true, 640, 480, 32);
    ASSERT_EQ(draw.GetMenuHeight(), kMenuBarHeight);
    CFastPlane* back = draw.GetSecondary();
    back->SetFillColor(RGB(255, 255, 255));
    back->Clear();

    // y = 5 lies on the full-screen menu bar. While the mouse is there, rows above kMenuBarHeight
    // are not copied to the primary, and the frame shows the bar instead.
    SetCursorPos(100, 5);
    draw.OnDraw();
    EXPECT_TRUE(draw.IsMenuShown());
    CFastPlane* primary = draw.GetPrimary();
    EXPECT_EQ(primary->GetPixel(3, kMenuBarHeight - 1), RGB(0, 0, 0));  // not copied
    EXPECT_EQ(primary->GetPixel(3, kMenuBarHeight), RGB(255, 255, 255));
    std::vector<uint32_t> frame = Frame();
    EXPECT_EQ(At(frame, 3, 0), 0xD4D0C8u);  // the menu bar
    EXPECT_EQ(At(frame, 3, kMenuBarHeight), 0xFFFFFFu);

    // Off the bar, the menu hides and row 0 is copied again.
    SetCursorPos(100, 300);
    draw.OnDraw();
    EXPECT_FALSE(draw.IsMenuShown());
    EXPECT_EQ(primary->GetPixel(3, 0), RGB(255, 255, 255));
    EXPECT_EQ(At(Frame(), 3, 0), 0xFFFFFFu);
  });
}

TEST(CFastDrawTest, ActivationPresentsNothingOnceAndRestoresLostSurfaces) {
  RunInApp([&](TestApp& app) {
    CFastDraw draw;
    draw.SetDisplay(true, 640, 480, 16);
    SetCursorPos(320, 400);
    // All surfaces are marked lost before activation, so the next OnDraw must restore them.
    testing_hooks::LoseAllSurfaces();
    SendMessageA(app.GetHWnd(), WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(draw.IsRestorePending());
    // The first frame after activation only restores: nothing is presented, the primary is no
    // longer lost and full screen is kept. The frame after that presents.
    draw.OnDraw();
    EXPECT_EQ(testing_hooks::GetPresentInfo().frames, 0);
    EXPECT_FALSE(draw.IsRestorePending());
    EXPECT_EQ(draw.GetPrimary()->GetSurface()->IsLost(), DD_OK);
    EXPECT_TRUE(draw.IsFullScreen());
    draw.OnDraw();
    EXPECT_EQ(testing_hooks::GetPresentInfo().frames, 1);

    // Deactivation asks for nothing.
    SendMessageA(app.GetHWnd(), WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(draw.IsRestorePending());
    // Returning 1 to WM_ERASEBKGND reports the background as already erased.
    EXPECT_EQ(SendMessageA(app.GetHWnd(), WM_ERASEBKGND, 0, 0), 1);
  });
}

TEST(CFastDrawTest, MinimisedWindowPresentsNothing) {
  RunInApp([&](TestApp& app) {
    CFastDraw draw;
    draw.SetDisplay(false);
    // Minimised, OnDraw presents nothing; once the window is restored, a frame goes out again.
    ShowWindow(app.GetHWnd(), SW_MINIMIZE);
    draw.OnDraw();
    EXPECT_EQ(testing_hooks::GetPresentInfo().frames, 0);
    ShowWindow(app.GetHWnd(), SW_RESTORE);
    draw.OnDraw();
    EXPECT_EQ(testing_hooks::GetPresentInfo().frames, 1);
  });
}

TEST(CFastDrawTest, FullScreenRepaintLeavesTheProgramsOwnWindowsAlone) {
  RunInApp([&](TestApp& app) {
    CFastDraw draw;
    draw.SetDisplay(true, 640, 480, 32);
    SetCursorPos(320, 400);
    CFastPlane* back = draw.GetSecondary();
    back->SetFillColor(RGB(255, 255, 255));
    back->Clear();
    CFastPlane* primary = draw.GetPrimary();

    // No window over the screen: the paint rectangle is presented whole.
    SendMessageA(app.GetHWnd(), WM_PAINT, 0, 0);
    EXPECT_EQ(primary->GetPixel(200, 150), RGB(255, 255, 255));

    // The back plane turns blue, so any pixel still white below was not repainted.
    back->SetFillColor(RGB(0, 0, 255));
    back->Clear();
    // One popup owned by the program's window, and one with no owner at 400,300.
    HWND dialog = CreateWindowExA(0, "STATIC", "dlg", WS_POPUP | WS_VISIBLE, 100, 120, 200, 100,
                                  app.GetHWnd(), nullptr, nullptr, nullptr);
    HWND stranger = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 400, 300, 100, 100,
                                    nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    SendMessageA(app.GetHWnd(), WM_PAINT, 0, 0);
    // Under the dialog the old picture stays; around it and under a window that is not the
    // program's own, the new one is painted. (The dialog's corner is taken to client
    // coordinates, which lie under the window's menu bar.)
    EXPECT_EQ(primary->GetPixel(150, 150), RGB(255, 255, 255));
    EXPECT_EQ(primary->GetPixel(299, 199), RGB(255, 255, 255));
    EXPECT_EQ(primary->GetPixel(350, 150), RGB(0, 0, 255));
    EXPECT_EQ(primary->GetPixel(150, 250), RGB(0, 0, 255));
    EXPECT_EQ(primary->GetPixel(10, 10), RGB(0, 0, 255));
    EXPECT_EQ(primary->GetPixel(450, 350), RGB(0, 0, 255));
    DestroyWindow(dialog);
    DestroyWindow(stranger);
  });
}

TEST(CFastDrawTest, WindowRepaintPresentsTheClientArea) {
  RunInApp([&](TestApp& app) {
    CFastDraw draw;
    draw.SetDisplay(false);
    CFastPlane* back = draw.GetSecondary();
    back->SetFillColor(RGB(0, 255, 0));
    back->Clear();
    SendMessageA(app.GetHWnd(), WM_PAINT, 0, 0);
    const std::vector<uint32_t> frame = Frame();
    EXPECT_EQ(At(frame, 0, 0), 0x00FF00u);
    EXPECT_EQ(At(frame, 639, 479), 0x00FF00u);
  });
}

TEST(CFastDrawTest, RegistersItselfForItsThreadAndLeavesAtTheEnd) {
  RunInApp([&](TestApp& app) {
    {
      CFastDraw draw;
      EXPECT_EQ(CAppManager::GetFastDraw(), &draw);
      EXPECT_EQ(CAppManager::GetScreenPlaneKind(), 3);
    }
    // Leaving the scope takes the registration away again.
    EXPECT_EQ(CAppManager::GetFastDraw(), nullptr);
    // The hook is gone: messages no longer reach the destroyed screen.
    SendMessageA(app.GetHWnd(), WM_ACTIVATEAPP, 1, 0);
    // Both messages reach the window after the screen is gone and must be handled without it.
    SendMessageA(app.GetHWnd(), WM_PAINT, 0, 0);
  });
}

TEST(CFastDrawTest, EightBitScreenConvertsTheBackPlaneThroughTheWorkPlane) {
  RunInApp([&](TestApp&) {
    CFastDraw draw;
    draw.SetDisplay(true, 640, 480, 8);
    ASSERT_EQ(draw.GetPrimary()->GetSurfaceType(), eSurface_Palette8);
    // An 8-bit primary gets a 5-5-5 back plane plus a separate 8-bit work plane.
    EXPECT_EQ(draw.GetSecondary()->GetSurfaceType(), eSurface_RGB555);
    ASSERT_NE(draw.GetWorkPlane()->GetSurface(), nullptr);
    EXPECT_EQ(draw.GetWorkPlane()->GetSurfaceType(), eSurface_Palette8);
    CFastPlane* back = draw.GetSecondary();
    ASSERT_EQ(back->Lock(), 0);
    SurfaceInfo* info = back->GetSurfaceInfo();
    // Row 100 starts 100 pitches into the locked surface, and pixel 100 is counted in 16-bit words
    // from there.
    WORD* row = reinterpret_cast<WORD*>(info->pSurface + 100 * info->lPitch);
    // RGB(204,102,51) cut to 5 bits a channel gives 25, 12 and 6, so 0x6586. The frame must show
    // 0xCC6633, the full colour again.
    row[100] = (WORD)(((204 >> 3) << 10) | ((102 >> 3) << 5) | (51 >> 3));
    back->Unlock();
    SetCursorPos(320, 400);
    draw.OnDraw();
    EXPECT_EQ(At(Frame(), 100, 100), 0xCC6633u);
    // Leaving 8 bits drops the work plane.
    draw.SetDisplay(true, 640, 480, 16);
    EXPECT_EQ(draw.GetWorkPlane()->GetSurface(), nullptr);
  });
}

TEST(CFastDrawTest, RectanglesOutsideThePlaneArePresentedSafely) {
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "full screen" : "window");
    RunInApp([&](TestApp&) {
      CFastDraw draw;
      draw.SetDisplay(full, 640, 480, 16);
      CFastPlane* back = draw.GetSecondary();
      back->SetFillColor(RGB(255, 255, 255));
      back->Clear();
      SetCursorPos(320, 400);
      // Rectangles larger than the plane on every side, hanging off the bottom-right corner,
      // empty, and with right and bottom before left and top.
      const RECT cases[] = {{-10, -10, 2000, 2000}, {600, 400, 700, 500}, {5, 5, 5, 5}, {10, 10, 0, 0}};
      for (const RECT& r : cases) draw.OnDraw(&r);
      // A null list must be accepted.
      draw.OnDrawRects(nullptr);
      CDirtyRectList list(5);
      // Runs past the bottom-right corner; only its part inside the plane may be copied.
      list.AddRect(630, 470, 650, 490, 5);
      list.AddRect(0, 0, 8, 8, 5);
      draw.OnDrawRects(&list);
      // Only the parts inside the plane were copied: the corner from the list, nothing else.
      EXPECT_EQ(draw.GetPrimary()->GetPixel(3, 3), back->GetPixel(3, 3));
      EXPECT_EQ(draw.GetPrimary()->GetPixel(20, 20), RGB(0, 0, 0));
    });
  }
}
