#include "platform/ddraw.h"
#include "platform/present.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/engine/foundation/FrameTestSupport.h"
#include "tests/engine/foundation/HelperProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

namespace hp = helper_process;

namespace {

// How long a step of the X display tests may take: long, for a machine under heavy load.
constexpr int kXLimitMs = 120000;

// The game's application as far as the window goes: class "KVT", caption "lunoverte".
// Reports what the display shows of its window: "width height clientW clientH title".
int RunWindowCopy() {
  frame_test::TestApp app;
  app.className = "KVT";
  app.caption = "lunoverte";
  const char* out = std::getenv("LUNO_XWINDOW_OUT");
  const char* hold = std::getenv("LUNO_XWINDOW_HOLD_MS");
  int code = 3;
  app.body = [&](frame_test::TestApp& a) {
    int w = 0, h = 0;
    std::string title;
    // Awaited by the clock, not by turns: a loaded machine makes each turn long.
    const DWORD until = timeGetTime() + kXLimitMs;
    while (timeGetTime() < until && !testing_hooks::GetShownWindow(a.GetHWnd(), &w, &h, &title)) {
      a.PumpMessages();
      Sleep(2);
    }
    for (int i = 0; i < 20; ++i) {
      a.PumpMessages();
      Sleep(2);
    }
    if (!testing_hooks::GetShownWindow(a.GetHWnd(), &w, &h, &title)) return 0;
    RECT c;
    GetClientRect(a.GetHWnd(), &c);
    std::ostringstream s;
    s << w << " " << h << " " << c.right << " " << c.bottom << " " << title;
    if (out) hp::WriteFile(out, s.str());
    code = 0;
    // Kept on screen for a person to look at.
    const DWORD end = timeGetTime() + (hold ? (DWORD)std::atoi(hold) : 0);
    while (timeGetTime() < end && a.PumpMessages()) Sleep(10);
    return 0;
  };
  app.Run();
  return code;
}

HMENU BuildOneItemMenu() {
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, 1, "Quit");
  return bar;
}

