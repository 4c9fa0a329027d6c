/*
 * Carries the window layer's requests to SDL and SDL's events back to it. SDL video starts lazily
 * on the first call that needs it, and its outcome is cached in g_videoState; every function here
 * that takes no window checks it first and does nothing without video. Keys cross between SDL
 * keycodes and virtual-key codes through the same ranges and table in both directions, so a key
 * pushed by PushKeyEvent with a mapped code comes back out of PollEvents with that code. The
 * layer's own painting (list boxes, blank windows) goes to the window surface, which
 * ReadWindowSurface reads back for tests.
 */
#include "platform/sdl_video.h"

#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/sjis.h"
#include "platform/winuser.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sdl_video {

namespace {

// Set by the first VideoAvailable call and never reset, so a failed start is not retried later in
// the process.
int g_videoState = 0;  // 0 not tried, 1 up, -1 unavailable

// SDL would turn Ctrl+C and SIGTERM into SDL_QUIT, which no window hears: keep the
// signals' own meaning. Set before any part of SDL starts.
const bool g_noSignalHandlers = SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

// One row of the key mapping used in both directions; where two keycodes share a virtual key (left
// and right Shift, both Enter keys), the reverse lookup takes the first row listed.
struct KeyPair {
  SDL_Keycode key;
  int vk;
};
// Only keys outside the letter, digit, F1-F12 and keypad 1-9 ranges need rows, because those
// ranges are mapped by arithmetic; keypad 0 has a row since the arithmetic range starts at keypad
// 1.
const KeyPair kKeyTable[] = {
    {SDLK_RETURN, VK_RETURN},     {SDLK_ESCAPE, VK_ESCAPE},      {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},           {SDLK_SPACE, VK_SPACE},        {SDLK_LEFT, VK_LEFT},
    {SDLK_RIGHT, VK_RIGHT},       {SDLK_UP, VK_UP},              {SDLK_DOWN, VK_DOWN},
    {SDLK_PAGEUP, VK_PRIOR},      {SDLK_PAGEDOWN, VK_NEXT},      {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},           {SDLK_INSERT, VK_INSERT},      {SDLK_DELETE, VK_DELETE},
    {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},       {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},          {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},       {SDLK_CAPSLOCK, VK_CAPITAL},   {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},     {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE},   {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_MINUS, VK_OEM_MINUS},   {SDLK_EQUALS, VK_OEM_PLUS},    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_SLASH, VK_OEM_2},        {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_BACKQUOTE, VK_OEM_3},   {SDLK_LEFTBRACKET, VK_OEM_4},  {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_QUOTE, VK_OEM_7},       {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL}, {SDLK_PRINTSCREEN, VK_SNAPSHOT}, {SDLK_APPLICATION, VK_APPS},
};

// Letters, digits, F keys and keypad 1-9 map by offset: SDLK_c is SDLK_a + 2 and becomes 'A' + 2,
// that is 'C'; SDLK_F5 becomes VK_F1 + 4. Anything else is looked up in the table, and 0 means no
// virtual key, which PollEvents drops.
int VkFromKeycode(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD1 + (k - SDLK_KP_1);
  for (const KeyPair& p : kKeyTable)
    if (p.key == k) return p.vk;
  return 0;
}

// Mirror of VkFromKeycode over the same ranges and table; an unknown virtual key gives
// SDLK_UNKNOWN, which VkFromKeycode turns back into 0.
SDL_Keycode KeycodeFromVk(int vk) {
  if (vk >= 'A' && vk <= 'Z') return SDLK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return SDLK_0 + (vk - '0');
  if (vk >= VK_F1 && vk <= VK_F12) return SDLK_F1 + (vk - VK_F1);
  if (vk >= VK_NUMPAD1 && vk <= VK_NUMPAD9) return SDLK_KP_1 + (vk - VK_NUMPAD1);
  for (const KeyPair& p : kKeyTable)
    if (p.vk == vk) return p.key;
  return SDLK_UNKNOWN;
}

// Buttons come from the state passed in, but Shift and Ctrl come from SDL's current modifier state
// rather than from any event.
unsigned ButtonsFromState(Uint32 state) {
  unsigned mk = 0;
  if (state & SDL_BUTTON_LMASK) mk |= MK_LBUTTON;
  if (state & SDL_BUTTON_RMASK) mk |= MK_RBUTTON;
  if (state & SDL_BUTTON_MMASK) mk |= MK_MBUTTON;
  SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_SHIFT) mk |= MK_SHIFT;
  if (mod & KMOD_CTRL) mk |= MK_CONTROL;
  return mk;
}

}  // namespace

