// Shows a picture through the engine's screen, for looking at what the presenter draws:
//   showpic [picture.bmp] [--full] [--bpp 8|16|24|32] [--555] [--seconds N] [--pointer cursor.bmp]
// Without a picture it shows colour bars. The window stays for the given seconds (default 5)
// or until it is closed.
#include "engine/draw/CFastDraw.h"
#include "engine/draw/CFastPlane.h"
#include "engine/draw/CMouseLayer.h"
#include "engine/foundation/CApplication.h"
#include "engine/foundation/CRingPtr.h"
#include "platform/kernel.h"
#include "platform/testing.h"
#include "platform/winuser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Parses command-line flags into Options, then runs a ShowApp whose Main sets up the display and
// draws colour bars plus an optional centred picture into the back plane. It copies that image
// into a scene plane and restores and presents it each frame until time runs out or the message
// pump stops. An optional cursor picture goes to a mouse layer. With SHOWPIC_REPORT set, main
// keeps presented frames and Main prints present statistics.
struct Options {
  std::string picture;
  std::string pointer;
  bool full = false;
  bool use555 = false;
  int bpp = 16;
  int seconds = 5;
  // Only mouseX is tested: any negative value turns holding off.
  int mouseX = -1;  // a mouse position in the picture, held while showing
  int mouseY = -1;
};

// Fills a 640x480 layout with eight 80-pixel bars over rows 0-359, then 32 grey steps of 20 pixels
// below; step i has level i*255/31, so step 16 is 131.
void DrawBars(CFastPlane* back) {
  static const COLORREF bars[] = {RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 255), RGB(0, 255, 0),
                                  RGB(255, 0, 255),   RGB(255, 0, 0),   RGB(0, 0, 255),   RGB(0, 0, 0)};
  for (int i = 0; i < 8; ++i) {
    RECT r{i * 80, 0, i * 80 + 80, 360};
    back->SetFillColor(bars[i]);
    back->Clear(&r);
  }
  for (int i = 0; i < 32; ++i) {
    RECT r{i * 20, 360, i * 20 + 20, 480};
    const BYTE v = (BYTE)(i * 255 / 31);
    back->SetFillColor(RGB(v, v, v));
    back->Clear(&r);
  }
}

class ShowApp : public CApplication {
 public:
  explicit ShowApp(const Options& o) : m_opt(o) {}
  int OnSetWindowParam(CWindowCreateParam& p) override {
    CApplication::OnSetWindowParam(p);
    p.strCaption = "showpic";
    return 0;
  }
  int Main() override {
    testing_hooks::SetDisplay16Bit555(m_opt.use555);
    // Both hooks are set before SetDisplay; the desktop depth changes only for windowed runs.
    if (!m_opt.full) testing_hooks::SetDesktopBitsPerPixel(m_opt.bpp);
    CFastDraw draw;
    draw.SetDisplay(m_opt.full, 640, 480, m_opt.bpp);
    CFastPlane* back = draw.GetSecondary();
    DrawBars(back);
    CFastPlane picture;
    if (!m_opt.picture.empty()) {
      if (picture.Load(m_opt.picture) == 0) {
        int w = 0, h = 0;
        picture.GetSize(&w, &h);
        // A 320x200 picture lands at (160,140); pictures larger than 640x480 get negative offsets.
        back->BltOpaque(&picture, (640 - w) / 2, (480 - h) / 2);
      } else {
        std::fprintf(stderr, "showpic: cannot load %s\n", m_opt.picture.c_str());
      }
    }
    // Snapshotting the composed back plane lets each frame restore it with a single blit.
    CFastPlane scene;
    scene.CreateSurface(640, 480);
    scene.BltOpaque(back, 0, 0);
    CMouseLayer mouse;
    if (!m_opt.pointer.empty()) {
      // The cursor is handed to a CRingPtr on success and deleted here only when loading fails.
      auto* cursor = new CFastPlane;
      if (cursor->Load(m_opt.pointer) == 0) {
        cursor->SetColorKeyPos(1, 0);
        mouse.SetCursorPlane(CRingPtr<CAbstractPlane>(cursor), 0, 0);
      } else {
        delete cursor;
      }
    }
    SetForegroundWindow(GetHWnd());
    // The signed difference keeps the deadline right across timeGetTime wraparound; zero or
    // negative seconds end the loop at once.
    const DWORD end = timeGetTime() + (DWORD)m_opt.seconds * 1000;
    while (PumpMessages() && (int)(end - timeGetTime()) > 0) {
      if (m_opt.mouseX >= 0) {
        POINT at{m_opt.mouseX, m_opt.mouseY};
        // Windowed runs convert the picture position from client to screen coordinates.
        if (!m_opt.full) ClientToScreen(GetHWnd(), &at);
        SetCursorPos(at.x, at.y);
      }
      back->BltOpaque(&scene, 0, 0);
      draw.OnDraw();
      Sleep(16);
    }
    if (std::getenv("SHOWPIC_REPORT")) {
      std::vector<uint32_t> frame;
      testing_hooks::GetPresentedFrame(&frame);
      const testing_hooks::PresentInfo info = testing_hooks::GetPresentInfo();
      // The sampled index 40*640+40 = 25640 assumes a 640-wide frame; an empty frame prints 0.
      std::printf("frames %d shown %d window %dx%d format %08x pixel(40,40) %06x\n", info.frames,
                  info.shownFrames, info.windowWidth, info.windowHeight, info.sdlFormat,
                  frame.empty() ? 0u : frame[40 * 640 + 40]);
    }
    return 0;
  }

 private:
  Options m_opt;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Flags that take values match only when enough arguments follow, else usage and exit 2; a later
  // bare argument replaces an earlier picture.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--full") {
      o.full = true;
    } else if (a == "--555") {
      o.use555 = true;
    } else if (a == "--bpp" && i + 1 < argc) {
      o.bpp = std::atoi(argv[++i]);
    } else if (a == "--seconds" && i + 1 < argc) {
      o.seconds = std::atoi(argv[++i]);
    } else if (a == "--mouse" && i + 2 < argc) {
      o.mouseX = std::atoi(argv[++i]);
      o.mouseY = std::atoi(argv[++i]);
    } else if (a == "--pointer" && i + 1 < argc) {
      o.pointer = argv[++i];
    } else if (!a.empty() && a[0] != '-') {
      o.picture = a;
    } else {
      std::fprintf(stderr, "usage: showpic [picture] [--full] [--bpp N] [--555] [--seconds N] [--pointer file] [--mouse X Y]\n");
      return 2;
    }
  }
  // Set before Run so frames presented during Main are kept.
  if (std::getenv("SHOWPIC_REPORT")) testing_hooks::SetKeepPresentedFrame(true);
  ShowApp app(o);
  return app.Run();
}