// The game's window in full screen showing a picture of four coloured quarters (red, green,
// blue, white from the top left); LUNO_XWINDOW_OUT is written once the window covers the
// whole X screen (LUNO_XFULL_SCREEN, "width height") and the picture has been presented at
// that size a few times. Once LUNO_XFULL_MENU exists, F10 opens the window menu and
// LUNO_XFULL_MENU ".open" is written; the menu stays until LUNO_XFULL_DONE exists, and so
// does the window.
int RunFullScreenCopy() {
  RegisterMenuResource("IDR_MENU", BuildOneItemMenu);
  frame_test::TestApp app;
  app.className = "KVT";
  app.caption = "lunoverte";
  const char* out = std::getenv("LUNO_XWINDOW_OUT");
  const char* done = std::getenv("LUNO_XFULL_DONE");
  const char* menu = std::getenv("LUNO_XFULL_MENU");
  int screenW = 0, screenH = 0;
  if (const char* size = std::getenv("LUNO_XFULL_SCREEN")) std::istringstream(size) >> screenW >> screenH;
  int code = 3;
  app.body = [&](frame_test::TestApp& a) {
    HWND h = a.GetHWnd();
    IDirectDraw* dd = nullptr;
    IDirectDrawSurface* primary = nullptr;
    if (CreateDirectDrawInstance(&dd) != S_OK || dd->Initialize(nullptr) != DD_OK) return 0;
    dd->SetCooperativeLevel(h, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    dd->SetDisplayMode(640, 480, 16);
    ApplyScreenMode(h, true, 640, 480);
    DDSURFACEDESC d{};
    d.dwSize = sizeof(d);
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (dd->CreateSurface(&d, &primary, nullptr) != DD_OK) return 0;
    DDSURFACEDESC l{};
    l.dwSize = sizeof(l);
    if (primary->Lock(nullptr, &l, DDLOCK_WAIT, nullptr) == DD_OK) {
      // In the display mode's own pixel format.
      const uint32_t r = l.ddpfPixelFormat.dwRBitMask, g = l.ddpfPixelFormat.dwGBitMask, b = l.ddpfPixelFormat.dwBBitMask;
      const int bytes = (int)l.ddpfPixelFormat.dwRGBBitCount / 8;
      for (int y = 0; y < 480; ++y) {
        uint8_t* row = (uint8_t*)l.lpSurface + (ptrdiff_t)y * l.lPitch;
        for (int x = 0; x < 640; ++x) {
          const uint32_t v = y < 240 ? (x < 320 ? r : g) : (x < 320 ? b : r | g | b);
          for (int i = 0; i < bytes; ++i) row[x * bytes + i] = (uint8_t)(v >> (8 * i));
        }
      }
      primary->Unlock(nullptr);
    }
    bool written = false;
    int fullSizePresents = 0;
    // A loaded machine may take long to get there; the test ends the helper sooner.
    const DWORD until = timeGetTime() + 4 * kXLimitMs;
    while (timeGetTime() < until && a.PumpMessages()) {
      PresentPrimarySurface(h, primary, true, 0);
      int w = 0, hh = 0;
      testing_hooks::GetShownWindow(h, &w, &hh, nullptr);
      const testing_hooks::PresentInfo info = testing_hooks::GetPresentInfo();
      // Only a present into the window at the screen's size counts: before that the screen
      // may still show the window as it was.
      const bool fullSize = w == screenW && hh == screenH && info.fullScreen && info.windowWidth == screenW &&
                            info.windowHeight == screenH;
      fullSizePresents = fullSize ? fullSizePresents + 1 : 0;
      if (info.shownFrames > 0) code = 0;  // the display shows the window
      if (!written && fullSizePresents >= 3) {
        if (out) hp::WriteFile(out, std::to_string(w) + " " + std::to_string(hh));
        written = true;
      }
      if (done && std::filesystem::exists(done)) break;
      if (written && menu && std::filesystem::exists(menu)) {
        testing_hooks::SetModalDriver([&] {
          hp::WriteFile(std::string(menu) + ".open", "");
          Sleep(20);
          return !(done && std::filesystem::exists(done));
        });
        testing_hooks::SimulateKey(h, VK_F10, true, false);
        testing_hooks::SimulateKey(h, VK_F10, false, false);
        a.PumpMessages();  // the menu runs in here until the driver lets go
        a.PumpMessages();
        testing_hooks::SetModalDriver(nullptr);
        menu = nullptr;
      }
      Sleep(20);
    }
    ReleasePresenter(h);
    primary->Release();
    dd->Release();
    return 0;
  };
  app.Run();
  return code;
}

// Colours as the display shows them: narrow channels widen by a few steps either way.
bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = (int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF);
    if (d < -8 || d > 8) return false;
  }
  return true;
}

// The whole X screen as 0x00RRGGBB, read through xwd (ZPixmap, 24 or 32 bits a pixel).
bool ReadXScreen(int* width, int* height, std::vector<uint32_t>* pixels) {
  const std::string file = std::filesystem::absolute("xscreen-" + std::to_string(getpid()) + ".xwd").string();
  const std::string cmd = "xwd -root -silent > '" + file + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return false;
  const std::string b = hp::ReadFile(file);
  std::filesystem::remove(file);
  auto u32 = [&](size_t at) -> uint32_t {
    if (at + 4 > b.size()) return 0;
    return (uint32_t)(uint8_t)b[at] << 24 | (uint32_t)(uint8_t)b[at + 1] << 16 | (uint32_t)(uint8_t)b[at + 2] << 8 |
           (uint8_t)b[at + 3];
  };
  // The header: 25 big-endian numbers, then the window name, then the colour map.
  const uint32_t headerSize = u32(0), format = u32(8), w = u32(16), h = u32(20), byteOrder = u32(28),
                 bitsPerPixel = u32(44), bytesPerLine = u32(48), colours = u32(76);
  if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || w == 0 || h == 0) return false;
  const size_t data = headerSize + (size_t)colours * 12;
  if (b.size() < data + (size_t)bytesPerLine * h) return false;
  const int bpp = (int)bitsPerPixel / 8;
  pixels->assign((size_t)w * h, 0);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* p = (const uint8_t*)b.data() + data + (size_t)y * bytesPerLine + (size_t)x * bpp;
      uint32_t v = 0;
      for (int i = 0; i < bpp; ++i) v |= (uint32_t)p[i] << (byteOrder == 0 ? 8 * i : 8 * (bpp - 1 - i));
      (*pixels)[(size_t)y * w + x] = v & 0xFFFFFF;
    }
  *width = (int)w;
  *height = (int)h;
  return true;
}

