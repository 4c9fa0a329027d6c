/*
 * Emulates a display and DirectDraw objects in plain memory, all sharing one global display state
 * guarded by a recursive mutex. The display's size and depth come from DisplayState, which
 * SetDisplayMode and the test hooks change. New surfaces take the display's format and register
 * themselves in the state's surface set, so the hooks can mark them lost or count them. A
 * DirectDraw object must be initialized before it makes surfaces, clippers or palettes, and needs
 * the exclusive cooperative level before a mode change. Surfaces own their calloc'd pixel memory
 * and hold references on an attached clipper and palette; fills and copies write that memory
 * directly.
 */
#include "platform/ddraw.h"

#include "platform/testing_display.h"
#include "platform/winuser.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <type_traits>
#include <vector>

namespace {

// Largest width or height CreateSurface accepts for an offscreen surface; a primary takes the
// display size instead.
constexpr int kMaxSurfaceSide = 32768;

class Surface;

// The desktop's depth and size; a mode set by SetDisplayMode, used only while modeSet is true; the
// 16-bit and 32-bit channel layouts; failure switches for the test hooks; and the surfaces now
// alive.
struct DisplayState {
  int desktopBpp = 32;
  int desktopWidth = 640;
  int desktopHeight = 480;
  bool modeSet = false;
  int modeWidth = 640;
  int modeHeight = 480;
  int modeBpp = 16;
  bool use555 = false;
  bool bgr = false;
  // Depths whose SetDisplayMode answers DDERR_UNSUPPORTEDMODE.
  std::set<int> failingModes;
  bool createFails = false;
  bool initEmulationFails = false;
  bool initHardwareFails = false;
  bool surfaceFails = false;
  bool clipperFails = false;
  std::set<Surface*> surfaces;
};

// Recursive because locked calls such as CreateSurface call DisplaySize and construct a Surface,
// and both lock again on the same thread.
std::recursive_mutex g_mutex;
DisplayState g_display;

// Builds the display format for a depth: 8 bits are palette indices with no masks, 16 bits are
// 5-6-5 or 5-5-5 by use555, and any other depth gets 8-bit red, green and blue masks, swapped when
// bgr is set. Example: 16 bits without use555 gives red 0xF800, green 0x07E0, blue 0x001F. Reads
// g_display, and every caller here holds g_mutex.
DDPIXELFORMAT FormatForBpp(int bpp) {
  DDPIXELFORMAT pf{};
  pf.dwSize = sizeof(DDPIXELFORMAT);
  pf.dwRGBBitCount = (DWORD)bpp;
  if (bpp == 8) {
    pf.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
  } else if (bpp == 16) {
    pf.dwFlags = DDPF_RGB;
    if (g_display.use555) {
      pf.dwRBitMask = 0x7C00;
      pf.dwGBitMask = 0x03E0;
    } else {
      pf.dwRBitMask = 0xF800;
      pf.dwGBitMask = 0x07E0;
    }
    pf.dwBBitMask = 0x001F;
  } else {
    pf.dwFlags = DDPF_RGB;
    pf.dwRBitMask = g_display.bgr ? 0x0000FF : 0xFF0000;
    pf.dwGBitMask = 0x00FF00;
    pf.dwBBitMask = g_display.bgr ? 0xFF0000 : 0x0000FF;
  }
  return pf;
}

// The set mode's depth while one is set, otherwise the desktop's.
int CurrentBpp() { return g_display.modeSet ? g_display.modeBpp : g_display.desktopBpp; }

// Compares only bit count and colour masks, so formats that differ in dwSize, flags or alpha mask
// still count as the same.
bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
  return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask &&
         a.dwGBitMask == b.dwGBitMask && a.dwBBitMask == b.dwBBitMask;
}

// Remembers one window handle, which Blt on a primary reads to map screen coordinates to the
// window's client area. Deletes itself when its last reference goes.
class Clipper : public IDirectDrawClipper {
 public:
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG r = --m_refs;
    if (!r) delete this;
    return r;
  }
  HRESULT SetHWnd(DWORD, HWND hwnd) override {
    m_hwnd = hwnd;
    return DD_OK;
  }
  HRESULT GetHWnd(HWND* hwnd) override {
    if (!hwnd) return DDERR_INVALIDPARAMS;
    *hwnd = m_hwnd;
    return DD_OK;
  }

 private:
  std::atomic<ULONG> m_refs{1};
  HWND m_hwnd = nullptr;
};

