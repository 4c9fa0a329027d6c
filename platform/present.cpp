#include "platform/present.h"

#include "platform/colorfield.h"
#include "platform/ddraw.h"
#include "platform/gdi.h"
#include "platform/sdl_video.h"
#include "platform/testing_present.h"
#include "platform/ui_overlay.h"
#include "platform/winuser.h"

#include <SDL.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

constexpr int kW = testing_hooks::kPresentWidth;
constexpr int kH = testing_hooks::kPresentHeight;
constexpr uint32_t kMenuColour = 0xD4D0C8;

struct Presenter {
  uint32_t windowId = 0;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool ownsRenderer = false;  // else it belongs to SDL's window surface
  SDL_Texture* texture = nullptr;
  Uint32 textureFormat = 0;
  int textureW = 0, textureH = 0;
  int fullScreen = -1;  // unknown until the first present
  bool coversDesktop = false;
  int shownTop = 0;  // where the last picture was put, for drawing it again
  int shownW = 0, shownH = 0;
  int shownBand = 0;  // the menu bar's height on the picture (full screen)
};

struct State {
  std::mutex m;
  std::vector<uint32_t> frame;
  std::vector<uint32_t> shown;
  bool keepFrame = false;
  bool readBack = false;
  testing_hooks::PresentInfo info{};
};

State& S() {
  static State* s = new State;  // outlives every static that may present at exit
  return *s;
}

// Only the main thread touches these.
std::map<HWND, Presenter>& Presenters() {
  static auto* p = new std::map<HWND, Presenter>;
  return *p;
}

// The primary's top-left part as 0x00RRGGBB into a kW x kH frame.
void ConvertToFrame(const DDSURFACEDESC& d, int w, int h, std::vector<uint32_t>& out) {
  out.assign((size_t)kW * kH, 0);
  const BYTE* base = static_cast<const BYTE*>(d.lpSurface);
  const int bpp = (int)d.ddpfPixelFormat.dwRGBBitCount;
  if (bpp == 8) {
    PALETTEENTRY pal[256] = {};
    GetSystemPaletteEntries(nullptr, 0, 256, pal);
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i)
      lut[i] = ((uint32_t)pal[i].peRed << 16) | ((uint32_t)pal[i].peGreen << 8) | pal[i].peBlue;
    for (int y = 0; y < h; ++y) {
      const BYTE* row = base + (ptrdiff_t)y * d.lPitch;
      uint32_t* o = &out[(size_t)y * kW];
      for (int x = 0; x < w; ++x) o[x] = lut[row[x]];
    }
    return;
  }
  const int bytes = bpp / 8;
  if (bytes < 2 || bytes > 4) return;
  const ColorField r = ColorFieldOf(d.ddpfPixelFormat.dwRBitMask), g = ColorFieldOf(d.ddpfPixelFormat.dwGBitMask),
              b = ColorFieldOf(d.ddpfPixelFormat.dwBBitMask);
  if (bytes == 2) {
    // Every 16-bit value looked up once per format.
    thread_local std::vector<uint32_t> lut;
    thread_local DWORD lutMasks[3] = {0, 0, 0};
    const DWORD masks[3] = {d.ddpfPixelFormat.dwRBitMask, d.ddpfPixelFormat.dwGBitMask, d.ddpfPixelFormat.dwBBitMask};
    if (lut.empty() || std::memcmp(masks, lutMasks, sizeof(masks)) != 0) {
      lut.resize(65536);
      for (uint32_t v = 0; v < 65536; ++v) lut[v] = (TakeChannel(v, r) << 16) | (TakeChannel(v, g) << 8) | TakeChannel(v, b);
      std::memcpy(lutMasks, masks, sizeof(masks));
    }
    for (int y = 0; y < h; ++y) {
      const BYTE* p = base + (ptrdiff_t)y * d.lPitch;
      uint32_t* o = &out[(size_t)y * kW];
      for (int x = 0; x < w; ++x, p += 2) o[x] = lut[p[0] | ((uint32_t)p[1] << 8)];
    }
    return;
  }
  if (r.bits == 8 && g.bits == 8 && b.bits == 8) {
    for (int y = 0; y < h; ++y) {
      const BYTE* p = base + (ptrdiff_t)y * d.lPitch;
      uint32_t* o = &out[(size_t)y * kW];
      for (int x = 0; x < w; ++x, p += bytes) {
        uint32_t v = p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
        o[x] = (((v >> r.shift) & 0xFF) << 16) | (((v >> g.shift) & 0xFF) << 8) | ((v >> b.shift) & 0xFF);
      }
    }
    return;
  }
  for (int y = 0; y < h; ++y) {
    const BYTE* p = base + (ptrdiff_t)y * d.lPitch;
    uint32_t* o = &out[(size_t)y * kW];
    for (int x = 0; x < w; ++x, p += bytes) {
      uint32_t v = p[0] | ((uint32_t)p[1] << 8);
      if (bytes > 2) v |= (uint32_t)p[2] << 16;
      if (bytes > 3) v |= (uint32_t)p[3] << 24;
      o[x] = (TakeChannel(v, r) << 16) | (TakeChannel(v, g) << 8) | TakeChannel(v, b);
    }
  }
}