bool VideoAvailable() {
  if (g_videoState == 0) {
    // SDL_WasInit covers a video part already started elsewhere in the process, so it is not
    // initialised twice; SDL_InitSubSystem returns 0 on success.
    if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      g_videoState = 1;
    } else {
      std::fprintf(stderr, "video unavailable: %s\n", SDL_GetError());
      g_videoState = -1;
    }
  }
  return g_videoState > 0;
}

bool IsDummyDriver() {
  if (!VideoAvailable()) return true;
  const char* d = SDL_GetCurrentVideoDriver();
  // A missing driver name counts as dummy, as do the "dummy" and "offscreen" drivers.
  return !d || std::strcmp(d, "dummy") == 0 || std::strcmp(d, "offscreen") == 0;
}

bool HasDisplay(std::string* why) {
  if (!VideoAvailable()) {
    if (why) *why = SDL_GetError();
    return false;
  }
  if (!IsDummyDriver()) return true;
  // SDL falls back to a driver that draws nowhere when no display opens; only a run that
  // asked for it by name means it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // Matched as a substring, so a hint that names the current driver anywhere in it counts as
  // asking for it.
  if (driver && asked && std::strstr(asked, driver)) return true;
  if (why) {
    const char* display = std::getenv("DISPLAY");
    *why = display && *display ? std::string("the X display \"") + display + "\" could not be opened"
                               : "DISPLAY is not set";
  }
  return false;
}

// Reads display 0 only; without video or when the query fails it reports 1024 x 768, so callers
// always get a usable size.
void DesktopSize(int* width, int* height) {
  SDL_DisplayMode mode;
  if (VideoAvailable() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    *width = mode.w;
    *height = mode.h;
  } else {
    *width = 1024;
    *height = 768;
  }
}

SDL_Window* CreateSdlWindow(const std::string& titleUtf8, int x, int y, bool defaultPos,
                            int width, int height, bool resizable, uint32_t* id) {
  if (!VideoAvailable()) return nullptr;
  // Windows start hidden; the caller shows them with Show once placed and sized.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (resizable) flags |= SDL_WINDOW_RESIZABLE;
  // Each side is clamped to at least 1 pixel, as SetSize does.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  SDL_Window* w = SDL_CreateWindow(titleUtf8.c_str(), defaultPos ? SDL_WINDOWPOS_UNDEFINED : x,
                                   defaultPos ? SDL_WINDOWPOS_UNDEFINED : y, width, height, flags);
  if (!w) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return nullptr;
  }
  // This id is what PollEvents reports as Event::windowId, so callers keep it to route events to
  // the window.
  if (id) *id = SDL_GetWindowID(w);
  return w;
}