// Holds 256 entries, copied from the creation entries or left zeroed when none are given; the
// flags arguments are not read.
class Palette : public IDirectDrawPalette {
 public:
  explicit Palette(const PALETTEENTRY* entries) {
    if (entries) std::memcpy(m_entries, entries, sizeof(m_entries));
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG r = --m_refs;
    if (!r) delete this;
    return r;
  }
  HRESULT GetEntries(DWORD, DWORD base, DWORD count, PALETTEENTRY* entries) override {
    // Testing count > 256 - base rather than base + count > 256 keeps a huge count from wrapping;
    // base 256 passes only with count 0. Example: base 250, count 10 is refused because only 6
    // entries remain.
    if (!entries || base > 256 || count > 256 - base) return DDERR_INVALIDPARAMS;
    std::memcpy(entries, m_entries + base, count * sizeof(PALETTEENTRY));
    return DD_OK;
  }
  HRESULT SetEntries(DWORD, DWORD base, DWORD count, const PALETTEENTRY* entries) override {
    if (!entries || base > 256 || count > 256 - base) return DDERR_INVALIDPARAMS;
    std::memcpy(m_entries + base, entries, count * sizeof(PALETTEENTRY));
    return DD_OK;
  }

 private:
  std::atomic<ULONG> m_refs{1};
  PALETTEENTRY m_entries[256] = {};
};

