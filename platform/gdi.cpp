/*
 * Provides GDI device contexts, DIB sections and DIB blits over the pixel buffers described by
 * GdiTarget. A DC is one of three kinds: the single screen DC, a target DC over a surface's
 * buffer, or a memory DC that draws into whichever GdiBitmap is selected into it. GdiGetTarget
 * resolves the last two kinds to a buffer, and SetPixel and SetDIBitsToDevice write into that
 * buffer through PixelWriter. 8-bit targets get the nearest entry of a fixed 256-entry system
 * palette, while deeper targets get each channel narrowed into its mask. g_mutex guards the
 * live-DC set, which DeleteObject scrubs, and the queued test answers for GetDeviceCaps.
 */
#include "platform/gdi.h"

#include "platform/colorfield.h"
#include "platform/ddraw.h"
#include "platform/testing_display.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

HGDIOBJ__::~HGDIOBJ__() = default;

namespace {

// A DIB section: it owns its pixel memory, target describes that memory, and selectedIn names the
// single DC it is selected into, if any.
struct GdiBitmap : HGDIOBJ__ {
  int Kind() const override { return GDI_KIND_BITMAP; }
  GdiTarget target{};
  BYTE* memory = nullptr;  // owned
  HDC selectedIn = nullptr;
  ~GdiBitmap() override { std::free(memory); }
};

}  // namespace

struct HDC__ {
  bool screen = false;
  bool hasTarget = false;  // a DC over a surface's buffer
  GdiTarget target{};
  GdiBitmap* bitmap = nullptr;  // selected DIB section
  // Holds one object per kind other than bitmaps, keyed by Kind(); a bitmap goes to the bitmap
  // field instead.
  std::map<int, HGDIOBJ> selected;
  GdiTextState text{0x000000, 0xFFFFFF, 2};
};

namespace {

std::mutex g_mutex;
// Test answers that GetDeviceCaps gives out for the screen DC's BITSPIXEL, front first.
std::deque<int> g_queuedBpp;

// Every memory and target DC, so that a deleted font or other object is never left named
// by a DC (whose next SelectObject would hand it back).
std::set<HDC>& LiveDCs() {
  // Allocated once and never freed. The screen DC is never added to it.
  static auto* dcs = new std::set<HDC>;
  return *dcs;
}

HDC NewDC() {
  HDC dc = new HDC__();
  std::lock_guard<std::mutex> lock(g_mutex);
  LiveDCs().insert(dc);
  return dc;
}

HDC ScreenDC() {
  // One static screen DC serves every GetDC call; DeleteDC refuses it, and ReleaseDC does nothing
  // with it.
  static HDC__ screen = [] {
    HDC__ dc;
    dc.screen = true;
    return dc;
  }();
  return &screen;
}

using Field = ColorField;

// A field's value widened (or narrowed) to 8 bits: low bits appended as zeros.
BYTE Expand(DWORD value, Field f) {
  // For example, a 5-bit field holding 31 gives 248, and a 10-bit field holding 1023 gives 255
  // (its top eight bits).
  if (f.bits == 0) return 0;
  DWORD v = (value >> f.shift) & ((f.bits >= 32) ? 0xFFFFFFFFu : ((1u << f.bits) - 1));
  return (BYTE)(f.bits >= 8 ? v >> (f.bits - 8) : v << (8 - f.bits));
}

DWORD Narrow(BYTE c, Field f) {
  if (f.bits == 0) return 0;
  // Keeps the colour's top bits: 255 into a 5-bit field gives 31, which is then shifted into
  // place. A field wider than 8 bits gets zeros below.
  DWORD v = f.bits >= 8 ? (DWORD)c << (f.bits - 8) : (DWORD)c >> (8 - f.bits);
  return v << f.shift;
}

const PALETTEENTRY* SystemPalette() {
  static PALETTEENTRY pal[256];
  // Built once. Entries 0–9 and 246–255 come from the two fixed tables, 10–225 form a 6×6×6 cube
  // in steps of 51, and 226–245 hold twenty greys from 8 upward in steps of 12.
  static bool built = [] {
    static const BYTE low[10][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128},   {0, 128, 128}, {192, 192, 192},
                                    {192, 220, 192}, {166, 202, 240}};
    static const BYTE high[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                     {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                     {0, 255, 255},   {255, 255, 255}};
    for (int i = 0; i < 10; ++i) {
      pal[i] = {low[i][0], low[i][1], low[i][2], 0};
      pal[246 + i] = {high[i][0], high[i][1], high[i][2], 0};
    }
    int n = 10;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) pal[n++] = {(BYTE)(r * 51), (BYTE)(g * 51), (BYTE)(b * 51), 0};
    for (int i = 0; i < 20; ++i) {
      BYTE v = (BYTE)(8 + i * 12);
      pal[n++] = {v, v, v, 0};
    }
    return true;
  }();
  (void)built;
  return pal;
}

}  // namespace

