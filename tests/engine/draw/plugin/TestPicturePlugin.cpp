// A picture plug-in for the loader's tests. Its format: "TSPI", width, height and a mode
// (32-bit little-endian each), then width x height RGB triples, top line first. Mode 0 decodes
// honestly; mode 1 hands back fewer rows than its header claims; mode 2 has no picture
// information; mode 3 decodes at another size than it reported.
#include "platform/plugin.h"

#include <cstdlib>
#include <cstring>

namespace {

unsigned U32(const char* p) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  return u[0] | u[1] << 8 | u[2] << 16 | (unsigned)u[3] << 24;
}

bool Header(const char* buf, int32_t len, unsigned* w, unsigned* h, unsigned* mode) {
  if (!buf || len < 16 || std::memcmp(buf, "TSPI", 4) != 0) return false;
  *w = U32(buf + 4);
  *h = U32(buf + 8);
  *mode = U32(buf + 12);
  return *w > 0 && *h > 0 && *w <= 256 && *h <= 256 && 16 + (int64_t)*w * *h * 3 <= len;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int IsSupported(const char*, const void* dw) {
  return dw && std::memcmp(dw, "TSPI", 4) == 0;
}

__attribute__((visibility("default"))) int GetPictureInfo(const char* buf, int32_t len, unsigned,
                                                          PictureInfo* info) {
  unsigned w, h, mode;
  if (!Header(buf, len, &w, &h, &mode) || mode == 2) return 1;
  info->width = (int32_t)w;
  info->height = (int32_t)h;
  info->colorDepth = 24;
  return 0;
}

__attribute__((visibility("default"))) int GetPicture(const char* buf, int32_t len, unsigned,
                                                      HLOCAL* pHBInfo, HLOCAL* pHBm, void*, int32_t) {
  unsigned w, h, mode;
  if (!Header(buf, len, &w, &h, &mode)) return 1;
  const unsigned outW = mode == 3 ? w + 1 : w;
  const size_t stride = ((size_t)outW * 3 + 3) & ~(size_t)3;
  BITMAPINFOHEADER* header = static_cast<BITMAPINFOHEADER*>(std::calloc(1, sizeof(BITMAPINFOHEADER)));
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = (int32_t)outW;
  header->biHeight = (int32_t)h;
  header->biPlanes = 1;
  header->biBitCount = 24;
  const size_t rows = mode == 1 ? 1 : h;
  unsigned char* bits = static_cast<unsigned char*>(std::calloc(stride * rows, 1));
  for (size_t r = 0; r < rows; ++r)
    for (unsigned x = 0; x < w; ++x) {
      const char* src = buf + 16 + ((size_t)(h - 1 - r) * w + x) * 3;
      unsigned char* dst = bits + r * stride + x * 3;
      dst[0] = (unsigned char)src[2];
      dst[1] = (unsigned char)src[1];
      dst[2] = (unsigned char)src[0];
    }
  *pHBInfo = header;
  *pHBm = bits;
  return 0;
}
}