// A block of pixels in one format with a row pitch. It joins the display's surface set on
// construction and leaves it on destruction, so LoseAllSurfaces and LiveSurfaceCount see every
// live surface.
class Surface : public IDirectDrawSurface {
 public:
  Surface(int width, int height, const DDPIXELFORMAT& pf, DWORD caps, BYTE* mem, LONG pitch)
      : m_width(width), m_height(height), m_pf(pf), m_caps(caps), m_mem(mem), m_pitch(pitch) {
    // CreateSurface already holds g_mutex here; the recursive mutex lets the constructor lock it
    // again.
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_display.surfaces.insert(this);
  }

  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG r = --m_refs;
    if (!r) delete this;
    return r;
  }

  HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override {
    if (!desc) return DDERR_INVALIDPARAMS;
    FillDesc(desc);
    return DD_OK;
  }

  // Only whole-surface locks are accepted. The lock count is read only by Unlock.
  HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD, HANDLE) override {
    if (!desc || rect) return DDERR_INVALIDPARAMS;
    if (m_lost) return DDERR_SURFACELOST;
    ++m_locks;
    FillDesc(desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface = m_mem;
    return DD_OK;
  }

  HRESULT Unlock(void*) override {
    if (m_locks == 0) return DDERR_NOTLOCKED;
    --m_locks;
    return DD_OK;
  }

  // Builds a GDI DC that draws straight into the surface memory with the surface's bit count and
  // masks; only one DC may be out at a time, until ReleaseDC with that same handle.
  HRESULT GetDC(HDC* dc) override {
    if (!dc) return DDERR_INVALIDPARAMS;
    if (m_lost) return DDERR_SURFACELOST;
    if (m_dc) return DDERR_DCALREADYCREATED;
    GdiTarget t{m_mem, m_width, m_height, m_pitch,
                {(int)m_pf.dwRGBBitCount, m_pf.dwRBitMask, m_pf.dwGBitMask, m_pf.dwBBitMask}};
    m_dc = GdiCreateTargetDC(t);
    *dc = m_dc;
    return DD_OK;
  }

  // A handle other than the one handed out is refused with DDERR_NODC, and the DC stays.
  HRESULT ReleaseDC(HDC dc) override {
    if (!m_dc || dc != m_dc) return DDERR_NODC;
    DeleteDC(m_dc);
    m_dc = nullptr;
    return DD_OK;
  }

  HRESULT IsLost() override { return m_lost ? DDERR_SURFACELOST : DD_OK; }

  // A lost surface comes back only when its format still matches the current display format; for
  // example, a 16-bit surface after a switch to a 32-bit mode gets DDERR_WRONGMODE and stays lost.
  // The pixel memory is not touched.
  HRESULT Restore() override {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!m_lost) return DD_OK;
    if (!SameFormat(m_pf, FormatForBpp(CurrentBpp()))) return DDERR_WRONGMODE;
    m_lost = false;
    return DD_OK;
  }

  // AddRef before Release, so setting the clipper already held cannot drop its last reference
  // before it is stored.
  HRESULT SetClipper(IDirectDrawClipper* clipper) override {
    if (clipper) clipper->AddRef();
    if (m_clipper) m_clipper->Release();
    m_clipper = clipper;
    return DD_OK;
  }

  // The caller gets a new reference; with no clipper it gets null and DDERR_GENERIC.
  HRESULT GetClipper(IDirectDrawClipper** clipper) override {
    if (!clipper) return DDERR_INVALIDPARAMS;
    if (m_clipper) m_clipper->AddRef();
    *clipper = m_clipper;
    return m_clipper ? DD_OK : DDERR_GENERIC;
  }

  // Same reference order as SetClipper.
  HRESULT SetPalette(IDirectDrawPalette* palette) override {
    if (palette) palette->AddRef();
    if (m_palette) m_palette->Release();
    m_palette = palette;
    return DD_OK;
  }

  // Colour fill ignores src and srcRect. Null rectangles otherwise mean the whole destination or
  // the whole source.
  HRESULT Blt(RECT* dstRect, IDirectDrawSurface* src, RECT* srcRect, DWORD flags, void* fx) override {
    if (flags & DDBLT_COLORFILL) return Fill(dstRect, static_cast<const DDBLTFX*>(fx));
    if (!src) return DDERR_INVALIDPARAMS;
    Surface* s = static_cast<Surface*>(src);
    RECT d = dstRect ? *dstRect : RECT{0, 0, m_width, m_height};
    RECT r = srcRect ? *srcRect : RECT{0, 0, s->m_width, s->m_height};
    // A window-mode primary is the window's client area: destinations come in screen
    // coordinates and the clipper keeps them inside the client area.
    RECT clip{0, 0, m_width, m_height};
    HWND hwnd = nullptr;
    // Only a primary whose clipper names a window takes this path. The destination moves from
    // screen to client coordinates, and the clip shrinks to the client rectangle. Example: a
    // client origin at screen (100, 50) turns destination left 110 into 10. If either window call
    // fails, d and the clip stay as they were.
    if ((m_caps & DDSCAPS_PRIMARYSURFACE) && m_clipper && m_clipper->GetHWnd(&hwnd) == DD_OK && hwnd) {
      POINT origin{0, 0};
      RECT client;
      if (ClientToScreen(hwnd, &origin) && GetClientRect(hwnd, &client)) {
        OffsetRect(&d, -origin.x, -origin.y);
        IntersectRect(&clip, &clip, &client);
      }
    }
    return Copy(s, d, r, &clip);
  }

  // The destination is the source rectangle's size placed at (x, y), so BltFast never stretches,
  // and only the surface bounds clip it. The key applies only when the flag is given and the
  // source has a key set.
  HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* src, RECT* srcRect, DWORD flags) override {
    if (!src) return DDERR_INVALIDPARAMS;
    Surface* s = static_cast<Surface*>(src);
    RECT r = srcRect ? *srcRect : RECT{0, 0, s->m_width, s->m_height};
    RECT d{(LONG)x, (LONG)y, (LONG)x + (r.right - r.left), (LONG)y + (r.bottom - r.top)};
    const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) && s->m_hasSrcKey;
    return Copy(s, d, r, nullptr, keyed ? &s->m_srcKey : nullptr);
  }

  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override {
    if (!(flags & DDCKEY_SRCBLT)) return DDERR_UNSUPPORTED;
    m_hasSrcKey = key != nullptr;
    if (key) m_srcKey = *key;
    return DD_OK;
  }

  HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) override {
    if (!key) return DDERR_INVALIDPARAMS;
    if (!(flags & DDCKEY_SRCBLT) || !m_hasSrcKey) return DDERR_NOCOLORKEY;
    *key = m_srcKey;
    return DD_OK;
  }

  // Lost surfaces refuse Lock, GetDC, fills and copies until Restore succeeds.
  void MarkLost() { m_lost = true; }

 private:
  // Private, so a surface ends only through Release. It leaves the surface set under the lock,
  // then frees the DC, drops the clipper and palette references and frees the pixel memory.
  ~Surface() override {
    {
      std::lock_guard<std::recursive_mutex> lock(g_mutex);
      g_display.surfaces.erase(this);
    }
    if (m_dc) DeleteDC(m_dc);
    if (m_clipper) m_clipper->Release();
    if (m_palette) m_palette->Release();
    std::free(m_mem);
  }

  // Clears the whole description first, so fields the surface does not report come back zero and
  // lpSurface stays null unless Lock sets it.
  void FillDesc(DDSURFACEDESC* desc) const {
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = sizeof(DDSURFACEDESC);
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = (DWORD)m_width;
    desc->dwHeight = (DWORD)m_height;
    desc->lPitch = m_pitch;
    desc->ddpfPixelFormat = m_pf;
    desc->ddsCaps.dwCaps = m_caps;
  }

  // Cuts the rectangle to the surface and writes the fill value into each pixel; an empty or fully
  // outside rectangle succeeds without writing. Example: on a 2-byte surface, a fill of 0x12345678
  // writes 0x5678 per pixel.
  HRESULT Fill(const RECT* dstRect, const DDBLTFX* fx) {
    if (!fx) return DDERR_INVALIDPARAMS;
    if (m_lost) return DDERR_SURFACELOST;
    RECT d = dstRect ? *dstRect : RECT{0, 0, m_width, m_height};
    const LONG left = d.left < 0 ? 0 : d.left, top = d.top < 0 ? 0 : d.top;
    const LONG right = d.right > m_width ? m_width : d.right;
    const LONG bottom = d.bottom > m_height ? m_height : d.bottom;
    if (left >= right || top >= bottom) return DD_OK;
    // Bytes per pixel. A value of 3 falls to the default case, which copies the first three bytes
    // of c as they lie in memory, its low three bytes on a little-endian machine.
    const int bytes = (int)m_pf.dwRGBBitCount / 8;
    const size_t n = (size_t)(right - left);
    const DWORD c = fx->dwFillColor;
    for (LONG y = top; y < bottom; ++y) {
      BYTE* p = m_mem + (ptrdiff_t)y * m_pitch + (ptrdiff_t)left * bytes;
      switch (bytes) {
        case 1:
          std::memset(p, (int)(c & 0xFF), n);
          break;
        case 2:
          FillRow<uint16_t>(p, n, (uint16_t)c);
          break;
        case 4:
          FillRow<uint32_t>(p, n, c);
          break;
        default:
          for (size_t x = 0; x < n; ++x, p += 3) std::memcpy(p, &c, 3);
          break;
      }
    }
    return DD_OK;
  }

  // Writes through memcpy so each pixel goes into the byte buffer without type-punning through a T
  // pointer.
  template <class T>
  static void FillRow(BYTE* p, size_t n, T v) {
    for (size_t x = 0; x < n; ++x) std::memcpy(p + x * sizeof(T), &v, sizeof(T));
  }

  // One row of a keyed copy: source pixels whose key value (the colour bits of 16- and
  // 32-bit pixels, the byte of 8-bit and the three bytes of 24-bit ones) lies in the key's
  // range are skipped. Every pixel is written (keyed ones with what was there) so that the
  // loop runs without branches.
  template <int Bytes>
  static void KeyedRow(BYTE* __restrict to, const BYTE* __restrict from, size_t n, DWORD colourBits, DWORD lo,
                       DWORD hi) {
    // An inverted range keys nothing, so the row is a plain copy.
    if (hi < lo) {
      std::memcpy(to, from, n * Bytes);
      return;
    }
    // Example: lo 5 and hi 9 give span 4. A value of 3 gives 3 - 5, which wraps to a huge number
    // above span, so the pixel is drawn; a value of 7 gives 2, inside the span, so it is keyed.
    const DWORD span = hi - lo;  // unsigned: one compare tests both ends
    if constexpr (Bytes == 3) {
      for (size_t x = 0; x < n; ++x, to += 3, from += 3) {
        const DWORD v = DWORD(from[0]) | (DWORD(from[1]) << 8) | (DWORD(from[2]) << 16);
        if (v - lo > span) std::memcpy(to, from, 3);
      }
    } else {
      using Pixel = std::conditional_t<Bytes == 1, uint8_t, std::conditional_t<Bytes == 2, uint16_t, uint32_t>>;
      // 8-bit pixels compare the whole byte; wider ones keep only the source's red, green and blue
      // bits, so alpha or unused bits never decide the key. Example: 32-bit masks give 0xFFFFFF,
      // so pixel 0x80FF00FF compares as 0xFF00FF.
      const Pixel mask = Bytes == 1 ? Pixel(0xFF) : Pixel(colourBits);
      for (size_t x = 0; x < n; ++x) {
        Pixel f, t;
        std::memcpy(&f, from + x * Bytes, Bytes);
        std::memcpy(&t, to + x * Bytes, Bytes);
        const DWORD v = DWORD(f & mask);
        const Pixel out = (v - lo <= span) ? t : f;
        std::memcpy(to + x * Bytes, &out, Bytes);
      }
    }
  }

  // sx holds, for each destination pixel, the source column counted from `from`. Keyed pixels go
  // one at a time through KeyedRow with a count of 1.
  template <int Bytes>
  static void ScaledRow(BYTE* to, const BYTE* from, const int32_t* sx, size_t n, const DDCOLORKEY* key,
                        DWORD colourBits) {
    for (size_t x = 0; x < n; ++x, to += Bytes) {
      const BYTE* p = from + (ptrdiff_t)sx[x] * Bytes;
      if (key) {
        KeyedRow<Bytes>(to, p, 1, colourBits, key->dwColorSpaceLowValue, key->dwColorSpaceHighValue);
        continue;
      }
      std::memcpy(to, p, Bytes);
    }
  }

  // Copies with nearest-pixel stretching; every destination pixel outside the clip or the
  // surface is left alone. Unscaled copies move whole rows (or run the keyed row loop).
  HRESULT Copy(Surface* s, RECT d, RECT r, const RECT* clip = nullptr, const DDCOLORKEY* key = nullptr) {
    // With no clip, the destination surface alone bounds the write.
    const RECT bounds = clip ? *clip : RECT{0, 0, m_width, m_height};
    if (m_lost || s->m_lost) return DDERR_SURFACELOST;
    if (!SameFormat(m_pf, s->m_pf)) return DDERR_INVALIDPIXELFORMAT;
    // 64-bit so that differences of extreme LONG coordinates cannot overflow.
    const int64_t dw = (int64_t)d.right - d.left, dh = (int64_t)d.bottom - d.top;
    const int64_t sw = (int64_t)r.right - r.left, sh = (int64_t)r.bottom - r.top;
    // Empty or inverted rectangles on either side fail. The source rectangle must lie wholly
    // inside the source, while the destination may reach past the clip and is cut.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return DDERR_INVALIDPARAMS;
    if (r.left < 0 || r.top < 0 || r.right > s->m_width || r.bottom > s->m_height) return DDERR_INVALIDPARAMS;
    // The destination pixels written: d cut to the clip and to the surface.
    const int64_t x0 = std::max<int64_t>({d.left, bounds.left, 0}), x1 = std::min<int64_t>({d.right, bounds.right, m_width});
    const int64_t y0 = std::max<int64_t>({d.top, bounds.top, 0}), y1 = std::min<int64_t>({d.bottom, bounds.bottom, m_height});
    // Nothing left after cutting counts as success and writes nothing.
    if (x0 >= x1 || y0 >= y1) return DD_OK;
    const int bpp = (int)m_pf.dwRGBBitCount / 8;
    const size_t n = (size_t)(x1 - x0);
    // Union of the source's colour masks, used to key 16- and 32-bit pixels.
    const DWORD colourBits = s->m_pf.dwRBitMask | s->m_pf.dwGBitMask | s->m_pf.dwBBitMask;
    // A size difference on either axis takes the stretching path, even when the other axis
    // matches.
    const bool scaled = dw != sw || dh != sh;

    // Rows of the source rectangle, starting at r.left. A copy within one surface whose
    // rectangles meet reads a snapshot of the source, as a copy between surfaces would.
    const BYTE* srcMem = s->m_mem + (int64_t)r.top * s->m_pitch + (int64_t)r.left * bpp;
    int64_t srcPitch = s->m_pitch;
    std::vector<BYTE> snapshot;
    // Tests overlap between the source rectangle and the destination area actually written, both
    // in this surface's coordinates. The snapshot packs only the source rectangle with no padding,
    // so srcPitch becomes its row length. Example: scrolling a region down by one row would
    // otherwise read rows already overwritten.
    if (s == this && r.left < x1 && x0 < r.right && r.top < y1 && y0 < r.bottom) {
      const size_t rowBytes = (size_t)sw * bpp;
      snapshot.resize(rowBytes * (size_t)sh);
      for (int64_t y = 0; y < sh; ++y) std::memcpy(&snapshot[(size_t)y * rowBytes], srcMem + y * srcPitch, rowBytes);
      srcMem = snapshot.data();
      srcPitch = (int64_t)rowBytes;
    }

    std::vector<int32_t> sx;
    if (scaled) {
      sx.resize(n);
      // Nearest source column by truncation, counted from the unclipped d.left. Example: d from 0
      // to 200 with a 100-wide source gives columns 0, 0, 1, 1 and so on; a destination cut at x0
      // = 10 starts at source column 5.
      for (size_t i = 0; i < n; ++i) sx[i] = (int32_t)(((x0 - d.left) + (int64_t)i) * sw / dw);
    }
    // Whole rows on both sides without padding: one block.
    const size_t rowBytes = n * bpp;
    // Written rows can fill the destination pitch exactly only when x0 is 0 and the row spans the
    // full padded width. When the source rows are just as long, all rows move in one memcpy.
    if (!scaled && !key && (int64_t)rowBytes == m_pitch && (int64_t)rowBytes == srcPitch) {
      std::memcpy(m_mem + y0 * m_pitch, srcMem + (y0 - d.top) * srcPitch, rowBytes * (size_t)(y1 - y0));
      return DD_OK;
    }
    for (int64_t ty = y0; ty < y1; ++ty) {
      const int64_t y = ty - d.top;
      // Nearest source row by truncation, counted from the unclipped d.top, so clipping at the top
      // also skips source rows.
      const int64_t sy = scaled ? y * sh / dh : y;
      BYTE* to = m_mem + ty * m_pitch + x0 * bpp;
      const BYTE* row = srcMem + sy * srcPitch;
      if (scaled) {
        switch (bpp) {
          case 1: ScaledRow<1>(to, row, sx.data(), n, key, colourBits); break;
          case 2: ScaledRow<2>(to, row, sx.data(), n, key, colourBits); break;
          case 3: ScaledRow<3>(to, row, sx.data(), n, key, colourBits); break;
          // Depths other than 1, 2 or 3 bytes go as 4; CreateSurface allows only 8, 16, 24 and 32
          // bits.
          default: ScaledRow<4>(to, row, sx.data(), n, key, colourBits); break;
        }
        continue;
      }
      // Unscaled: the source column moves by as much as the clip moved the left edge.
      const BYTE* from = row + (x0 - d.left) * bpp;
      if (!key) {
        std::memcpy(to, from, rowBytes);
        continue;
      }
      const DWORD lo = key->dwColorSpaceLowValue, hi = key->dwColorSpaceHighValue;
      switch (bpp) {
        case 1: KeyedRow<1>(to, from, n, colourBits, lo, hi); break;
        case 2: KeyedRow<2>(to, from, n, colourBits, lo, hi); break;
        case 3: KeyedRow<3>(to, from, n, colourBits, lo, hi); break;
        default: KeyedRow<4>(to, from, n, colourBits, lo, hi); break;
      }
    }
    return DD_OK;
  }

  std::atomic<ULONG> m_refs{1};
  int m_width, m_height;
  DDPIXELFORMAT m_pf;
  DWORD m_caps;
  BYTE* m_mem;
  // Bytes per row, rounded up by CreateSurface to a multiple of 4.
  LONG m_pitch;
  bool m_lost = false;
  int m_locks = 0;
  HDC m_dc = nullptr;
  IDirectDrawClipper* m_clipper = nullptr;
  IDirectDrawPalette* m_palette = nullptr;
  bool m_hasSrcKey = false;
  // Meaningful only while m_hasSrcKey is set.
  DDCOLORKEY m_srcKey = {};
};