void DestroySdlWindow(SDL_Window* w) {
  if (w) SDL_DestroyWindow(w);
}
void SetTitle(SDL_Window* w, const std::string& titleUtf8) { SDL_SetWindowTitle(w, titleUtf8.c_str()); }
void SetPosition(SDL_Window* w, int x, int y) { SDL_SetWindowPosition(w, x, y); }
void SetSize(SDL_Window* w, int width, int height) {
  SDL_SetWindowSize(w, width < 1 ? 1 : width, height < 1 ? 1 : height);
}
void Show(SDL_Window* w, bool show) {
  if (show)
    SDL_ShowWindow(w);
  else
    SDL_HideWindow(w);
}
void Minimize(SDL_Window* w) { SDL_MinimizeWindow(w); }
void Restore(SDL_Window* w) { SDL_RestoreWindow(w); }
void Raise(SDL_Window* w) { SDL_RaiseWindow(w); }
void ShowSystemCursor(bool show) {
  if (VideoAvailable()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool SystemCursorShown() { return VideoAvailable() && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void SetProgramIcon(SDL_Window* w) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  // A failed allocation leaves the window's icon as it was.
  if (!icon) return;
  // A green disc with a white bar: the game's colours, readable at taskbar size.
  auto* px = static_cast<Uint32*>(icon->pixels);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Doubled, centred coordinates make the test exact on the 32 x 32 grid: x = 0 gives dx = -31
      // and x = 31 gives 31, so the disc's radius of 30 here is 15 pixels around the centre at
      // 15.5.
      const int dx = 2 * x - 31, dy = 2 * y - 31;
      Uint32 c = 0;
      if (dx * dx + dy * dy <= 30 * 30) c = 0xFF2E8B57;
      // The bar (rows 14-17, columns 7-24) is painted only where the disc is; pixels outside the
      // disc stay 0, fully transparent in ARGB.
      if (c && y >= 14 && y <= 17 && x >= 7 && x <= 24) c = 0xFFFFFFFF;
      // pitch counts bytes, so it is divided by 4 to step rows of 32-bit pixels.
      px[y * (icon->pitch / 4) + x] = c;
    }
  SDL_SetWindowIcon(w, icon);
  SDL_FreeSurface(icon);
}

void DrawListBox(SDL_Window* w, int menuHeight, const std::vector<std::string>& lines, int selected) {
  SDL_Surface* s = SDL_GetWindowSurface(w);
  // Nothing is drawn when the window has no surface or the menu band leaves no room for the list.
  if (!s || s->w <= 0 || s->h <= menuHeight) return;
  const Uint32 menu = SDL_MapRGB(s->format, 212, 208, 200);
  if (menuHeight > 0) {
    SDL_Rect bar{0, 0, s->w, menuHeight};
    SDL_FillRect(s, &bar, menu);
  }
  // The list drawn as the system's list box draws it: white, a line of text every 16 pixels
  // in the layer's Gothic face, the selected line white on dark blue, scrolled to show it.
  constexpr int kPitch = 16;
  const int width = s->w, height = s->h - menuHeight;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  // A negative height makes the section top-down, so row 0 of bits is the top line, matching the
  // surface it is blitted into.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = dc ? CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (dc && bmp && bits) {
    // Created on the first call and kept for the rest of the process; every later list box reuses
    // it.
    static HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                                    SJ("ＭＳ ゴシック"));
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HGDIOBJ oldFont = SelectObject(dc, font);
    uint32_t* px = (uint32_t*)bits;
    // The whole list is painted white first; TRANSPARENT then keeps text from filling its own
    // background, so the selection band shows through.
    std::fill(px, px + (size_t)width * height, 0xFFFFFFu);
    SetBkMode(dc, TRANSPARENT);
    const int visible = height / kPitch;
    const int count = (int)lines.size();
    int first = 0;
    if (selected >= visible && visible > 0) first = selected - visible + 1;
    // Up to visible + 1 lines are drawn, the last one cut off at the bottom when the height is not
    // a multiple of 16.
    for (int i = first; i < count && i - first <= visible; ++i) {
      const int top = (i - first) * kPitch;
      if (i == selected)
        for (int y = top; y < std::min(height, top + kPitch); ++y) std::fill(px + (size_t)y * width, px + (size_t)(y + 1) * width, 0x000080u);
      SetTextColor(dc, i == selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
      const std::string& t = lines[(size_t)i];
      TextOutA(dc, 2, top + 2, t.c_str(), (int)t.size());
    }
    // The DIB's rows are width * 4 bytes with no padding, so the bits can be wrapped as an RGB888
    // surface and blitted below the menu band.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(bits, width, height, 32, width * 4, SDL_PIXELFORMAT_RGB888);
    if (from) {
      SDL_Rect to{0, menuHeight, width, height};
      SDL_BlitSurface(from, nullptr, s, &to);
      SDL_FreeSurface(from);
    }
    // The previous objects go back into the DC before it is deleted and the bitmap freed.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
  }
  if (dc) DeleteDC(dc);
  if (bmp) DeleteObject(bmp);
  // Presented even when the list could not be drawn, so the menu band still shows.
  SDL_UpdateWindowSurface(w);
}

bool ReadWindowSurface(SDL_Window* w, int* width, int* height, std::vector<uint32_t>* pixels) {
  SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
  if (!s) return false;
  // Converting to RGB888 yields the same pixel layout whatever the surface's own format; the
  // unused top byte is masked off below.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
  if (!rgb) return false;
  *width = rgb->w;
  *height = rgb->h;
  pixels->assign((size_t)rgb->w * rgb->h, 0);
  for (int y = 0; y < rgb->h; ++y) {
    // Rows are stepped by pitch, which can be larger than width * 4.
    const uint32_t* row = (const uint32_t*)((const uint8_t*)rgb->pixels + (ptrdiff_t)y * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x) (*pixels)[(size_t)y * rgb->w + x] = row[x] & 0xFFFFFF;
  }
  SDL_FreeSurface(rgb);
  return true;
}