// 16- and 24-bit screens are widened to XRGB8888 on the way into the texture: renderers
// take that format as it is, where a 16-bit texture would be converted again at every draw.
bool WidenedOnUpload(const DDPIXELFORMAT& pf) { return pf.dwRGBBitCount == 16 || pf.dwRGBBitCount == 24; }

Uint32 SdlFormatOf(const DDPIXELFORMAT& pf) {
  if (pf.dwRGBBitCount == 8) return SDL_PIXELFORMAT_RGB888;  // expanded through the palette
  if (WidenedOnUpload(pf)) return SDL_PIXELFORMAT_RGB888;
  return SDL_MasksToPixelFormatEnum((int)pf.dwRGBBitCount, pf.dwRBitMask, pf.dwGBitMask,
                                    pf.dwBBitMask, 0);
}

// A 4- to 8-bit channel widened by repeating its top bits, as TakeChannel does.
inline uint32_t Widen(uint32_t v, const ColorField& f) {
  const uint32_t c = (v >> f.shift) & ((1u << f.bits) - 1);
  return (c << (8 - f.bits)) | (c >> (2 * f.bits - 8));
}

#ifdef __SSE2__
// Eight pixels' channel c, widened, in the low byte of each 16-bit lane.
inline __m128i Widen8(__m128i v, __m128i shift, __m128i mask, __m128i up, __m128i down) {
  const __m128i c = _mm_and_si128(_mm_srl_epi16(v, shift), mask);
  return _mm_or_si128(_mm_sll_epi16(c, up), _mm_srl_epi16(c, down));
}
#endif

// One row of 16-bit pixels to 0x00RRGGBB, eight at a time.
void WidenRow16(uint32_t* out, const BYTE* in, int n, ColorField r, ColorField g, ColorField b) {
  int x = 0;
#ifdef __SSE2__
  const ColorField f[3] = {r, g, b};
  __m128i shift[3], mask[3], up[3], down[3];
  for (int i = 0; i < 3; ++i) {
    shift[i] = _mm_cvtsi32_si128(f[i].shift);
    mask[i] = _mm_set1_epi16((short)((1 << f[i].bits) - 1));
    up[i] = _mm_cvtsi32_si128(8 - f[i].bits);
    down[i] = _mm_cvtsi32_si128(2 * f[i].bits - 8);
  }
  for (; x + 8 <= n; x += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 2));
    const __m128i red = Widen8(v, shift[0], mask[0], up[0], down[0]);
    const __m128i green = Widen8(v, shift[1], mask[1], up[1], down[1]);
    const __m128i blue = Widen8(v, shift[2], mask[2], up[2], down[2]);
    const __m128i gb = _mm_or_si128(_mm_slli_epi16(green, 8), blue);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi16(gb, red));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi16(gb, red));
  }
#endif
  for (; x < n; ++x) {
    const uint32_t v = in[x * 2] | ((uint32_t)in[x * 2 + 1] << 8);
    out[x] = (Widen(v, r) << 16) | (Widen(v, g) << 8) | Widen(v, b);
  }
}