BYTE GdiNearestPaletteIndex(BYTE r, BYTE g, BYTE b) {
  const PALETTEENTRY* pal = SystemPalette();
  int best = 0, bestDist = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    // The distance is the sum of the absolute channel differences. On a tie the lowest index wins,
    // because only a strictly smaller distance replaces best.
    int d = std::abs(pal[i].peRed - r) + std::abs(pal[i].peGreen - g) + std::abs(pal[i].peBlue - b);
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return (BYTE)best;
}

namespace {

// A target's format taken apart once, so that a whole picture is stored without re-reading it.
struct PixelWriter {
  int bytes;
  Field r, g, b;
  explicit PixelWriter(const GdiPixelFormat& f)
      : bytes(f.bitCount / 8), r(ColorFieldOf(f.rMask)), g(ColorFieldOf(f.gMask)), b(ColorFieldOf(f.bMask)) {}
  void Store(BYTE* row, int x, BYTE cr, BYTE cg, BYTE cb) const {
    // One byte per pixel stores a palette index, and two to four bytes store the channels packed
    // into their masks. Any other size, such as a sub-byte depth, writes nothing.
    switch (bytes) {
      case 1:
        row[x] = NearestIndexCached(cr, cg, cb);
        return;
      case 2:
      case 3:
      case 4: {
        const DWORD v = Narrow(cr, r) | Narrow(cg, g) | Narrow(cb, b);
        BYTE* p = row + x * bytes;
        // Lowest byte first, so a 3-byte pixel of mask value 0xRRGGBB is stored as blue, green,
        // red.
        for (int i = 0; i < bytes; ++i) p[i] = (BYTE)(v >> (8 * i));
        return;
      }
      default:
        return;
    }
  }
  // Palette index by the colour's top five bits per channel, looked up once per colour.
  static BYTE NearestIndexCached(BYTE cr, BYTE cg, BYTE cb) {
    static BYTE table[32768];
    static bool built = [] {
      // Each 5-bit level stands for the full-scale colour (31 is 255), so white finds white.
      auto level = [](int v) { return (BYTE)((v << 3) | (v >> 2)); };
      for (int i = 0; i < 32768; ++i)
        table[i] = GdiNearestPaletteIndex(level((i >> 10) & 31), level((i >> 5) & 31), level(i & 31));
      return true;
    }();
    (void)built;
    // The key is the top five bits of each channel, with red highest: (255, 0, 0) looks up entry
    // 31 << 10.
    return table[((cr >> 3) << 10) | ((cg >> 3) << 5) | (cb >> 3)];
  }
};

}  // namespace

void GdiStorePixel(const GdiTarget& t, int x, int y, BYTE r, BYTE g, BYTE b) {
  // Coordinates outside the target are ignored. The row is reached through the pitch, which is
  // negative for bottom-up bitmaps.
  if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
  PixelWriter(t.format).Store(t.bits + (ptrdiff_t)y * t.pitch, x, r, g, b);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  GdiTarget t;
  // Returns all ones on failure: a null or screen DC, a DC with no buffer, or a point outside it.
  // On success it returns the requested colour, not the stored one.
  if (!dc || dc->screen || !GdiGetTarget(dc, &t) || !t.bits) return 0xFFFFFFFFu;
  if (x < 0 || y < 0 || x >= t.width || y >= t.height) return 0xFFFFFFFFu;
  GdiStorePixel(t, x, y, GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return colour;
}

HDC GetDC(HWND) { return ScreenDC(); }
int ReleaseDC(HWND, HDC) { return 1; }

HDC CreateCompatibleDC(HDC) { return NewDC(); }

HDC GdiCreateTargetDC(const GdiTarget& target) {
  HDC dc = NewDC();
  dc->hasTarget = true;
  dc->target = target;
  return dc;
}

BOOL DeleteDC(HDC dc) {
  if (!dc || dc->screen) return FALSE;
  // Frees the selected bitmap so it can be deleted or selected elsewhere; the bitmap itself is not
  // deleted.
  if (dc->bitmap) dc->bitmap->selectedIn = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    LiveDCs().erase(dc);
  }
  delete dc;
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
  if (!dc || !obj) return nullptr;
  if (obj->Kind() == GDI_KIND_BITMAP) {
    // Bitmaps go only into plain memory DCs, and a bitmap already in another DC is refused. Other
    // kinds fill one slot per kind, and the first selection of a kind returns null because
    // operator[] makes an empty slot.
    if (dc->screen || dc->hasTarget) return nullptr;
    GdiBitmap* bm = static_cast<GdiBitmap*>(obj);
    if (bm->selectedIn && bm->selectedIn != dc) return nullptr;  // one DC at a time
    GdiBitmap* old = dc->bitmap;
    if (old) old->selectedIn = nullptr;
    dc->bitmap = bm;
    bm->selectedIn = dc;
    return old;
  }
  HGDIOBJ old = dc->selected[obj->Kind()];
  dc->selected[obj->Kind()] = obj;
  return old;
}

