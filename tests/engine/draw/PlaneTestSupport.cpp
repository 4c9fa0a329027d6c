/*
 * Helpers for plane tests. TestScreen puts the emulated display into a chosen mode and registers
 * it as the current screen with a 640x480 primary. PictureDir works in a temporary directory that
 * holds the picture plugin. SamplePicture draws a fixed eight-colour pattern that MakeBmp, MakePng
 * and MakeGif encode as file bytes in memory. TruncateToType and Snapshot give what a surface of a
 * given type holds.
 */
#include "PlaneTestSupport.h"

#include "engine/draw/CurrentScreen.h"
#include "engine/draw/ScreenBpp.h"
#include "engine/draw/SurfaceType.h"
#include "platform/ddraw.h"
#include "platform/testing_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

TestScreen::TestScreen(int bpp, bool bgr, bool use555) {
  // The display is reset before the DirectDraw object is made, so settings from an earlier screen
  // are gone; the primary is kept out of system memory.
  testing_hooks::ResetDisplay();
  m_dd = std::make_unique<CDirectDrawBaseM>(true);
  m_primary = std::make_unique<CFastPlane>();
  m_primary->SetSystemMemory(false);
  ChangeMode(bpp, bgr, use555);
}

TestScreen::~TestScreen() {
  // Unregisters the screen before freeing the primary and the DirectDraw object the link refers
  // to, then resets the display and recomputes the cached depth.
  SetCurrentScreen(nullptr);
  m_primary.reset();
  m_dd.reset();
  testing_hooks::ResetDisplay();
  UpdateScreenBpp();
}

void TestScreen::ChangeMode(int bpp, bool bgr, bool use555) {
  testing_hooks::SetDisplayBgrOrder(bgr);
  testing_hooks::SetDisplay16Bit555(use555);
  IDirectDraw* dd = m_dd->Get();
  ASSERT_NE(dd, nullptr);
  // A bpp of 0 means the desktop mode: the cooperative level goes back to normal and the display
  // mode is restored. An ASSERT failure returns from this function, which skips registration and
  // the primary.
  if (bpp) {
    ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(dd->SetDisplayMode(640, 480, bpp), DD_OK);
  } else {
    dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    dd->RestoreDisplayMode();
  }
  // The primary is created after registering, and UpdateScreenBpp runs last so that the cached
  // depth follows the new mode.
  Register();
  ASSERT_EQ(m_primary->CreatePrimary(640, 480), 0);
  UpdateScreenBpp();
}

void TestScreen::Register() {
  ScreenLink link{m_dd->Get(), m_primary.get(), 640, 480};
  SetCurrentScreen(&link);
}

// m_cwd changes the working directory to the temporary one; the plugin's bytes are then written
// into it as spi/iftst.spi.
PictureDir::PictureDir() : m_cwd(m_dir.path()) {
  std::ifstream in(LUNO_TEST_PICTURE_PLUGIN, std::ios::binary);
  EXPECT_TRUE(in.good()) << LUNO_TEST_PICTURE_PLUGIN;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  m_dir.write("spi/iftst.spi", bytes);
}