// The primary's w x h pixels, widened, into the texture's memory.
void WidenInto(const DDSURFACEDESC& d, int w, int h, BYTE* to, int toPitch) {
  const DDPIXELFORMAT& pf = d.ddpfPixelFormat;
  const ColorField r = ColorFieldOf(pf.dwRBitMask), g = ColorFieldOf(pf.dwGBitMask), b = ColorFieldOf(pf.dwBBitMask);
  const BYTE* base = static_cast<const BYTE*>(d.lpSurface);
  const bool plain16 = pf.dwRGBBitCount == 16 && r.bits >= 4 && r.bits <= 8 && g.bits >= 4 && g.bits <= 8 &&
                       b.bits >= 4 && b.bits <= 8;
  for (int y = 0; y < h; ++y) {
    const BYTE* p = base + (ptrdiff_t)y * d.lPitch;
    uint32_t* o = reinterpret_cast<uint32_t*>(to + (ptrdiff_t)y * toPitch);
    if (plain16) {
      WidenRow16(o, p, w, r, g, b);
      continue;
    }
    const int bytes = (int)pf.dwRGBBitCount / 8;
    if (bytes == 3 && r.bits == 8 && g.bits == 8 && b.bits == 8) {
      for (int x = 0; x < w; ++x, p += 3) {
        const uint32_t v = p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
        o[x] = (((v >> r.shift) & 0xFF) << 16) | (((v >> g.shift) & 0xFF) << 8) | ((v >> b.shift) & 0xFF);
      }
      continue;
    }
    for (int x = 0; x < w; ++x, p += bytes) {
      uint32_t v = p[0] | ((uint32_t)p[1] << 8);
      if (bytes > 2) v |= (uint32_t)p[2] << 16;
      o[x] = (TakeChannel(v, r) << 16) | (TakeChannel(v, g) << 8) | TakeChannel(v, b);
    }
  }
}

void DropPresenter(Presenter& p, bool windowAlive) {
  // A renderer whose window SDL has already destroyed went with it.
  if (windowAlive) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.renderer && p.ownsRenderer) SDL_DestroyRenderer(p.renderer);
  }
  p = Presenter{};
}

bool WindowAlive(const Presenter& p) {
  return p.windowId && SDL_GetWindowFromID(p.windowId) == p.window;
}

