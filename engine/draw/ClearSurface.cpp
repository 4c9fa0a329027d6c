#include "engine/draw/ClearSurface.h"

#include "engine/draw/PixelFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// One row of n pixels of `bytes` bytes each from a pattern: the first pixel is written, then
// the filled part is doubled until the row is full.
void FillRow(BYTE* row, const BYTE* pixel, int bytes, int n) {
  const size_t total = size_t(n) * bytes;
  std::memcpy(row, pixel, bytes);
  size_t done = bytes;
  while (done < total) {
    const size_t chunk = std::min(done, total - done);
    std::memcpy(row + done, row, chunk);
    done += chunk;
  }
}

// A run of `total` bytes from a 2- or 4-byte pixel: eight bytes of the pattern per store,
// which the compiler widens to vector stores; the pattern's period divides eight, so the tail
// is its start.
void FillRun(BYTE* p, const BYTE* pixel, int bytes, size_t total) {
  BYTE pattern[8];
  for (int i = 0; i < 8; i += bytes) std::memcpy(pattern + i, pixel, bytes);
  uint64_t word;
  std::memcpy(&word, pattern, 8);
  size_t i = 0;
  for (; i + 8 <= total; i += 8) std::memcpy(p + i, &word, 8);
  std::memcpy(p + i, pattern, total - i);
}

}  // namespace

void ClearSurface(const SurfaceInfo* pInfo, int type, DWORD fill, const RECT* rc) {
  if (!pInfo || !pInfo->pSurface) return;
  RECT r = pInfo->rcRect;
  if (rc) {
    r.left = std::max(rc->left, r.left);
    r.top = std::max(rc->top, r.top);
    r.right = std::min(rc->right, r.right);
    r.bottom = std::min(rc->bottom, r.bottom);
  }
  if (r.left >= r.right || r.top >= r.bottom) return;
  const int n = r.right - r.left;
  const ptrdiff_t pitch = pInfo->lPitch;

  BYTE pixel[4];
  int bytes = 0;
  bool keepByte3 = false;
  switch (type) {
    case eSurface_RGB565:
    case eSurface_RGB555:
      bytes = 2;
      StorePixel16(pixel, WORD(fill));
      break;
    case eSurface_RGB888:
    case eSurface_BGR888:
      bytes = 3;
      StorePixel24(pixel, fill);
      break;
    case eSurface_XRGB8888:
    case eSurface_XBGR8888:
      bytes = 4;
      StorePixel32Value(pixel, fill);
      break;
    case eSurface_RGB565A4:
    case eSurface_RGB555A4:
      bytes = 4;
      keepByte3 = true;
      StorePixel16(pixel, WORD(fill));
      pixel[2] = 0;
      pixel[3] = 0;
      break;
    case eSurface_ARGB8888:
    case eSurface_ABGR8888:
      bytes = 4;
      StorePixel32Value(pixel, fill & 0x00FFFFFF);
      break;
    default:
      return;
  }

  if (!keepByte3 && (bytes == 2 || bytes == 4)) {
    const size_t rowBytes = size_t(n) * bytes;
    BYTE* first = pInfo->pSurface + ptrdiff_t(r.top) * pitch + ptrdiff_t(r.left) * bytes;
    // Whole rows without padding between them are one run.
    if (ptrdiff_t(rowBytes) == pitch) {
      FillRun(first, pixel, bytes, rowBytes * size_t(r.bottom - r.top));
      return;
    }
    for (int y = r.top; y < r.bottom; ++y) FillRun(first + ptrdiff_t(y - r.top) * pitch, pixel, bytes, rowBytes);
    return;
  }

  for (int y = r.top; y < r.bottom; ++y) {
    BYTE* row = pInfo->pSurface + ptrdiff_t(y) * pitch + ptrdiff_t(r.left) * bytes;
    if (keepByte3) {
      for (int i = 0; i < n; ++i) std::memcpy(row + 4 * i, pixel, 3);
    } else {
      FillRow(row, pixel, bytes, n);
    }
  }
}