TestPicture SamplePicture(int width, int height) {
  // Every channel is 0 or a multiple of 8, so 5-bit channels hold these colours exactly.
  static const COLORREF colours[] = {RGB(0, 0, 0),     RGB(248, 0, 0),   RGB(0, 248, 0),
                                     RGB(0, 0, 248),   RGB(248, 248, 248), RGB(128, 64, 32),
                                     RGB(8, 136, 200), RGB(240, 16, 96)};
  TestPicture p{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.pixels.push_back(colours[(x * 3 + y * 5 + 1) % 8]);
  return p;
}

namespace {

// Put16 and Put32 write little-endian into bytes already present. Append32 grows the string first,
// and Append32BE appends the most significant byte first.
void Put16(std::string& s, size_t at, unsigned v) {
  s[at] = (char)(v & 0xFF);
  s[at + 1] = (char)((v >> 8) & 0xFF);
}
void Put32(std::string& s, size_t at, unsigned v) {
  for (int i = 0; i < 4; ++i) s[at + i] = (char)((v >> (8 * i)) & 0xFF);
}
void Append32(std::string& s, unsigned v) {
  s.resize(s.size() + 4);
  Put32(s, s.size() - 4, v);
}
void Append32BE(std::string& s, unsigned v) {
  for (int i = 3; i >= 0; --i) s.push_back((char)((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string MakeBmp(const TestPicture& pic, int bpp, BmpKind kind) {
  std::vector<COLORREF> table;
  std::map<COLORREF, int> index;
  // Palette entries follow the order of first appearance and are padded with black to 2^bpp
  // entries.
  if (bpp <= 8) {
    for (COLORREF c : pic.pixels)
      if (!index.count(c)) {
        index[c] = (int)table.size();
        table.push_back(c);
      }
    EXPECT_LE(table.size(), (size_t)(1u << bpp));
    table.resize(1u << bpp, 0);
  }
  const bool rle = kind == BmpKind::Rle;
  const bool bitfields = kind == BmpKind::BitFields565 || (bpp == 32 && kind == BmpKind::BitFields565);
  const bool topDown = kind == BmpKind::TopDown;
  // Rows are padded to whole 32-bit words. A width of 5 at 24 bits is 120 bits, rounded up to 128,
  // which gives 16 bytes.
  const size_t stride = (((size_t)pic.width * bpp + 31) / 32) * 4;
  std::string rows;
  if (rle) {
    // Encoded runs per row (bottom-up), as absolute runs of one pixel repeated.
    EXPECT_TRUE(bpp == 8 || bpp == 4);
    // Each pixel is its own encoded run of count 1, and a 4-bit run repeats the index in both
    // nibbles. Each row ends with 0 0 and the picture with 0 1.
    for (int y = pic.height - 1; y >= 0; --y) {
      for (int x = 0; x < pic.width; ++x) {
        int idx = index[pic.At(x, y)];
        rows.push_back((char)1);
        rows.push_back((char)(bpp == 8 ? idx : (idx << 4 | idx)));
      }
      rows.push_back(0);
      rows.push_back(0);
    }
    rows.push_back(0);
    rows.push_back(1);
  } else {
    rows.assign(stride * pic.height, '\0');
    for (int vy = 0; vy < pic.height; ++vy) {
      // Rows are stored bottom-up unless top-down is asked for, in which case the header height is
      // negative.
      const int row = topDown ? vy : pic.height - 1 - vy;
      char* p = &rows[(size_t)row * stride];
      for (int x = 0; x < pic.width; ++x) {
        const COLORREF c = pic.At(x, vy);
        const unsigned r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        switch (bpp) {
          case 1:
            // 1-bit pixels fill from the top bit, and 4-bit pixels fill the high nibble first.
            p[x >> 3] |= (char)(index[c] << (7 - (x & 7)));
            break;
          case 4:
            p[x >> 1] |= (char)((x & 1) ? index[c] : index[c] << 4);
            break;
          case 8:
            p[x] = (char)index[c];
            break;
          case 16: {
            // 16-bit pixels are 565 when bit fields are written, otherwise 555, as BI_RGB 16-bit
            // pixels are read.
            unsigned v = bitfields ? ((r >> 3) << 11 | (g >> 2) << 5 | b >> 3) : ((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
            p[x * 2] = (char)(v & 0xFF);
            p[x * 2 + 1] = (char)(v >> 8);
            break;
          }
          case 24:
            p[x * 3] = (char)b;
            p[x * 3 + 1] = (char)g;
            p[x * 3 + 2] = (char)r;
            break;
          case 32:
            p[x * 4] = (char)b;
            p[x * 4 + 1] = (char)g;
            p[x * 4 + 2] = (char)r;
            p[x * 4 + 3] = (char)0x7F;  // unused byte, must not show
            break;
        }
      }
    }
  }
  // The header is 54 bytes: the 14-byte file header and the 40-byte info header. Offsets 10 and 2
  // are filled once the palette and rows are known.
  std::string header(54, '\0');
  header[0] = 'B';
  header[1] = 'M';
  Put32(header, 14, 40);
  Put32(header, 18, (unsigned)pic.width);
  Put32(header, 22, (unsigned)(topDown ? -pic.height : pic.height));
  Put16(header, 26, 1);
  Put16(header, 28, (unsigned)bpp);
  Put32(header, 30, rle ? (bpp == 8 ? BI_RLE8 : BI_RLE4) : (bitfields ? BI_BITFIELDS : BI_RGB));
  Put32(header, 34, (unsigned)rows.size());
  std::string extra;
  // Bit-field masks follow the info header: 565 for 16 bits, 8-8-8 otherwise.
  if (bitfields) {
    if (bpp == 16) {
      Append32(extra, 0xF800);
      Append32(extra, 0x07E0);
      Append32(extra, 0x001F);
    } else {
      Append32(extra, 0xFF0000);
      Append32(extra, 0xFF00);
      Append32(extra, 0xFF);
    }
  }
  // Palette entries are stored as blue, green, red and zero.
  for (COLORREF c : table) {
    extra.push_back((char)GetBValue(c));
    extra.push_back((char)GetGValue(c));
    extra.push_back((char)GetRValue(c));
    extra.push_back(0);
  }
  std::string file = header + extra;
  Put32(file, 10, (unsigned)file.size());
  file += rows;
  Put32(file, 2, (unsigned)file.size());
  return file;
}

namespace {

// The reflected CRC-32 that PNG uses, with polynomial 0xEDB88320. 0u - (crc & 1) is all ones only
// when the low bit is set, so the polynomial is folded in only then.
unsigned Crc32(const std::string& data) {
  unsigned crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Writes one PNG chunk: the big-endian body length, then the type and body, then the CRC of the
// type and body.
void Chunk(std::string& png, const char* type, const std::string& body) {
  Append32BE(png, (unsigned)body.size());
  std::string typed = std::string(type, 4) + body;
  png += typed;
  Append32BE(png, Crc32(typed));
}

}  // namespace

std::string MakePng(const TestPicture& pic, const std::vector<BYTE>* alpha) {
  const int channels = alpha ? 4 : 3;
  std::string raw;
  for (int y = 0; y < pic.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < pic.width; ++x) {
      const COLORREF c = pic.At(x, y);
      raw.push_back((char)GetRValue(c));
      raw.push_back((char)GetGValue(c));
      raw.push_back((char)GetBValue(c));
      if (alpha) raw.push_back((char)(*alpha)[(size_t)y * pic.width + x]);
    }
  }
  // zlib stream of stored blocks.
  std::string z = "\x78\x01";
  // Each stored block carries at most 65535 bytes with its length and that length's complement.
  // The at == 0 test lets an empty picture still emit one final block.
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back((char)(n & 0xFF));
    z.push_back((char)(n >> 8));
    z.push_back((char)(~n & 0xFF));
    z.push_back((char)((~n >> 8) & 0xFF));
    z += raw.substr(at, n);
    if (last) break;
  }
  // Adler-32 of the raw rows, appended big-endian as zlib requires.
  unsigned a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Append32BE(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Append32BE(ihdr, (unsigned)pic.width);
  Append32BE(ihdr, (unsigned)pic.height);
  // Bit depth 8, colour type 6 (RGBA) or 2 (RGB), then zero for the compression, filter and
  // interlace methods.
  ihdr.push_back(8);
  ihdr.push_back((char)(channels == 4 ? 6 : 2));
  ihdr.push_back(0);
  ihdr.push_back(0);
  ihdr.push_back(0);
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

std::string MakeGif(const TestPicture& pic, const COLORREF* transparent) {
  std::vector<COLORREF> table;
  std::map<COLORREF, int> index;
  for (COLORREF c : pic.pixels)
    if (!index.count(c)) {
      index[c] = (int)table.size();
      table.push_back(c);
    }
  EXPECT_LE(table.size(), 4u);
  table.resize(4, 0);
  std::string gif = "GIF89a";
  auto put16 = [&gif](unsigned v) {
    gif.push_back((char)(v & 0xFF));
    gif.push_back((char)(v >> 8));
  };
  put16((unsigned)pic.width);
  put16((unsigned)pic.height);
  gif += std::string{(char)0x81, 0, 0};  // a global table of four colours
  for (COLORREF c : table) gif += std::string{(char)GetRValue(c), (char)GetGValue(c), (char)GetBValue(c)};
  if (transparent) {
    // A graphic control extension whose flag 1 marks the following byte as the transparent colour
    // index.
    gif += std::string{(char)0x21, (char)0xF9, 4, 1, 0, 0};
    gif.push_back((char)index[*transparent]);
    gif.push_back(0);
  }
  gif.push_back(0x2C);
  put16(0);
  put16(0);
  put16((unsigned)pic.width);
  put16((unsigned)pic.height);
  gif.push_back(0);
  gif.push_back(2);  // minimum code size: codes of 3 bits, clear 4, end 5
  // A clear code before every two pixels keeps the table from growing past 3-bit codes.
  std::vector<int> codes;
  for (size_t i = 0; i < pic.pixels.size(); ++i) {
    if (i % 2 == 0) codes.push_back(4);
    codes.push_back(index[pic.pixels[i]]);
  }
  codes.push_back(5);
  std::string data;
  unsigned acc = 0;
  int bits = 0;
  // Codes are packed 3 bits each from the low end. For example, clear 4, colour 1 and colour 3
  // emit the byte 0xCC and carry one bit.
  for (int code : codes) {
    acc |= (unsigned)code << bits;
    bits += 3;
    while (bits >= 8) {
      data.push_back((char)(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits) data.push_back((char)acc);
  // The data goes out in sub-blocks of at most 255 bytes, each led by its length; a zero block and
  // the trailer 0x3B close the file.
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    gif.push_back((char)n);
    gif += data.substr(at, n);
  }
  gif.push_back(0);
  gif.push_back(0x3B);
  return gif;
}

// Round-trips the colour through the surface's pixel format, giving the colour a plane of that
// type would hold for it.
COLORREF TruncateToType(int type, COLORREF colour) {
  return SurfacePixelToColor(type, (DWORD)ColorToSurfacePixel(type, colour));
}

void WriteFile(const std::string& name, const std::string& bytes) {
  // Overwrites any file of that name.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
}

bltref::Image Snapshot(CFastPlane& p) {
  EXPECT_EQ(0, p.Lock());
  const SurfaceInfo* si = p.GetSurfaceInfo();
  const int bytes = bltref::BytesOf(p.GetSurfaceType());
  int w = 0, h = 0;
  p.GetSize(&w, &h);
  // The image keeps the surface's row padding, pitch minus the pixels' bytes, so the locked block
  // copies in one memcpy of the image's data size.
  bltref::Image im = bltref::MakeImage(p.GetSurfaceType(), w, h, si->lPitch - w * bytes);
  std::memcpy(im.data.data(), si->pSurface, im.data.size());
  p.Unlock();
  return im;
}