// Draws one picture into the window's SDL window; false when nothing could be shown.
bool ShowInSdl(HWND hWnd, const DDSURFACEDESC& d, int w, int h, const uint32_t* frame,
               bool fullScreen, int menuBand, int* winW, int* winH, Uint32* shownFormat) {
  if (!IsLayerMainThread() || !sdl_video::VideoAvailable()) return false;
  SDL_Window* win = GetSdlWindow(hWnd);
  if (!win) return false;
  Presenter& p = Presenters()[hWnd];
  const uint32_t id = SDL_GetWindowID(win);
  if (p.window && (p.window != win || p.windowId != id)) DropPresenter(p, WindowAlive(p));
  if (!p.renderer) {
    p.window = win;
    p.windowId = id;
    p.renderer = SDL_CreateRenderer(win, -1, 0);
    if (!p.renderer) p.renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    p.ownsRenderer = p.renderer != nullptr;
    // A window the layer painted through its window surface already has SDL's renderer of
    // that surface; the layer paints no more once the screen has the window, so it serves.
    if (!p.renderer) p.renderer = SDL_GetRenderer(win);
    if (!p.renderer) {
      p = Presenter{};
      return false;
    }
  }
  if (p.fullScreen != (int)fullScreen) {
    SDL_SetWindowFullscreen(win, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen && p.coversDesktop) SDL_SetWindowBordered(win, SDL_TRUE);
    p.coversDesktop = false;
    // Full screen: the 640 x 480 picture scaled and centred on the whole desktop (the
    // renderer also maps mouse positions back to the picture's pixels).
    if (fullScreen)
      SDL_RenderSetLogicalSize(p.renderer, kW, kH);
    else
      SDL_RenderSetLogicalSize(p.renderer, 0, 0);
    p.fullScreen = fullScreen;
  }
  // A window manager that knows no full-screen state leaves the window as it was: it is
  // then made a borderless window over the whole desktop.
  if (fullScreen) {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    sdl_video::DesktopSize(&dw, &dh);
    SDL_GetWindowSize(win, &ww, &wh);
    if (ww != dw || wh != dh) {
      // The window layer may size the window to its record again; this follows each time.
      SDL_SetWindowFullscreen(win, 0);
      SDL_SetWindowBordered(win, SDL_FALSE);
      SDL_SetWindowPosition(win, 0, 0);
      SDL_SetWindowSize(win, dw, dh);
    }
    p.coversDesktop = true;
  }
  const Uint32 format = SdlFormatOf(d.ddpfPixelFormat);
  if (format == SDL_PIXELFORMAT_UNKNOWN) return false;
  if (!p.texture || p.textureFormat != format || p.textureW != w || p.textureH != h) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = SDL_CreateTexture(p.renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    p.textureFormat = format;
    p.textureW = w;
    p.textureH = h;
    if (!p.texture) return false;
  }
  if (d.ddpfPixelFormat.dwRGBBitCount == 8) {
    SDL_UpdateTexture(p.texture, nullptr, frame, kW * 4);
  } else if (WidenedOnUpload(d.ddpfPixelFormat)) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(p.texture, nullptr, &pixels, &pitch) != 0) return false;
    WidenInto(d, w, h, static_cast<BYTE*>(pixels), pitch);
    SDL_UnlockTexture(p.texture);
  } else {
    SDL_UpdateTexture(p.texture, nullptr, d.lpSurface, d.lPitch);
  }

  // In a window the menu bar lies above the client area, inside the SDL window.
  int top = 0;
  if (!fullScreen) {
    POINT origin{0, 0};
    RECT outer{};
    if (ClientToScreen(hWnd, &origin) && GetWindowRect(hWnd, &outer)) top = std::max<int>(0, origin.y - outer.top);
  }
  const SDL_Colour menu{(Uint8)(kMenuColour >> 16), (Uint8)(kMenuColour >> 8), (Uint8)kMenuColour, 255};
  SDL_Rect dst{0, top, w, h};
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(p.renderer, &ow, &oh);
  if (fullScreen) {
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
  } else {
    // Only what the picture leaves uncovered: clearing the whole window first would write
    // every pixel twice.
    SDL_SetRenderDrawColor(p.renderer, menu.r, menu.g, menu.b, 255);
    const SDL_Rect around[3] = {{0, 0, ow, top}, {w, top, std::max(0, ow - w), h}, {0, top + h, ow, std::max(0, oh - top - h)}};
    for (const SDL_Rect& r : around)
      if (r.w > 0 && r.h > 0) SDL_RenderFillRect(p.renderer, &r);
  }
  SDL_RenderCopy(p.renderer, p.texture, nullptr, &dst);
  if (fullScreen && menuBand > 0) {
    SDL_SetRenderDrawColor(p.renderer, menu.r, menu.g, menu.b, 255);
    SDL_Rect band{0, 0, kW, std::min(menuBand, kH)};
    SDL_RenderFillRect(p.renderer, &band);
  }
  bool readBack;
  {
    std::lock_guard<std::mutex> lock(S().m);
    readBack = S().readBack;
  }
  std::vector<uint32_t> shown;
  if (readBack && !fullScreen && ow >= w && oh >= top + h) {
    std::vector<uint32_t> rows((size_t)w * h);
    if (SDL_RenderReadPixels(p.renderer, &dst, SDL_PIXELFORMAT_RGB888, rows.data(), w * 4) == 0) {
      shown.assign((size_t)kW * kH, 0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) shown[(size_t)y * kW + x] = rows[(size_t)y * w + x] & 0xFFFFFF;
    }
  }
  {
    std::lock_guard<std::mutex> lock(S().m);
    S().shown.swap(shown);
  }
  p.shownTop = top;
  p.shownW = w;
  p.shownH = h;
  p.shownBand = fullScreen ? std::min(menuBand, kH) : 0;
  ui_overlay::Paint(hWnd, p.renderer, fullScreen ? p.shownBand : top);
  SDL_RenderPresent(p.renderer);
  SDL_GetWindowSize(win, winW, winH);
  *shownFormat = format;
  return true;
}

// The layer paints windows through their window surface until the screen takes them; that
// surface must not be one of SDL's renderers, or the screen could not make its own.
const bool g_plainWindowSurfaces = SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

}  // namespace