// One device object. It gates its calls on Initialize and keeps the cooperative flags, while the
// display it changes is the shared g_display.
class DirectDraw : public IDirectDraw {
 public:
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG r = --m_refs;
    if (!r) delete this;
    return r;
  }

  // A second call fails even after a success. The emulation-only driver value and any other driver
  // pointer each have their own failure switch.
  HRESULT Initialize(GUID* driver) override {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (m_initialized) return DDERR_ALREADYINITIALIZED;
    const bool emulation = driver == DDCREATE_EMULATIONONLY;
    if (emulation ? g_display.initEmulationFails : g_display.initHardwareFails) return DDERR_GENERIC;
    m_initialized = true;
    return DD_OK;
  }

  // The window is not read. Of the flags, only DDSCL_EXCLUSIVE matters, and only SetDisplayMode
  // reads it.
  HRESULT SetCooperativeLevel(HWND, DWORD flags) override {
    if (!m_initialized) return DDERR_NOTINITIALIZED;
    m_coopFlags = flags;
    return DD_OK;
  }

  // Accepts 8, 16, 24 or 32 bits at up to 8192 on each side, unless a hook marked the depth as
  // failing. The new mode changes what CurrentBpp and DisplaySize answer but marks no existing
  // surface lost.
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp) override {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!m_initialized) return DDERR_NOTINITIALIZED;
    if (!(m_coopFlags & DDSCL_EXCLUSIVE)) return DDERR_NOEXCLUSIVEMODE;
    if ((bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) || width == 0 || height == 0 ||
        width > 8192 || height > 8192 || g_display.failingModes.count((int)bpp))
      return DDERR_UNSUPPORTEDMODE;
    g_display.modeSet = true;
    g_display.modeWidth = (int)width;
    g_display.modeHeight = (int)height;
    g_display.modeBpp = (int)bpp;
    return DD_OK;
  }

  // Goes back to the desktop's size and depth; the stored mode values stay but are no longer used.
  HRESULT RestoreDisplayMode() override {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!m_initialized) return DDERR_NOTINITIALIZED;
    g_display.modeSet = false;
    return DD_OK;
  }

  // Reports size and format only, with no pitch or caps.
  HRESULT GetDisplayMode(DDSURFACEDESC* desc) override {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!desc) return DDERR_INVALIDPARAMS;
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = sizeof(*desc);
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    int w, h;
    DisplaySize(&w, &h);
    desc->dwWidth = (DWORD)w;
    desc->dwHeight = (DWORD)h;
    desc->ddpfPixelFormat = FormatForBpp(CurrentBpp());
    return DD_OK;
  }

  // A description without DDSD_CAPS makes an offscreen surface. *out is null on every failure
  // after the argument check.
  HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void*) override {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!desc || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!m_initialized) return DDERR_NOTINITIALIZED;
    if (g_display.surfaceFails) return DDERR_OUTOFMEMORY;
    const DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : DDSCAPS_OFFSCREENPLAIN;
    int width, height;
    DDPIXELFORMAT pf = FormatForBpp(CurrentBpp());
    // The primary ignores any width, height or pixel format in the description.
    if (caps & DDSCAPS_PRIMARYSURFACE) {
      DisplaySize(&width, &height);
    } else {
      if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        return DDERR_INVALIDPARAMS;
      if (desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > (DWORD)kMaxSurfaceSide ||
          desc->dwHeight > (DWORD)kMaxSurfaceSide)
        return DDERR_INVALIDPARAMS;
      width = (int)desc->dwWidth;
      height = (int)desc->dwHeight;
      // A given pixel format is taken whole: only its bit count is checked, and its masks are kept
      // as given.
      if (desc->dwFlags & DDSD_PIXELFORMAT) {
        const DWORD b = desc->ddpfPixelFormat.dwRGBBitCount;
        if (b != 8 && b != 16 && b != 24 && b != 32) return DDERR_INVALIDPIXELFORMAT;
        pf = desc->ddpfPixelFormat;
      }
    }
    const size_t bytes = pf.dwRGBBitCount / 8;
    // Rows round up to 4 bytes. Example: 3 pixels at 24 bits need 9 bytes and get a pitch of 12.
    const size_t pitch = ((size_t)width * bytes + 3) & ~(size_t)3;
    // A few bytes of tail so that a 32-bit read of the last 24-bit pixel stays inside.
    BYTE* mem = static_cast<BYTE*>(std::calloc(pitch * (size_t)height + 8, 1));
    if (!mem) return DDERR_OUTOFMEMORY;
    *out = new Surface(width, height, pf, caps, mem, (LONG)pitch);
    return DD_OK;
  }

  HRESULT CreateClipper(DWORD, IDirectDrawClipper** out, void*) override {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!m_initialized) return DDERR_NOTINITIALIZED;
    if (g_display.clipperFails) return DDERR_OUTOFMEMORY;
    *out = new Clipper();
    return DD_OK;
  }

  // Unlike the other creators, it does not take g_mutex; it reads only this object's state.
  HRESULT CreatePalette(DWORD, PALETTEENTRY* entries, IDirectDrawPalette** out, void*) override {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!m_initialized) return DDERR_NOTINITIALIZED;
    *out = new Palette(entries);
    return DD_OK;
  }

  // There is nothing to flip in memory; it succeeds once the object is initialized.
  HRESULT FlipToGDISurface() override { return m_initialized ? DD_OK : DDERR_NOTINITIALIZED; }

 private:
  ~DirectDraw() override = default;
  std::atomic<ULONG> m_refs{1};
  bool m_initialized = false;
  DWORD m_coopFlags = 0;
};

}  // namespace