HGDIOBJ GdiGetSelected(HDC dc, int kind) {
  if (!dc) return nullptr;
  if (kind == GDI_KIND_BITMAP) return dc->bitmap;
  auto it = dc->selected.find(kind);
  return it == dc->selected.end() ? nullptr : it->second;
}

GdiTextState* GdiGetTextState(HDC dc) { return dc ? &dc->text : nullptr; }

BOOL DeleteObject(HGDIOBJ obj) {
  if (!obj) return FALSE;
  if (obj->Kind() == GDI_KIND_BITMAP) {
    GdiBitmap* bm = static_cast<GdiBitmap*>(obj);
    if (bm->selectedIn) return FALSE;  // still selected: GDI refuses
  } else {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Every DC holding the object, the screen DC included, has that slot cleared, so a later
    // SelectObject returns null rather than the deleted pointer.
    auto forget = [obj](HDC dc) {
      for (auto& entry : dc->selected)
        if (entry.second == obj) entry.second = nullptr;
    };
    for (HDC dc : LiveDCs()) forget(dc);
    forget(ScreenDC());
  }
  delete obj;
  return TRUE;
}

bool GdiGetTarget(HDC dc, GdiTarget* out) {
  if (!dc) return false;
  // A target DC wins over a selected bitmap. With neither, false is returned and *out is left
  // untouched.
  if (dc->hasTarget) {
    *out = dc->target;
    return true;
  }
  if (dc->bitmap) {
    *out = dc->bitmap->target;
    return true;
  }
  return false;
}

int GetDeviceCaps(HDC dc, int index) {
  int bpp = 0;
  GdiTarget t;
  // Target DCs and memory DCs with a bitmap report their own buffer's depth; the screen DC and a
  // memory DC without a bitmap report the display's depth.
  if (dc && !dc->screen && GdiGetTarget(dc, &t)) {
    bpp = t.format.bitCount;
  } else {
    bpp = DisplayBitsPerPixel();
  }
  switch (index) {
    case BITSPIXEL: {
      if (dc && dc->screen) {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Queued answers go only to the screen DC, one per call, ahead of the real depth.
        if (!g_queuedBpp.empty()) {
          int v = g_queuedBpp.front();
          g_queuedBpp.pop_front();
          return v;
        }
      }
      return bpp;
    }
    case PLANES:
      return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case HORZRES: {
      int w = 0, h = 0;
      DisplaySize(&w, &h);
      return w;
    }
    case VERTRES: {
      int w = 0, h = 0;
      DisplaySize(&w, &h);
      return h;
    }
    case RASTERCAPS:
      // Palette capabilities are reported only at 8 bits per pixel.
      return bpp == 8 ? RC_PALETTE : 0;
    case SIZEPALETTE:
      return bpp == 8 ? 256 : 0;
    default:
      return 0;
  }
}

constexpr int64_t kMaxRlePixels = 1 << 24;

