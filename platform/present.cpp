#include "platform/present.h"

#include "platform/colorfield.h"
#include "platform/ddraw.h"
#include "platform/gdi.h"
#include "platform/sdl_video.h"
#include "platform/testing_present.h"
#include "platform/ui_overlay.h"
#include "platform/window_manager.h"
#include "platform/winuser.h"

#include <SDL.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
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
  // A software renderer draws into the window surface: the picture is then written there
  // directly, widened and scaled in one pass, instead of through a texture copied again.
  bool direct = false;
  IDirectDrawSurface* source = nullptr;  // the primary shown last (held), for drawing it again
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
// Eight pixels' channel, widened, in the low byte of each 16-bit lane: the channel is moved to
// the top of the lane (c << (16 - bits)) and multiplied by (1 + 2^bits) << (8 - bits), keeping
// the high half: c * (2^bits + 1) >> (2 * bits - 8), the channel with its top bits repeated.
inline __m128i Widen8(__m128i v, __m128i toTop, __m128i mask, __m128i factor) {
  return _mm_mulhi_epu16(_mm_and_si128(_mm_sll_epi16(v, toTop), mask), factor);
}
#endif

#if defined(__GNUC__) && defined(__x86_64__)
#define LUNO_WIDEN_AVX2 1
// The same sixteen at a time, for processors with AVX2 (picked at run time).
__attribute__((target("avx2"))) int WidenRow16Avx2(uint32_t* out, const BYTE* in, int n, const ColorField* f) {
  __m256i mask[3], factor[3];
  __m128i toTop[3];
  for (int i = 0; i < 3; ++i) {
    toTop[i] = _mm_cvtsi32_si128(16 - f[i].bits - f[i].shift);
    mask[i] = _mm256_set1_epi16((short)(((1u << f[i].bits) - 1) << (16 - f[i].bits)));
    factor[i] = _mm256_set1_epi16((short)(((1u << f[i].bits) + 1) << (8 - f[i].bits)));
  }
  int x = 0;
  for (; x + 16 <= n; x += 16) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x * 2));
    __m256i c[3];
    for (int i = 0; i < 3; ++i) c[i] = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_sll_epi16(v, toTop[i]), mask[i]), factor[i]);
    const __m256i gb = _mm256_or_si256(_mm256_slli_epi16(c[1], 8), c[2]);
    // The unpacks work within each half: pixels 0-3 and 8-11, then 4-7 and 12-15.
    const __m256i lo = _mm256_unpacklo_epi16(gb, c[0]), hi = _mm256_unpackhi_epi16(gb, c[0]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
  }
  return x;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// One row of 16-bit pixels to 0x00RRGGBB, eight at a time.
void WidenRow16(uint32_t* out, const BYTE* in, int n, ColorField r, ColorField g, ColorField b) {
  int x = 0;
#ifdef LUNO_WIDEN_AVX2
  if (HasAvx2()) {
    const ColorField f[3] = {r, g, b};
    x = WidenRow16Avx2(out, in, n, f);
  }
#endif
#ifdef __SSE2__
  const ColorField f[3] = {r, g, b};
  __m128i toTop[3], mask[3], factor[3];
  for (int i = 0; i < 3; ++i) {
    toTop[i] = _mm_cvtsi32_si128(16 - f[i].bits - f[i].shift);
    mask[i] = _mm_set1_epi16((short)(((1u << f[i].bits) - 1) << (16 - f[i].bits)));
    factor[i] = _mm_set1_epi16((short)(((1u << f[i].bits) + 1) << (8 - f[i].bits)));
  }
  for (; x + 8 <= n; x += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 2));
    const __m128i red = Widen8(v, toTop[0], mask[0], factor[0]);
    const __m128i green = Widen8(v, toTop[1], mask[1], factor[1]);
    const __m128i blue = Widen8(v, toTop[2], mask[2], factor[2]);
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
  if (p.source) p.source->Release();
  p = Presenter{};
}

