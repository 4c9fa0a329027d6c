#include "platform/olepicture.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
// stb's asserts check its own decoding state, and damaged files reach some of them (a JPEG
// Huffman code that does not match its table). Release builds drop them and stb then fails
// the picture; a debug build must not end the game on a bad file either.
#define STBI_ASSERT(x) ((void)0)
// A JPEG scan may name a Huffman table that no segment defined, and stb then decodes with
// whatever its fresh decoder block held, indexing its tables with it. Cleared blocks make such
// a table empty: the scan fails instead of reading outside.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(p, size) std::realloc(p, size)
#define STBI_FREE(p) std::free(p)
#include <stb/stb_image.h>

const IID IID_IPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

namespace {

// 4096 x 4096; the game's pictures are a small fraction of that.
constexpr int64_t kMaxPicturePixels = 1 << 24;

// stb_image 2.27 builds a JPEG Huffman table from its 16 code counts before it checks that
// they fit the table's 256 entries, and writes past the table when they do not. It only ever
// reads a table right after the bytes FF C4, so every such place is read here as stb would
// (0 past the end) and a table that does not fit refuses the file. A file that needs more
// looking than any real picture is refused too.
bool JpegHuffmanTablesFit(const BYTE* p, size_t n) {
  // stb takes any run of FF bytes before the start-of-image marker.
  size_t start = 0;
  while (start < n && p[start] == 0xFF) ++start;
  if (start == 0 || start >= n || p[start] != 0xD8) return true;
  auto at = [&](size_t i) -> unsigned { return i < n ? p[i] : 0u; };
  long budget = 1L << 22;
  for (size_t i = start + 1; i + 1 < n; ++i) {
    if (p[i] != 0xFF || p[i + 1] != 0xC4) continue;
    size_t k = i + 2;
    long left = (long)(at(k) << 8 | at(k + 1)) - 2;
    k += 2;
    while (left > 0 && k < n) {
      unsigned count = 0;
      for (size_t j = 0; j < 16; ++j) count += at(k + 1 + j);
      if (count > 256 || (budget -= 17) < 0) return false;
      k += 17 + count;
      left -= 17 + (long)count;
    }
  }
  return true;
}

// stb_image grows its buffer of compressed PNG data to a chunk's stated length before it
// reads the chunk, so a chunk running past the end of the file is refused first.
bool PngChunksFit(const BYTE* p, size_t n) {
  static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n < 8 || std::memcmp(p, kSignature, 8) != 0) return true;
  size_t i = 8;
  while (i + 8 <= n) {
    const uint64_t length = (uint64_t)p[i] << 24 | (uint64_t)p[i + 1] << 16 | (uint64_t)p[i + 2] << 8 | p[i + 3];
    if (length > n - i - 8) return false;
    if (std::memcmp(p + i + 4, "IEND", 4) == 0) break;
    i += 8 + (size_t)length + 4;  // and the CRC
  }
  return true;
}