bool GdiDibLayout(const BITMAPINFOHEADER* h, int maxSide, DibLayout* out) {
  // Checks the header and works out the byte sizes. The header size must be 40..1024, the width
  // positive, the height nonzero, and both sides within maxSide. The depth must be one that DIBs
  // use, and RLE needs its matching depth and a bottom-up picture.
  if (!h || h->biSize < 40 || h->biSize > 1024) return false;
  const int64_t width = h->biWidth;
  const int64_t height = h->biHeight;
  const int64_t absHeight = height < 0 ? -height : height;
  if (width <= 0 || width > maxSide || height == 0 || absHeight > maxSide) return false;
  const int bpp = h->biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  const DWORD comp = h->biCompression;
  if (comp == BI_RLE8 && (bpp != 8 || height < 0)) return false;
  if (comp == BI_RLE4 && (bpp != 4 || height < 0)) return false;
  if (comp == BI_BITFIELDS && bpp != 16 && bpp != 32) return false;
  // The three masks sit at 40: after a 40-byte header, or inside a longer one. A header
  // that ends among them would have them read past its end.
  if (comp == BI_BITFIELDS && h->biSize > 40 && h->biSize < 52) return false;
  if (comp > BI_BITFIELDS) return false;
  DWORD colours = 0;
  if (bpp <= 8) {
    // At 8 bits or less the table defaults to its full size and may not exceed it; above that only
    // biClrUsed entries count. For example, 8 bits with biClrUsed 0 gives 256 colours.
    colours = h->biClrUsed ? h->biClrUsed : (1u << bpp);
    if (colours > (1u << bpp)) return false;
  } else {
    if (h->biClrUsed > 65536) return false;
    colours = h->biClrUsed;
  }
  // For example, a 40-byte 8-bit header with 256 colours gives 40 + 1024 = 1064 bytes; BITFIELDS
  // after a 40-byte header adds 12 mask bytes.
  size_t header = h->biSize + ((comp == BI_BITFIELDS && h->biSize == 40) ? 12 : 0) + (size_t)colours * 4;
  size_t bits;
  if (comp == BI_RLE8 || comp == BI_RLE4) {
    if (h->biSizeImage == 0) return false;
    // Runs are decoded into a buffer of the whole picture, and a few bytes of runs can claim
    // any size: 4096 x 4096 pixels is far above any picture drawn.
    if (width * absHeight > kMaxRlePixels) return false;
    // For RLE, the bits size is the compressed stream length given in biSizeImage.
    bits = h->biSizeImage;
  } else {
    // Rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes, so the stride is 12.
    size_t stride = (((size_t)width * bpp + 31) / 32) * 4;
    bits = stride * (size_t)absHeight;
  }
  out->headerBytes = header;
  out->bitsBytes = bits;
  out->width = (int)width;
  out->height = (int)absHeight;
  out->topDown = height < 0;
  out->colours = colours;
  return true;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
  if (bits) *bits = nullptr;
  if (!info) return nullptr;
  DibLayout L;
  if (!GdiDibLayout(&info->bmiHeader, 1 << 15, &L)) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) return nullptr;
  // Defaults are 5-5-5 masks for 16 bits and 8-8-8 for 24 and 32 bits. With BITFIELDS the three
  // masks are read from byte 40 of info.
  GdiPixelFormat fmt{h.biBitCount, 0, 0, 0};
  if (h.biBitCount == 16) {
    fmt.rMask = 0x7C00;
    fmt.gMask = 0x03E0;
    fmt.bMask = 0x001F;
  } else if (h.biBitCount >= 24) {
    fmt.rMask = 0xFF0000;
    fmt.gMask = 0xFF00;
    fmt.bMask = 0xFF;
  }
  if (h.biCompression == BI_BITFIELDS) {
    const DWORD* masks = reinterpret_cast<const DWORD*>(reinterpret_cast<const BYTE*>(info) + 40);
    fmt.rMask = masks[0];
    fmt.gMask = masks[1];
    fmt.bMask = masks[2];
  }
  if (h.biBitCount < 8) return nullptr;  // the layer draws only into 8 bits and more
  BYTE* mem = static_cast<BYTE*>(std::calloc(L.bitsBytes + 4, 1));
  if (!mem) return nullptr;
  GdiBitmap* bm = new GdiBitmap();
  bm->memory = mem;
  // Recovers the padded row size that GdiDibLayout multiplied by the height.
  const LONG stride = (LONG)(L.bitsBytes / L.height);
  bm->target.width = L.width;
  bm->target.height = L.height;
  bm->target.format = fmt;
  // A bottom-up bitmap's target starts at the last stored row and steps backwards, so target row 0
  // is the visual top. For example, height 10 and stride 12 give bits = mem + 108 and pitch −12.
  // *bits still receives mem, the first stored row.
  if (L.topDown) {
    bm->target.bits = mem;
    bm->target.pitch = stride;
  } else {
    bm->target.bits = mem + (size_t)stride * (L.height - 1);
    bm->target.pitch = -stride;
  }
  if (bits) *bits = mem;
  return bm;
}