void PresentPrimarySurface(HWND hWnd, IDirectDrawSurface* primary, bool fullScreen, int menuBand) {
  if (!primary) return;
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof(d));
  d.dwSize = sizeof(d);
  if (FAILED(primary->Lock(nullptr, &d, DDLOCK_WAIT, nullptr))) return;
  const int w = std::min<int>((int)d.dwWidth, kW), h = std::min<int>((int)d.dwHeight, kH);
  bool keep;
  {
    std::lock_guard<std::mutex> lock(S().m);
    keep = S().keepFrame;
  }
  // The frame in 0x00RRGGBB is only made for a test that reads it, and for an 8-bit screen,
  // whose palette indices are widened before the upload.
  std::vector<uint32_t> frame;
  static std::vector<uint32_t>* widened = new std::vector<uint32_t>;  // reused from present to present
  const bool palette = d.ddpfPixelFormat.dwRGBBitCount == 8;
  if (keep) ConvertToFrame(d, w, h, frame);
  else if (palette) ConvertToFrame(d, w, h, *widened);
  int winW = 0, winH = 0;
  Uint32 shownFormat = 0;
  const bool shown = w > 0 && h > 0 &&
                     ShowInSdl(hWnd, d, w, h, keep ? frame.data() : widened->data(), fullScreen, menuBand, &winW,
                               &winH, &shownFormat);
  primary->Unlock(nullptr);
  if (keep && fullScreen && menuBand > 0)
    std::fill(frame.begin(), frame.begin() + (size_t)std::min(menuBand, kH) * kW, kMenuColour);

  std::lock_guard<std::mutex> lock(S().m);
  if (keep) S().frame.swap(frame);
  ++S().info.frames;
  if (shown) ++S().info.shownFrames;
  S().info.fullScreen = fullScreen;
  S().info.windowWidth = winW;
  S().info.windowHeight = winH;
  S().info.sdlFormat = shownFormat;
}

void ApplyScreenMode(HWND hWnd, bool fullScreen, int width, int height) {
  SetScreenMetrics(fullScreen ? width : 0, fullScreen ? height : 0);
  // Exclusive full screen puts the window over the whole screen, as the system does.
  if (fullScreen && hWnd) SetWindowPos(hWnd, HWND_TOP, 0, 0, width, height, SWP_NOZORDER);
}

bool RepresentWindow(HWND hWnd) {
  if (!IsLayerMainThread()) return false;
  auto it = Presenters().find(hWnd);
  if (it == Presenters().end()) return false;
  Presenter& p = it->second;
  if (!p.renderer || !p.texture || !WindowAlive(p)) return false;
  if (p.fullScreen == 1)
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
  else
    SDL_SetRenderDrawColor(p.renderer, (Uint8)(kMenuColour >> 16), (Uint8)(kMenuColour >> 8), (Uint8)kMenuColour, 255);
  SDL_RenderClear(p.renderer);
  SDL_Rect dst{0, p.shownTop, p.shownW, p.shownH};
  SDL_RenderCopy(p.renderer, p.texture, nullptr, &dst);
  if (p.shownBand > 0) {
    SDL_SetRenderDrawColor(p.renderer, (Uint8)(kMenuColour >> 16), (Uint8)(kMenuColour >> 8), (Uint8)kMenuColour, 255);
    SDL_Rect band{0, 0, kW, p.shownBand};
    SDL_RenderFillRect(p.renderer, &band);
  }
  ui_overlay::Paint(hWnd, p.renderer, p.fullScreen == 1 ? p.shownBand : p.shownTop);
  SDL_RenderPresent(p.renderer);
  return true;
}

void ReleasePresenter(HWND hWnd) {
  if (!IsLayerMainThread()) return;
  auto& all = Presenters();
  auto it = all.find(hWnd);
  if (it == all.end()) return;
  DropPresenter(it->second, WindowAlive(it->second));
  all.erase(it);
}

namespace testing_hooks {

bool GetPresentedFrame(std::vector<uint32_t>* pixels) {
  std::lock_guard<std::mutex> lock(S().m);
  if (S().frame.empty()) return false;
  if (pixels) *pixels = S().frame;
  return true;
}

PresentInfo GetPresentInfo() {
  std::lock_guard<std::mutex> lock(S().m);
  return S().info;
}

void ResetPresented() {
  std::lock_guard<std::mutex> lock(S().m);
  S().frame.clear();
  S().shown.clear();
  S().info = PresentInfo{};
}

void SetKeepPresentedFrame(bool on) {
  std::lock_guard<std::mutex> lock(S().m);
  S().keepFrame = on;
  if (!on) S().frame.clear();
}

void SetReadBackShown(bool on) {
  std::lock_guard<std::mutex> lock(S().m);
  S().readBack = on;
}

bool GetShownPicture(std::vector<uint32_t>* pixels) {
  std::lock_guard<std::mutex> lock(S().m);
  if (S().shown.empty()) return false;
  if (pixels) *pixels = S().shown;
  return true;
}

}  // namespace testing_hooks