uint32_t Le16(const BYTE* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
uint32_t Le32(const BYTE* p) { return Le16(p) | Le16(p + 2) << 16; }

// The most pixels n bytes of each format can describe, so that a few bytes claiming a large
// picture are refused instead of decoding to a black one (stb reads zeros past the end).
// BMP (stb takes no run-length BMPs): the rows as stored. PNG: deflate gives at most 1032
// bytes per byte and a pixel takes at least one bit. GIF: a code of at least 3 bits gives at
// most 4096 pixels. JPEG: an 8 x 8 block takes at least one bit.
bool PixelsFitBytes(const BYTE* p, size_t n, int w, int h) {
  const uint64_t pixels = (uint64_t)w * (uint64_t)h;
  if (n >= 2 && p[0] == 'B' && p[1] == 'M') {
    if (n < 30) return false;
    const uint32_t headerSize = Le32(p + 14);
    const uint32_t bpp = headerSize == 12 ? Le16(p + 24) : Le16(p + 28);
    if (bpp == 0 || bpp > 32) return false;
    const uint64_t stride = ((uint64_t)w * bpp + 31) / 32 * 4;
    const uint64_t headers = 14 + (uint64_t)headerSize;
    return headers <= n && stride * (uint64_t)h <= n - headers;
  }
  if (n >= 8 && p[0] == 0x89 && p[1] == 'P') return pixels <= (uint64_t)n * 1032 * 8;
  if (n >= 3 && std::memcmp(p, "GIF", 3) == 0) return pixels <= (uint64_t)n * 8 / 3 * 4096;
  return pixels <= (uint64_t)n * 8 * 64;
}

class MemoryStream : public IStream {
 public:
  MemoryStream(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG r = --m_refs;
    if (!r) delete this;
    return r;
  }
  HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override {
    size_t left = m_size - m_pos;
    size_t n = bytes < left ? bytes : left;
    if (n) std::memcpy(buffer, m_data + m_pos, n);
    m_pos += n;
    if (read) *read = (ULONG)n;
    return n == bytes ? S_OK : S_FALSE;
  }

 private:
  ~MemoryStream() override = default;
  std::atomic<ULONG> m_refs{1};
  const BYTE* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

class Picture : public IPicture {
 public:
  Picture(int width, int height, BYTE* rgba) : m_width(width), m_height(height), m_rgba(rgba) {}
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG r = --m_refs;
    if (!r) delete this;
    return r;
  }
  HRESULT get_Width(LONG* width) override {
    if (!width) return E_POINTER;
    *width = MulDiv(m_width, 2540, 96);
    return S_OK;
  }
  HRESULT get_Height(LONG* height) override {
    if (!height) return E_POINTER;
    *height = MulDiv(m_height, 2540, 96);
    return S_OK;
  }
  HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc,
                 LONG cySrc, const RECT*) override {
    GdiTarget t;
    if (!dc || !GdiGetTarget(dc, &t)) return E_INVALIDARG;
    if (cx == 0 || cy == 0 || cxSrc == 0 || cySrc == 0) return E_INVALIDARG;
    const double hmW = MulDiv(m_width, 2540, 96), hmH = MulDiv(m_height, 2540, 96);
    const int64_t w = std::llabs((long long)cx), h = std::llabs((long long)cy);
    for (int64_t dy = 0; dy < h; ++dy) {
      const int64_t ty = cy > 0 ? y + dy : y - 1 - dy;
      if (ty < 0 || ty >= t.height) continue;
      const double sy = ySrc + (dy + 0.5) * (double)cySrc / (double)h;
      int64_t row = (int64_t)std::floor((hmH - sy) * m_height / hmH);
      if (row < 0 || row >= m_height) continue;
      for (int64_t dx = 0; dx < w; ++dx) {
        const int64_t tx = cx > 0 ? x + dx : x - 1 - dx;
        if (tx < 0 || tx >= t.width) continue;
        const double sx = xSrc + (dx + 0.5) * (double)cxSrc / (double)w;
        int64_t col = (int64_t)std::floor(sx * m_width / hmW);
        if (col < 0 || col >= m_width) continue;
        const BYTE* p = m_rgba + ((size_t)row * m_width + (size_t)col) * 4;
        if (p[3] == 0) continue;
        GdiStorePixel(t, (int)tx, (int)ty, p[0], p[1], p[2]);
      }
    }
    return S_OK;
  }

 private:
  ~Picture() override { stbi_image_free(m_rgba); }
  std::atomic<ULONG> m_refs{1};
  int m_width;
  int m_height;
  BYTE* m_rgba;
};

}  // namespace

HRESULT CreateStreamOnMemory(const void* data, size_t size, IStream** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!data && size) return E_INVALIDARG;
  *out = new MemoryStream(static_cast<const BYTE*>(data), size);
  return S_OK;
}

HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!stream || size <= 0) return E_INVALIDARG;
  if (!(iid == IID_IPicture)) return E_NOINTERFACE;
  std::vector<BYTE> data((size_t)size);
  ULONG read = 0;
  stream->Read(data.data(), (ULONG)size, &read);
  if (read == 0 || read > (ULONG)INT_MAX) return E_FAIL;
  int w = 0, h = 0, n = 0;
  // The decoder sizes (and for GIF clears) its buffers from the header before it reads a
  // pixel, so a few bytes claiming 16384 x 16384 would take gigabytes.
  if (!JpegHuffmanTablesFit(data.data(), read) || !PngChunksFit(data.data(), read) ||
      !stbi_info_from_memory(data.data(), (int)read, &w, &h, &n) || w <= 0 || h <= 0 ||
      (int64_t)w * h > kMaxPicturePixels || !PixelsFitBytes(data.data(), read, w, h))
    return E_FAIL;
  BYTE* rgba = stbi_load_from_memory(data.data(), (int)read, &w, &h, &n, 4);
  if (!rgba) return E_FAIL;
  if (w <= 0 || h <= 0) {
    stbi_image_free(rgba);
    return E_FAIL;
  }
  *out = static_cast<IPicture*>(new Picture(w, h, rgba));
  return S_OK;
}