void DrawBlankWindow(SDL_Window* w, int menuHeight) {
  SDL_Surface* s = SDL_GetWindowSurface(w);
  if (!s) return;
  // Black client area first, then the band and a one-pixel grey line along its bottom edge.
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  if (menuHeight > 0) {
    SDL_Rect bar{0, 0, s->w, menuHeight};
    SDL_FillRect(s, &bar, SDL_MapRGB(s->format, 212, 208, 200));
    SDL_Rect line{0, menuHeight - 1, s->w, 1};
    SDL_FillRect(s, &line, SDL_MapRGB(s->format, 128, 128, 128));
  }
  SDL_UpdateWindowSurface(w);
}

bool GetWindowInfo(SDL_Window* w, int* width, int* height, std::string* titleUtf8) {
  if (!w) return false;
  SDL_GetWindowSize(w, width, height);
  if (titleUtf8) *titleUtf8 = SDL_GetWindowTitle(w);
  return true;
}

bool GetPosition(SDL_Window* w, int* x, int* y) {
  if (!w) return false;
  SDL_GetWindowPosition(w, x, y);
  return true;
}

void PollEvents(const std::function<void(const Event&)>& sink) {
  if (!VideoAvailable()) return;
  SDL_Event e;
  // Each event either is filled out and reaches sink or meets a continue, which inside these
  // switches moves on to the next queued event.
  while (SDL_PollEvent(&e)) {
    Event out{};
    switch (e.type) {
      case SDL_WINDOWEVENT:
        out.windowId = e.window.windowID;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: out.kind = Event::kClose; break;
          case SDL_WINDOWEVENT_MINIMIZED: out.kind = Event::kMinimized; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED: out.kind = Event::kRestored; break;
          case SDL_WINDOWEVENT_EXPOSED: out.kind = Event::kExposed; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = Event::kFocusGained; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = Event::kFocusLost; break;
          // Other window events, such as moves and resizes, are not passed on.
          default: continue;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.kind = e.type == SDL_KEYDOWN ? Event::kKeyDown : Event::kKeyUp;
        out.windowId = e.key.windowID;
        out.vk = VkFromKeycode(e.key.keysym.sym);
        out.scancode = e.key.keysym.scancode;
        out.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        out.repeat = e.key.repeat != 0;
        // Keys with no virtual-key code are dropped.
        if (out.vk == 0) continue;
        break;
      case SDL_MOUSEMOTION:
        out.kind = Event::kMouseMove;
        out.windowId = e.motion.windowID;
        out.x = e.motion.x;
        out.y = e.motion.y;
        out.buttons = ButtonsFromState(e.motion.state);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Event::kMouseDown : Event::kMouseUp;
        out.windowId = e.button.windowID;
        out.x = e.button.x;
        out.y = e.button.y;
        // Only left, middle and right are numbered; any other button becomes 0 and is dropped.
        out.button = e.button.button == SDL_BUTTON_LEFT    ? 1
                     : e.button.button == SDL_BUTTON_MIDDLE ? 2
                     : e.button.button == SDL_BUTTON_RIGHT  ? 3
                                                            : 0;
        // The held-buttons mask reflects SDL's mouse state at this call rather than the event's.
        out.buttons = ButtonsFromState(SDL_GetMouseState(nullptr, nullptr));
        if (out.button == 0) continue;
        break;
      case SDL_MOUSEWHEEL: {
        out.kind = Event::kWheel;
        out.windowId = e.wheel.windowID;
        out.x = e.wheel.mouseX;
        out.y = e.wheel.mouseY;
        // The renderer maps motion and buttons into a scaled picture's pixels, but not the
        // wheel's pointer.
        if (SDL_Window* win = SDL_GetWindowFromID(e.wheel.windowID)) {
          SDL_Renderer* r = SDL_GetRenderer(win);
          int lw = 0, lh = 0;
          if (r) SDL_RenderGetLogicalSize(r, &lw, &lh);
          // A logical size exists only when the renderer scales a fixed-size picture; then the
          // window point is mapped into it and floored to whole pixels.
          if (lw > 0 && lh > 0) {
            float lx = 0, ly = 0;
            SDL_RenderWindowToLogical(r, e.wheel.mouseX, e.wheel.mouseY, &lx, &ly);
            out.x = (int)std::floor(lx);
            out.y = (int)std::floor(ly);
          }
        }
        // Touchpads scroll in fractions of a notch; the system reports those as smaller deltas.
        const double notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : e.wheel.y;
        // One notch is 120: a full notch gives 120, a half-notch touchpad scroll of 0.5 gives 60,
        // and a device reporting the flipped direction is negated.
        out.wheel = (int)std::lround(notches * 120.0);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) out.wheel = -out.wheel;
        out.buttons = ButtonsFromState(SDL_GetMouseState(nullptr, nullptr));
        // A movement that rounds to 0, such as preciseY 0.004 (0.48 rounds to 0), is dropped.
        if (out.wheel == 0) continue;
        break;
      }
      default:
        continue;
    }
    sink(out);
  }
}