namespace {

// Decoded source: one entry per pixel, -1 where an RLE image skips pixels.
struct DibReader {
  const BITMAPINFOHEADER* h;
  const BYTE* bits;
  DibLayout L;
  const RGBQUAD* table;
  Field fr, fg, fb;
  size_t stride;
  std::vector<int> rle;  // palette indices, visual rows top-down, -1 skipped

  bool Init(const BITMAPINFO* info, const void* data) {
    h = &info->bmiHeader;
    bits = static_cast<const BYTE*>(data);
    if (!GdiDibLayout(h, 1 << 15, &L)) return false;
    const BYTE* base = reinterpret_cast<const BYTE*>(info);
    // Same default masks as CreateDIBSection, used when the header has no BITFIELDS.
    DWORD rm = 0x7C00, gm = 0x03E0, bm = 0x1F;
    if (h->biBitCount >= 24) {
      rm = 0xFF0000;
      gm = 0xFF00;
      bm = 0xFF;
    }
    if (h->biCompression == BI_BITFIELDS) {
      const BYTE* m = base + 40;
      // The masks are read byte by byte, little-endian, so no alignment is needed.
      auto rd = [](const BYTE* p) { return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24; };
      rm = rd(m);
      gm = rd(m + 4);
      bm = rd(m + 8);
    }
    fr = ColorFieldOf(rm);
    fg = ColorFieldOf(gm);
    fb = ColorFieldOf(bm);
    // The colour table follows the header, after the 12 mask bytes when a 40-byte header uses
    // BITFIELDS.
    table = reinterpret_cast<const RGBQUAD*>(base + h->biSize +
                                             ((h->biCompression == BI_BITFIELDS && h->biSize == 40) ? 12 : 0));
    stride = (((size_t)L.width * h->biBitCount + 31) / 32) * 4;
    if (h->biCompression == BI_RLE8 || h->biCompression == BI_RLE4) DecodeRle();
    return true;
  }

  void DecodeRle() {
    // Every pixel starts as skipped (-1). A nonzero count repeats its value; a zero count is an
    // escape whose value 0 ends the line, 1 ends the picture, and 2 moves right and up by the next
    // two bytes. Larger values give an absolute run of that many literal pixels. The loop stops
    // when fewer than two bytes remain or y passes the top.
    rle.assign((size_t)L.width * L.height, -1);
    const bool four = h->biCompression == BI_RLE4;
    const size_t n = L.bitsBytes;
    size_t i = 0;
    int x = 0, y = 0;  // y counts storage rows from the bottom
    auto put = [&](int idx) {
      // Pixels outside the picture are dropped but still advance x. Storage row y, counted from
      // the bottom, maps to visual row height − 1 − y.
      if (x < L.width && y < L.height) rle[(size_t)(L.height - 1 - y) * L.width + x] = idx;
      ++x;
    };
    while (i + 1 < n && y < L.height) {
      BYTE count = bits[i], value = bits[i + 1];
      i += 2;
      if (count) {
        // RLE4 runs alternate the value's high nibble, then its low nibble.
        for (int k = 0; k < count; ++k) put(four ? ((k & 1) ? (value & 15) : (value >> 4)) : value);
        continue;
      }
      if (value == 0) {
        x = 0;
        ++y;
      } else if (value == 1) {
        break;
      } else if (value == 2) {
        if (i + 1 >= n) break;
        x += bits[i];
        y += bits[i + 1];
        i += 2;
      } else {
        // Absolute runs are padded to an even byte count. RLE8 with 3 pixels uses 3 bytes and
        // advances 4; RLE4 with 5 pixels also uses 3 bytes and advances 4.
        size_t bytes = four ? (value + 1) / 2 : value;
        if (i + bytes > n) break;
        for (int k = 0; k < value; ++k) {
          BYTE b = four ? bits[i + k / 2] : bits[i + k];
          put(four ? ((k & 1) ? (b & 15) : (b >> 4)) : b);
        }
        i += (bytes + 1) & ~(size_t)1;
      }
    }
  }