// Row sy of the primary (w pixels) as 0x00RRGGBB; frame8 holds an 8-bit screen's rows widened.
void ConvertRow(const DDSURFACEDESC& d, const uint32_t* frame8, int sy, int w, uint32_t* out) {
  const DDPIXELFORMAT& pf = d.ddpfPixelFormat;
  if (pf.dwRGBBitCount == 8) {
    std::memcpy(out, frame8 + (size_t)sy * kW, (size_t)w * 4);
    return;
  }
  const BYTE* p = static_cast<const BYTE*>(d.lpSurface) + (ptrdiff_t)sy * d.lPitch;
  if (pf.dwRGBBitCount == 32 && pf.dwRBitMask == 0xFF0000 && pf.dwGBitMask == 0xFF00 && pf.dwBBitMask == 0xFF) {
    std::memcpy(out, p, (size_t)w * 4);
    return;
  }
  DDSURFACEDESC row = d;
  row.lpSurface = const_cast<BYTE*>(p);
  WidenInto(row, w, 1, reinterpret_cast<BYTE*>(out), w * 4);
}

// The picture straight into the window surface of a software renderer: at dst (window pixels),
// scaled by nearest pixel when dst is not w x h; in full screen the rest of the window black.
// False when the window surface is not one this can write (the texture path serves then).
bool DrawDirect(SDL_Window* win, const DDSURFACEDESC& d, int w, int h, const uint32_t* frame8, SDL_Rect dst,
                bool blackAround) {
  SDL_Surface* s = SDL_GetWindowSurface(win);
  if (!s || (s->format->format != SDL_PIXELFORMAT_RGB888 && s->format->format != SDL_PIXELFORMAT_ARGB8888)) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  BYTE* pixels = static_cast<BYTE*>(s->pixels);
  auto row = [&](int y) { return reinterpret_cast<uint32_t*>(pixels + (ptrdiff_t)y * s->pitch); };
  if (blackAround) {
    for (int y = 0; y < s->h; ++y) {
      uint32_t* o = row(y);
      if (y < dst.y || y >= dst.y + dst.h) {
        std::memset(o, 0, (size_t)s->w * 4);
        continue;
      }
      if (dst.x > 0) std::memset(o, 0, (size_t)std::min(dst.x, s->w) * 4);
      if (dst.x + dst.w < s->w) std::memset(o + std::max(0, dst.x + dst.w), 0, (size_t)(s->w - std::max(0, dst.x + dst.w)) * 4);
    }
  }
  // Destination pixels inside the window surface only.
  const int x0 = std::max(0, dst.x), x1 = std::min(s->w, dst.x + dst.w);
  const int y0 = std::max(0, dst.y), y1 = std::min(s->h, dst.y + dst.h);
  if (x0 < x1 && y0 < y1 && dst.w > 0 && dst.h > 0) {
    const bool scaled = dst.w != w || dst.h != h;
    if (!scaled) {
      for (int y = y0; y < y1; ++y) {
        uint32_t* o = row(y) + x0;
        if (x0 == dst.x && x1 - x0 == w) {
          ConvertRow(d, frame8, y - dst.y, w, o);
        } else {
          static thread_local std::vector<uint32_t> line;
          line.resize((size_t)w);
          ConvertRow(d, frame8, y - dst.y, w, line.data());
          std::memcpy(o, line.data() + (x0 - dst.x), (size_t)(x1 - x0) * 4);
        }
      }
    } else {
      static thread_local std::vector<uint32_t> line, columns;
      line.resize((size_t)w);
      columns.resize((size_t)(x1 - x0));
      for (int x = x0; x < x1; ++x) columns[(size_t)(x - x0)] = (uint32_t)((int64_t)(x - dst.x) * w / dst.w);
      int lastSy = -1;
      uint32_t* last = nullptr;
      for (int y = y0; y < y1; ++y) {
        const int sy = (int)((int64_t)(y - dst.y) * h / dst.h);
        uint32_t* o = row(y) + x0;
        if (sy == lastSy) {
          std::memcpy(o, last, (size_t)(x1 - x0) * 4);
          continue;
        }
        ConvertRow(d, frame8, sy, w, line.data());
        for (int x = 0; x < x1 - x0; ++x) o[x] = line[columns[(size_t)x]];
        lastSy = sy;
        last = o;
      }
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return true;
}

bool WindowAlive(const Presenter& p) {
  return p.windowId && SDL_GetWindowFromID(p.windowId) == p.window;
}

// Puts the picture and what lies around it into the renderer's target: the window's own
// pixels for a software renderer, else through the streaming texture. top: where the picture
// starts in a window; menuBand: the full-screen menu bar's rows.
bool DrawScreen(Presenter& p, SDL_Window* win, const DDSURFACEDESC& d, int w, int h, const uint32_t* frame,
                bool fullScreen, int top, int menuBand) {
  const SDL_Colour menu{(Uint8)(kMenuColour >> 16), (Uint8)(kMenuColour >> 8), (Uint8)kMenuColour, 255};
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(p.renderer, &ow, &oh);
  SDL_Rect dst{0, top, w, h};
  bool drawn = false;
  if (p.direct) {
    SDL_Rect out = dst;
    if (fullScreen) {
      // Where the renderer's logical 640 x 480 puts the picture, in the window's pixels.
      int ww = 0, wh = 0;
      SDL_GetWindowSize(win, &ww, &wh);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      SDL_RenderLogicalToWindow(p.renderer, 0, 0, &x0, &y0);
      SDL_RenderLogicalToWindow(p.renderer, (float)w, (float)h, &x1, &y1);
      const float sx = ww > 0 ? (float)ow / ww : 1.0f, sy = wh > 0 ? (float)oh / wh : 1.0f;
      out.x = (int)std::lround(x0 * sx);
      out.y = (int)std::lround(y0 * sy);
      out.w = (int)std::lround(x1 * sx) - out.x;
      out.h = (int)std::lround(y1 * sy) - out.y;
    }
    drawn = DrawDirect(win, d, w, h, frame, out, fullScreen);
  }
  if (!drawn) {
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
    p.direct = false;
  }
  if (fullScreen) {
    if (!drawn) {
      SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
      SDL_RenderClear(p.renderer);
    }
  } else {
    // Only what the picture leaves uncovered: clearing the whole window first would write
    // every pixel twice.
    SDL_SetRenderDrawColor(p.renderer, menu.r, menu.g, menu.b, 255);
    const SDL_Rect around[3] = {{0, 0, ow, top}, {w, top, std::max(0, ow - w), h}, {0, top + h, ow, std::max(0, oh - top - h)}};
    for (const SDL_Rect& r : around)
      if (r.w > 0 && r.h > 0) SDL_RenderFillRect(p.renderer, &r);
  }
  if (!drawn) SDL_RenderCopy(p.renderer, p.texture, nullptr, &dst);
  if (fullScreen && menuBand > 0) {
    SDL_SetRenderDrawColor(p.renderer, menu.r, menu.g, menu.b, 255);
    SDL_Rect band{0, 0, kW, std::min(menuBand, kH)};
    SDL_RenderFillRect(p.renderer, &band);
  }
  return true;
}

// What the window shows of the picture at dst, kept for the tests that read it back (only
// where it is shown 1:1).
void ReadBackShown(SDL_Renderer* r, const SDL_Rect& dst, bool fullScreen) {
  {
    std::lock_guard<std::mutex> lock(S().m);
    if (!S().readBack) return;
  }
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r, &ow, &oh);
  std::vector<uint32_t> shown;
  if (!fullScreen && ow >= dst.x + dst.w && oh >= dst.y + dst.h) {
    std::vector<uint32_t> rows((size_t)dst.w * dst.h);
    if (SDL_RenderReadPixels(r, &dst, SDL_PIXELFORMAT_RGB888, rows.data(), dst.w * 4) == 0) {
      shown.assign((size_t)kW * kH, 0);
      for (int y = 0; y < dst.h; ++y)
        for (int x = 0; x < dst.w; ++x) shown[(size_t)y * kW + x] = rows[(size_t)y * dst.w + x] & 0xFFFFFF;
    }
  }
  std::lock_guard<std::mutex> lock(S().m);
  S().shown.swap(shown);
}

// Draws one picture into the window's SDL window; false when nothing could be shown.
bool ShowInSdl(HWND hWnd, IDirectDrawSurface* primary, const DDSURFACEDESC& d, int w, int h, const uint32_t* frame,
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
    SDL_RendererInfo info{};
    p.direct = SDL_GetRendererInfo(p.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  }
  if (p.fullScreen != (int)fullScreen) {
    // Without a window manager nobody would act on SDL's full-screen request, yet SDL would
    // take the window for desktop-sized: the layer covers the desktop itself below.
    const bool managed = !fullScreen || window_manager::Runs(win);
    SDL_SetWindowFullscreen(win, fullScreen && managed ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen && p.coversDesktop) SDL_SetWindowBordered(win, SDL_TRUE);
    if (!fullScreen && p.fullScreen == 1) PlaceSdlWindow(hWnd);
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
  // In a window the menu bar lies above the client area, inside the SDL window.
  int top = 0;
  if (!fullScreen) {
    POINT origin{0, 0};
    RECT outer{};
    if (ClientToScreen(hWnd, &origin) && GetWindowRect(hWnd, &outer)) top = std::max<int>(0, origin.y - outer.top);
  }
  if (!DrawScreen(p, win, d, w, h, frame, fullScreen, top, menuBand)) return false;
  if (p.direct && p.source != primary) {
    // Drawing the window again needs the picture, which is nowhere but in the primary.
    primary->AddRef();
    if (p.source) p.source->Release();
    p.source = primary;
  }
  SDL_Rect dst{0, top, w, h};
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(p.renderer, &ow, &oh);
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
  *shownFormat = p.direct ? (Uint32)SDL_PIXELFORMAT_RGB888 : p.textureFormat;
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
                     ShowInSdl(hWnd, primary, d, w, h, keep ? frame.data() : widened->data(), fullScreen, menuBand, &winW,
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
  if (!p.renderer || !WindowAlive(p)) return false;
  const bool fullScreen = p.fullScreen == 1;
  if (p.direct) {
    // The primary still holds the picture shown last.
    if (!p.source) return false;
    DDSURFACEDESC d;
    std::memset(&d, 0, sizeof(d));
    d.dwSize = sizeof(d);
    if (FAILED(p.source->Lock(nullptr, &d, DDLOCK_WAIT, nullptr))) return false;
    const int w = std::min<int>((int)d.dwWidth, kW), h = std::min<int>((int)d.dwHeight, kH);
    std::vector<uint32_t> frame8;
    if (d.ddpfPixelFormat.dwRGBBitCount == 8) ConvertToFrame(d, w, h, frame8);
    const bool drawn = w > 0 && h > 0 && DrawScreen(p, p.window, d, w, h, frame8.data(), fullScreen, p.shownTop, p.shownBand);
    p.source->Unlock(nullptr);
    if (!drawn) return false;
  } else {
    if (!p.texture) return false;
    if (fullScreen)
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
  }
  ui_overlay::Paint(hWnd, p.renderer, fullScreen ? p.shownBand : p.shownTop);
  ReadBackShown(p.renderer, SDL_Rect{0, p.shownTop, p.shownW, p.shownH}, fullScreen);
  SDL_RenderPresent(p.renderer);
  return true;
}

bool ShownFullScreen(HWND hWnd, int* menuBand) {
  if (!IsLayerMainThread()) return false;
  auto it = Presenters().find(hWnd);
  if (it == Presenters().end() || !it->second.renderer || it->second.fullScreen != 1 || !WindowAlive(it->second))
    return false;
  if (menuBand) *menuBand = it->second.shownBand;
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