// Inverse of the window part of PollEvents; kinds that are not window events push nothing.
void PushWindowEvent(uint32_t id, int kind) {
  if (!VideoAvailable()) return;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = id;
  switch (kind) {
    case Event::kClose: e.window.event = SDL_WINDOWEVENT_CLOSE; break;
    case Event::kMinimized: e.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
    case Event::kRestored: e.window.event = SDL_WINDOWEVENT_RESTORED; break;
    case Event::kExposed: e.window.event = SDL_WINDOWEVENT_EXPOSED; break;
    case Event::kFocusGained: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case Event::kFocusLost: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    default: return;
  }
  SDL_PushEvent(&e);
}

void PushKeyEvent(uint32_t id, int vk, bool down, bool alt) {
  if (!VideoAvailable()) return;
  const SDL_Keycode sdlKeycode = KeycodeFromVk(vk);
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = id;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sdlKeycode;
  // The scancode is looked up from the keycode so the event carries both fields; an unmapped vk
  // becomes SDLK_UNKNOWN, which PollEvents drops as vk 0.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKeycode);
  e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
  SDL_PushEvent(&e);
}

int ShowMessageBox(const std::string& captionUtf8, const std::string& textUtf8, UINT type) {
  // Returns -1 without video or under a driver that shows nothing, so callers can answer another
  // way.
  if (!VideoAvailable() || IsDummyDriver()) return -1;
  struct Btn {
    int id;
    const char* text;
  };
  std::vector<Btn> buttons;
  // The low four bits of type choose the button set; any other value gets a lone OK.
  switch (type & 0xF) {
    case MB_OKCANCEL: buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}; break;
    case MB_YESNOCANCEL: buttons = {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}; break;
    case MB_YESNO: buttons = {{IDYES, "Yes"}, {IDNO, "No"}}; break;
    case MB_RETRYCANCEL: buttons = {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}; break;
    default: buttons = {{IDOK, "OK"}}; break;
  }
  std::vector<SDL_MessageBoxButtonData> data;
  // MB_DEFBUTTON2 makes the second button answer Enter: MB_YESNO | MB_DEFBUTTON2 gives def = 1,
  // No. Other default-button flags give the first button.
  const size_t def = (type & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    Uint32 f = 0;
    if (i == def) f |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // Esc answers Cancel or No when the box has one, or the only button of a one-button box.
    if (buttons[i].id == IDCANCEL || buttons[i].id == IDNO || buttons.size() == 1)
      f |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back({f, buttons[i].id, buttons[i].text});
  }
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  // Error and warning icons choose SDL's box kind; any other icon, or none, shows as information.
  switch (type & 0xF0) {
    case MB_ICONERROR: flags = SDL_MESSAGEBOX_ERROR; break;
    case MB_ICONWARNING: flags = SDL_MESSAGEBOX_WARNING; break;
    default: break;
  }
  SDL_MessageBoxData box{flags, nullptr, captionUtf8.c_str(), textUtf8.c_str(), (int)data.size(),
                         data.data(), nullptr};
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) return -1;
  // A box closed without a button leaves chosen below 0, answered with the last button's id:
  // Cancel, No, Ignore or OK.
  return chosen < 0 ? buttons.back().id : chosen;
}

}  // namespace sdl_video