// Creates an uninitialized object with one reference; the create-failure hook makes it return
// E_FAIL with *out null.
HRESULT CreateDirectDrawInstance(IDirectDraw** out) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (!out) return E_POINTER;
  *out = nullptr;
  if (g_display.createFails) return E_FAIL;
  *out = new DirectDraw();
  return S_OK;
}

int DisplayBitsPerPixel() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return CurrentBpp();
}

// Answers the set mode while one is set, else the desktop values; either pointer may be null.
void DisplaySize(int* width, int* height) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (width) *width = g_display.modeSet ? g_display.modeWidth : g_display.desktopWidth;
  if (height) *height = g_display.modeSet ? g_display.modeHeight : g_display.desktopHeight;
}

namespace testing_hooks {

// Restores every display setting and failure switch but keeps the surface set, because live
// surfaces still erase themselves from it when released. It also passes an empty list to
// QueueScreenBitsPerPixel.
void ResetDisplay() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::set<Surface*> keep = std::move(g_display.surfaces);
  g_display = DisplayState();
  g_display.surfaces = std::move(keep);
  QueueScreenBitsPerPixel({});
}

void SetDisplay16Bit555(bool use555) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_display.use555 = use555;
}

void SetDisplayBgrOrder(bool bgr) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_display.bgr = bgr;
}

void SetDesktopBitsPerPixel(int bpp) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_display.desktopBpp = bpp;
}

void SetDisplayModeFails(int bpp, bool fails) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (fails)
    g_display.failingModes.insert(bpp);
  else
    g_display.failingModes.erase(bpp);
}

void SetDirectDrawCreateFails(bool fails) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_display.createFails = fails;
}

// Sets both switches at once; Initialize picks one by whether the driver is
// DDCREATE_EMULATIONONLY.
void SetDirectDrawInitializeFails(bool emulationOnly, bool hardware) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_display.initEmulationFails = emulationOnly;
  g_display.initHardwareFails = hardware;
}

void SetCreateSurfaceFails(bool fails) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_display.surfaceFails = fails;
}

void SetCreateClipperFails(bool fails) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_display.clipperFails = fails;
}

// Each surface stays lost until its own Restore succeeds.
void LoseAllSurfaces() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  for (Surface* s : g_display.surfaces) s->MarkLost();
}

int LiveSurfaceCount() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return (int)g_display.surfaces.size();
}

}  // namespace testing_hooks