  // Colour of the pixel at visual row v (top-down), column x; false when skipped.
  bool Get(int v, int x, BYTE* r, BYTE* g, BYTE* b) const {
    // For RLE the decoded index is used directly. Otherwise the visual row is mapped to its stored
    // row (flipped for bottom-up) and the pixel is read at the source depth.
    int idx = -1;
    if (!rle.empty()) {
      idx = rle[(size_t)v * L.width + x];
      if (idx < 0) return false;
    } else {
      const int row = L.topDown ? v : (L.height - 1 - v);
      const BYTE* p = bits + (size_t)row * stride;
      switch (h->biBitCount) {
        case 1:
          // At 1 bit the leftmost pixel is the most significant bit; at 4 bits it is the high
          // nibble.
          idx = (p[x >> 3] >> (7 - (x & 7))) & 1;
          break;
        case 4:
          idx = (x & 1) ? (p[x >> 1] & 15) : (p[x >> 1] >> 4);
          break;
        case 8:
          idx = p[x];
          break;
        case 16: {
          DWORD w = p[x * 2] | (DWORD)p[x * 2 + 1] << 8;
          *r = Expand(w, fr);
          *g = Expand(w, fg);
          *b = Expand(w, fb);
          return true;
        }
        case 24:
          *b = p[x * 3];
          *g = p[x * 3 + 1];
          *r = p[x * 3 + 2];
          return true;
        case 32: {
          const BYTE* q = p + x * 4;
          DWORD w = q[0] | (DWORD)q[1] << 8 | (DWORD)q[2] << 16 | (DWORD)q[3] << 24;
          *r = Expand(w, fr);
          *g = Expand(w, fg);
          *b = Expand(w, fb);
          return true;
        }
      }
    }
    // An index beyond the colour table reads as black.
    if ((DWORD)idx >= L.colours) {
      *r = *g = *b = 0;
      return true;
    }
    *r = table[idx].rgbRed;
    *g = table[idx].rgbGreen;
    *b = table[idx].rgbBlue;
    return true;
  }
};

}  // namespace

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  GdiTarget t;
  if (!dc || !bits || !info || !GdiGetTarget(dc, &t)) return 0;
  DibReader rd;
  if (!rd.Init(info, bits)) return 0;
  if (width > (DWORD)rd.L.width || height > (DWORD)rd.L.height) {
    width = width > (DWORD)rd.L.width ? rd.L.width : width;
    height = height > (DWORD)rd.L.height ? rd.L.height : height;
  }
  // Source rows: bottom-up DIBs count ySrc from the bottom, top-down ones from the top.
  const int64_t top = rd.L.topDown ? (int64_t)ySrc : (int64_t)rd.L.height - ySrc - (int64_t)height;
  const PixelWriter writer(t.format);
  for (int64_t dy = 0; dy < (int64_t)height; ++dy) {
    const int64_t v = top + dy;
    const int64_t ty = (int64_t)yDest + dy;
    if (v < 0 || v >= rd.L.height || ty < 0 || ty >= t.height) continue;
    BYTE* row = t.bits + (ptrdiff_t)ty * t.pitch;
    for (int64_t dx = 0; dx < (int64_t)width; ++dx) {
      const int64_t sx = (int64_t)xSrc + dx;
      const int64_t tx = (int64_t)xDest + dx;
      if (sx < 0 || sx >= rd.L.width || tx < 0 || tx >= t.width) continue;
      BYTE r, g, b;
      if (rd.Get((int)v, (int)sx, &r, &g, &b)) writer.Store(row, (int)tx, r, g, b);
    }
  }
  return lines ? (int)lines : (int)height;
}

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, PALETTEENTRY* entries) {
  // A null array asks for the palette size, 256. Copying stops at count or at the end of the
  // palette, and the number copied is returned.
  if (!entries) return 256;
  const PALETTEENTRY* pal = SystemPalette();
  UINT n = 0;
  for (; n < count && start + n < 256; ++n) entries[n] = pal[start + n];
  return n;
}

namespace testing_hooks {

void QueueScreenBitsPerPixel(const std::vector<int>& answers) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Replaces any answers still queued.
  g_queuedBpp.assign(answers.begin(), answers.end());
}

}  // namespace testing_hooks