// Reads the width x height X screen until shows(pixels) holds or limitMs passes; the last
// reading stays in pixels. False when no reading could be made at all.
bool ReadXScreenUntil(const std::function<bool(const std::vector<uint32_t>&)>& shows, int limitMs, int width,
                      int height, std::vector<uint32_t>* pixels) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  bool any = false;
  for (;;) {
    int w = 0, h = 0;
    std::vector<uint32_t> p;
    if (ReadXScreen(&w, &h, &p) && w == width && h == height) {
      *pixels = std::move(p);
      any = true;
      if (shows(*pixels)) return true;
    }
    if (std::chrono::steady_clock::now() >= until) return any;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// True once path exists, within limitMs; false when the time passed or the process ended
// first (its exit code then goes to *exitCode).
bool WaitForFileWhileRunning(pid_t pid, const std::string& path, int limitMs, int* exitCode) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    if (std::filesystem::exists(path)) return true;
    int status = 0;
    if (*exitCode == -1 && waitpid(pid, &status, WNOHANG) == pid) {
      *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      return std::filesystem::exists(path);
    }
    if (*exitCode != -1 || std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

TEST(HelperXFullScreen, Role) {
  if (hp::Role() == "xfullscreen") std::_Exit(RunFullScreenCopy());
  GTEST_SKIP() << "plays a role only when started by the X display test";
}

// Full screen shows the whole 640 x 480 picture scaled to the screen and centred, also on a
// bare X server with no window manager (as xvfb-run starts it).
TEST(XDisplayFullScreenTest, TheWholePictureFillsTheScreenScaledAndCentred) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
  if (std::system("command -v xwd >/dev/null 2>&1") != 0) GTEST_SKIP() << "xwd is missing (x11-apps)";
  // The screen's size tells the helper when its window covers the screen.
  int sw = 0, sh = 0;
  std::vector<uint32_t> screen, withMenu;
  ASSERT_TRUE(ReadXScreen(&sw, &sh, &screen)) << "xwd gave no picture";
  const std::string stem = std::filesystem::absolute("xfull-" + std::to_string(getpid())).string();
  const std::string out = stem + ".txt", done = stem + ".done", menu = stem + ".menu";
  for (const std::string& f : {out, done, menu, menu + ".open"}) std::filesystem::remove(f);
  pid_t pid = hp::Spawn(hp::SelfPath(), {{"LUNO_HELPER_ROLE", "xfullscreen"},
                                         {"SDL_VIDEODRIVER", "x11"},
                                         {"LUNO_XWINDOW_OUT", out},
                                         {"LUNO_XFULL_DONE", done},
                                         {"LUNO_XFULL_MENU", menu},
                                         {"LUNO_XFULL_SCREEN", std::to_string(sw) + " " + std::to_string(sh)}});
  ASSERT_GT(pid, 0);

  const double s = std::min(sw / 640.0, sh / 480.0);
  const int ox = (int)((sw - 640 * s) / 2), oy = (int)((sh - 480 * s) / 2);
  struct Probe {
    double px, py;  // in picture pixels
    uint32_t rgb;
  } probes[] = {
      {160, 120, 0xFF0000}, {480, 120, 0x00FF00}, {160, 360, 0x0000FF}, {480, 360, 0xFFFFFF},
      {4, 4, 0xFF0000},     {635, 4, 0x00FF00},   {4, 475, 0x0000FF},   {635, 475, 0xFFFFFF},
  };
  auto at = [&](const std::vector<uint32_t>& pixels, int x, int y) { return pixels[(size_t)y * sw + x]; };
  auto pictureShown = [&](const std::vector<uint32_t>& pixels) {
    for (const Probe& p : probes)
      if (!Near(at(pixels, ox + (int)(p.px * s), oy + (int)(p.py * s)), p.rgb)) return false;
    return (oy <= 2 || at(pixels, sw / 2, oy / 2) == 0) && (ox <= 2 || at(pixels, ox / 2, sh / 2) == 0);
  };
  const int barY = oy + (int)(kMenuBarHeight / 2 * s), right = ox + (int)(600 * s), belowY = oy + (int)(100 * s);
  auto menuShown = [&](const std::vector<uint32_t>& pixels) {
    return Near(at(pixels, right, barY), 0xD4D0C8u) && Near(at(pixels, right, belowY), 0x00FF00u);
  };

  // A loaded machine is slow at every step, so each is awaited (within generous limits); the
  // X server may show a present a moment after it was made, so the screen is read until it
  // shows what is checked or the limit passes, and the last reading is checked.
  int code = -1;
  const bool shown = WaitForFileWhileRunning(pid, out, kXLimitMs, &code);
  const bool read = shown && ReadXScreenUntil(pictureShown, kXLimitMs, sw, sh, &screen);
  // Then the window menu, opened with F10.
  hp::WriteFile(menu, "");
  const bool opened = read && WaitForFileWhileRunning(pid, menu + ".open", kXLimitMs, &code);
  const bool readMenu = opened && ReadXScreenUntil(menuShown, kXLimitMs, sw, sh, &withMenu);
  hp::WriteFile(done, "");
  if (code == -1) code = hp::WaitExit(pid, kXLimitMs);
  for (const std::string& f : {out, done, menu, menu + ".open"}) std::filesystem::remove(f);
  if (code == 3) GTEST_SKIP() << "the X display could not show a window";
  ASSERT_TRUE(shown) << "the window did not cover the screen (helper exit code " << code << ")";
  ASSERT_TRUE(read) << "xwd gave no picture";
  for (const Probe& p : probes) {
    const int x = ox + (int)(p.px * s), y = oy + (int)(p.py * s);
    ASSERT_TRUE(x >= 0 && x < sw && y >= 0 && y < sh);
    EXPECT_PRED2(Near, at(screen, x, y), p.rgb) << "picture " << p.px << "," << p.py << " at screen " << x << "," << y
                                                 << " of " << sw << "x" << sh;
  }
  // Black bars beside the picture where the screen's shape differs.
  if (oy > 2) EXPECT_EQ(at(screen, sw / 2, oy / 2), 0u);
  if (ox > 2) EXPECT_EQ(at(screen, ox / 2, sh / 2), 0u);

  // The open menu brings its bar over the top of the picture; below it the picture stays.
  ASSERT_TRUE(readMenu) << "the menu did not open";
  EXPECT_PRED2(Near, at(withMenu, right, barY), 0xD4D0C8u);
  EXPECT_PRED2(Near, at(withMenu, right, belowY), 0x00FF00u);
}

TEST(HelperXWindow, Role) {
  if (hp::Role() == "xwindow") std::_Exit(RunWindowCopy());
  GTEST_SKIP() << "plays a role only when started by the X display test";
}

TEST(XDisplayWindowTest, GameWindowHasA640x480ClientAreaAndItsCaption) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
  const std::string out =
      std::filesystem::absolute("xwindow-" + std::to_string(getpid()) + ".txt").string();
  std::filesystem::remove(out);
  pid_t pid = hp::Spawn(hp::SelfPath(), {{"LUNO_HELPER_ROLE", "xwindow"},
                                         {"SDL_VIDEODRIVER", "x11"},
                                         {"LUNO_XWINDOW_OUT", out}});
  ASSERT_GT(pid, 0);
  const int code = hp::WaitExit(pid, 2 * kXLimitMs);
  if (code == 3) GTEST_SKIP() << "the X display could not show a window";
  ASSERT_EQ(code, 0);
  std::istringstream in(hp::ReadFile(out));
  int w = 0, h = 0, cw = 0, ch = 0;
  std::string title;
  in >> w >> h >> cw >> ch;
  std::getline(in >> std::ws, title);
  std::filesystem::remove(out);
  EXPECT_EQ(cw, 640);
  EXPECT_EQ(ch, 480);
  // The window holds the client area and the menu bar above it, nothing else.
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480 + kMenuBarHeight);
  EXPECT_EQ(title, "lunoverte");
}
