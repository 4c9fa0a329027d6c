/*
 * Tests CPictureLoader, which loads a picture from memory by type name and then reports its size
 * and palette, renders it into a DC or copies it out as 32-bit pixels. Each test builds a file in
 * memory with the MakeBmp, MakePng and MakeGif helpers, or writes the bytes by hand. It copies
 * them into an ExactBytes block so the sanitizer catches any read past the end. It then checks
 * return codes, error log lines and the pixels drawn into a TargetDC. A load must come before
 * GetSize, Render, GetPixels32 or GetPalette; a failed load or Release leaves the loader with no
 * picture, so those calls return 1.
 */
#include "engine/draw/CPictureLoader.h"
#include "engine/draw/CPictureLoaderFactoryHolder.h"
#include "engine/draw/CPictureLoaderFactory.h"
#include "engine/draw/SurfaceType.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CFileObject.h"
#include "platform/gdi.h"

#include "PlaneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A pixel buffer of one surface type with a DC over it.
struct TargetDC {
  // Surface type id; At uses it to decode the stored bytes back into a colour.
  int type;
  int width, height;
  std::vector<BYTE> bits;
  HDC dc;
  TargetDC(int t, int w, int h) : type(t), width(w), height(h) {
    const int bpp = GetSurfaceBytesPerPixel(t);
    // Every byte starts at 0xEE, so a test can tell a pixel the loader skipped from one it drew.
    bits.assign((size_t)w * h * bpp, 0xEE);
    // Bits per pixel come from the surface type with all masks zero. Only the types named in the
    // switch get masks; any other type keeps zero masks.
    GdiPixelFormat f{bpp * 8, 0, 0, 0};
    switch (t) {
      // In 565 red takes the top 5 bits (0xF800), green the middle 6 bits and blue the low 5 bits.
      case eSurface_RGB565: f = {16, 0xF800, 0x07E0, 0x1F}; break;
      case eSurface_RGB555: f = {16, 0x7C00, 0x03E0, 0x1F}; break;
      case eSurface_RGB888: case eSurface_XRGB8888: f.rMask = 0xFF0000; f.gMask = 0xFF00; f.bMask = 0xFF; break;
      case eSurface_BGR888: case eSurface_XBGR8888: f.rMask = 0xFF; f.gMask = 0xFF00; f.bMask = 0xFF0000; break;
    }
    // The pitch is w * bpp bytes with no row padding; for example, 7 pixels at 3 bytes each make a
    // 21-byte row.
    dc = GdiCreateTargetDC(GdiTarget{bits.data(), w, h, (LONG)(w * bpp), f});
  }
  ~TargetDC() { DeleteDC(dc); }
  COLORREF At(int x, int y) const {
    const int bpp = GetSurfaceBytesPerPixel(type);
    // Byte offset is (y * width + x) * bpp; for example, x=2, y=1, width 7 at 2 bytes gives (7 +
    // 2) * 2 = 18.
    return SurfacePixelToColor(type, ReadSurfacePixel(type, &bits[((size_t)y * width + x) * bpp]));
  }
};

// The file's bytes in a block of exactly their size, so that any read past the end is caught.
struct ExactBytes {
  std::vector<BYTE> data;
  explicit ExactBytes(const std::string& s) : data(s.begin(), s.end()) { data.shrink_to_fit(); }
};

// Each expected colour is first cut to the target type's precision, because the target cannot hold
// more bits. ASSERT_EQ leaves this helper at the first mismatch, so one bad picture logs one line.
void ExpectPicture(const TargetDC& t, const TestPicture& p, const std::string& what) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      ASSERT_EQ(t.At(x, y), TruncateToType(t.type, p.At(x, y))) << what << " at " << x << "," << y;
}

// A 5-pixel row of 24-bit BMP data is 15 bytes, padded to 16 in the file. The output pitch of 24
// bytes is 6 DWORDs, so column 5 of each row must keep its sentinel value.
TEST(CPictureLoaderTest, Bmp24InPlaceWithRowPaddingAndPixels32) {
  const TestPicture pic = SamplePicture(5, 3);
  ExactBytes file(MakeBmp(pic, 24));
  CPictureLoader loader;
  ASSERT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), "bmp"), 0);
  int w = 0, h = 0;
  ASSERT_EQ(loader.GetSize(&w, &h), 0);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  std::vector<DWORD> out(6 * 3, 0xDEADBEEF);  // pitch wider than the picture
  ASSERT_EQ(loader.GetPixels32(out.data(), 6 * 4), 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const COLORREF c = pic.At(x, y);
      // Expected layout puts blue in the low byte, green in bits 8 to 15 and red in bits 16 to 23.
      // For example, RGB(0x10, 0x20, 0x30) becomes 0x00102030.
      EXPECT_EQ(out[y * 6 + x], (DWORD)(GetBValue(c) | GetGValue(c) << 8 | GetRValue(c) << 16)) << x << "," << y;
    }
    EXPECT_EQ(out[y * 6 + 5], 0xDEADBEEFu);
  }
  EXPECT_EQ(loader.Release(), 0);
  // After Release the loader holds nothing, so GetSize returns 1.
  EXPECT_EQ(loader.GetSize(&w, &h), 1);
}

// One loader is reused: each LoadMemory replaces the previous picture. GetPixels32 is expected to
// return 1 with nothing loaded or with a PNG, 3 for a plain 8-bit BMP and 2 for an RLE BMP.
TEST(CPictureLoaderTest, Pixels32OnlyForPlain24BitBitmaps) {
  const TestPicture pic = SamplePicture(4, 2);
  std::vector<DWORD> out(8);
  CPictureLoader loader;
  EXPECT_EQ(loader.GetPixels32(out.data(), 16), 1);
  ExactBytes bmp8(MakeBmp(pic, 8));
  ASSERT_EQ(loader.LoadMemory(bmp8.data.data(), bmp8.data.size(), "bmp"), 0);
  EXPECT_EQ(loader.GetPixels32(out.data(), 16), 3);
  ExactBytes rle(MakeBmp(pic, 8, BmpKind::Rle));
  ASSERT_EQ(loader.LoadMemory(rle.data.data(), rle.data.size(), "bmp"), 0);
  EXPECT_EQ(loader.GetPixels32(out.data(), 16), 2);
  ExactBytes png(MakePng(pic));
  ASSERT_EQ(loader.LoadMemory(png.data.data(), png.data.size(), "png"), 0);
  EXPECT_EQ(loader.GetPixels32(out.data(), 16), 1);
}

TEST(CPictureLoaderTest, EveryBmpDepthRendersIntoEveryFormatByTruncation) {
  struct Case {
    int bpp;
    BmpKind kind;
    const char* name;
  } cases[] = {
      {1, BmpKind::Plain, "1"},          {4, BmpKind::Plain, "4"},         {4, BmpKind::Rle, "rle4"},
      {8, BmpKind::Plain, "8"},          {8, BmpKind::Rle, "rle8"},        {16, BmpKind::Plain, "16 555"},
      {16, BmpKind::BitFields565, "565"}, {24, BmpKind::Plain, "24"},      {24, BmpKind::TopDown, "24 top-down"},
      {32, BmpKind::Plain, "32"},        {32, BmpKind::BitFields565, "32 fields"},
  };
  for (const Case& c : cases) {
    // One bit per pixel holds two colours only.
    TestPicture pic = SamplePicture(7, 3);
    // At one bit per pixel, every pixel that is not pure green becomes near-white, so the picture
    // has exactly two colours.
    if (c.bpp == 1)
      for (COLORREF& px : pic.pixels) px = (px == RGB(0, 248, 0)) ? px : RGB(248, 248, 248);
    ExactBytes file(MakeBmp(pic, c.bpp, c.kind));
    // Each BMP variant is drawn into each of the surface types 3 to 8.
    for (int type : {3, 4, 5, 6, 7, 8}) {
      // A fresh loader is made per target type, so each Render starts from its own load.
      CPictureLoader loader;
      ASSERT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), "bmp"), 0) << c.name;
      TargetDC target(type, 7, 3);
      ASSERT_EQ(loader.Render(target.dc), 0) << c.name;
      ExpectPicture(target, pic, std::string(c.name) + " into type " + std::to_string(type));
    }
  }
}

// Little-endian 16-bit value as two bytes; for example, Le16(0x1234) gives 0x34 then 0x12.
std::string Le16(unsigned v) { return std::string{(char)(v & 0xFF), (char)(v >> 8)}; }
std::string Le32(unsigned v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
// Big-endian, as PNG stores lengths and sizes; for example, Be32(13) gives 0, 0, 0, 13.
std::string Be32(unsigned v) { return std::string{(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v}; }

// A BMP shorter than its two headers is damaged: refused with a log line, and no other reader
// gets to make a black picture of it.
TEST(CPictureLoaderTest, BmpsShorterThanTheirHeadersAreDamaged) {
  // 38 bytes with a 12-byte header that claims 1280 x 11264 pixels at 24 bits.
  const std::string small = "BM" + Le32(38) + Le32(0) + Le32(26) + Le32(12) + Le16(1280) + Le16(11264) +
                            Le16(1) + Le16(24) + std::string(12, '\0');
  // 53 bytes is one short of the 14-byte file header plus the 40-byte info header.
  std::string blank(53, '\0');
  blank[0] = 'B';
  blank[1] = 'M';
  // Three inputs: a truncated core-header file, the blank block, and the two signature bytes
  // alone.
  for (const std::string& bytes : {small, blank, std::string("BM")}) {
    SCOPED_TRACE(bytes.size());
    ExactBytes file(bytes);
    CPictureLoader loader;
    // The marker is logged first; if it is still the last message afterwards, the loader logged
    // nothing.
    ErrorLog.Out("marker");
    EXPECT_EQ(loader.LoadBMPMemory(file.data.data(), file.data.size()), CPictureLoader::kDamagedBMP);
    EXPECT_NE(ErrorLog.GetLastMessage(), "marker");
    // Through LoadMemory the same damage is reported as a plain 1, with no fallback reader
    // succeeding.
    EXPECT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), "bmp"), 1);
    int w = 0, h = 0;
    EXPECT_EQ(loader.GetSize(&w, &h), 1);
  }
}

// Whatever the format, the OLE reader takes no picture that claims more pixels than its bytes
// can hold.
TEST(CPictureLoaderTest, OleReaderRefusesPicturesLargerThanTheirBytes) {
  // A 12-byte core header in a 38-byte file claims 1280 x 11264 pixels at 24 bits. Below, a
  // 40-byte info header in 90 bytes claims the same.
  const std::string core = "BM" + Le32(38) + Le32(0) + Le32(26) + Le32(12) + Le16(1280) + Le16(11264) +
                           Le16(1) + Le16(24) + std::string(12, '\0');
  const std::string info = "BM" + Le32(90) + Le32(0) + Le32(54) + Le32(40) + Le32(1280) + Le32(11264) + Le16(1) +
                           Le16(24) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + std::string(36, '\0');
  // GIF with a 4000 x 4000 logical screen around a 1 x 1 image.
  const std::string gif = std::string("GIF89a") + Le16(4000) + Le16(4000) + std::string{0, 0, 0} + "," + Le16(0) +
                          Le16(0) + Le16(1) + Le16(1) + std::string{0, 2, 2, 0x4C, 0x01, 0, ';'};
  // A baseline JPEG frame header of 4000 x 4000 grey pixels and nothing after it.
  const std::string jpeg = std::string{(char)0xFF, (char)0xD8, (char)0xFF, (char)0xC0, 0, 11, 8} +
                           std::string{(char)(4000 >> 8), (char)(4000 & 0xFF), (char)(4000 >> 8), (char)(4000 & 0xFF)} +
                           std::string{1, 1, 0x11, 0, (char)0xFF, (char)0xD9};
  const std::string ihdr = "IHDR" + Be32(4000) + Be32(4000) + std::string{8, 2, 0, 0, 0};
  // PNG signature, a 13-byte IHDR chunk claiming 4000 x 4000, then an empty IEND chunk, with zero
  // CRC fields.
  const std::string png = std::string("\x89PNG\r\n\x1a\n") + Be32(13) + ihdr + Be32(0) + Be32(0) + "IEND" + Be32(0);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {{"bmp core header", core}, {"bmp info header", info}, {"gif", gif}, {"jpeg", jpeg}, {"png", png}};
  for (const auto& c : cases) {
    ExactBytes file(c.bytes);
    CPictureLoader loader;
    // Every oversized claim is expected to be refused with code 2 rather than loaded.
    EXPECT_EQ(loader.LoadOLEMemory(file.data.data(), file.data.size()), 2) << c.what;
  }
  // A real picture of a few bytes still loads.
  const TestPicture pic = SamplePicture(6, 4);
  ExactBytes good(MakeBmp(pic, 24));
  CPictureLoader loader;
  // The same reader accepts a small 24-bit BMP, so the check limits size and does not block the
  // format.
  EXPECT_EQ(loader.LoadOLEMemory(good.data.data(), good.data.size()), 0);
}

// Each of these claims to be a BMP and lies about its sizes: the load fails with a log line
// and reads nothing outside the file (the sanitizer checks the last part).
TEST(CPictureLoaderTest, DamagedBmpsFailCleanly) {
  const TestPicture pic = SamplePicture(6, 4);
  const std::string good24 = MakeBmp(pic, 24), good8 = MakeBmp(pic, 8), rle8 = MakeBmp(pic, 8, BmpKind::Rle);
  // Each lambda takes the string by value and returns a patched copy, so good24 and the others
  // stay intact for later cases. Values are written little-endian, as BMP stores them.
  auto set32 = [](std::string s, size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) s[at + i] = (char)((v >> (8 * i)) & 0xFF);
    return s;
  };
  // Writes a 16-bit little-endian value at the given offset.
  auto set16 = [](std::string s, size_t at, unsigned v) {
    s[at] = (char)(v & 0xFF);
    s[at + 1] = (char)(v >> 8);
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"rows cut short", good24.substr(0, good24.size() - 5)},
      {"bits offset past the end", set32(good24, 10, (unsigned)good24.size() + 100)},
      {"bits offset inside the header", set32(good24, 10, 20)},
      {"header size past the end", set32(good24, 14, 100000)},
      {"header size too small", set32(good24, 14, 12)},
      {"negative width", set32(good24, 18, (unsigned)-6)},
      {"huge height", set32(good24, 22, 0x7FFFFFFF)},
      {"most negative height", set32(good24, 22, 0x80000000u)},
      {"zero height", set32(good24, 22, 0)},
      {"unknown depth", set16(good24, 28, 7)},
      {"unknown compression", set32(good24, 30, 9)},
      {"too many colours", set32(good8, 46, 257)},
      {"colour table past the end", good8.substr(0, 54 + 100)},
      {"rle length past the end", set32(rle8, 34, 100000)},
      {"rle without length", set32(rle8, 34, 0)},
      {"rle top-down", set32(rle8, 22, (unsigned)-4)},
      {"header only", good24.substr(0, 54)},
  };
  for (const Case& c : cases) {
    ExactBytes file(c.bytes);
    ErrorLog.Out("marker");
    CPictureLoader loader;
    // Each case must fail with code 1, leave a log line and leave no size.
    EXPECT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), "bmp"), 1) << c.name;
    EXPECT_NE(ErrorLog.GetLastMessage(), "marker") << c.name;
    int w, h;
    EXPECT_EQ(loader.GetSize(&w, &h), 1) << c.name;
  }
}

// Headers and data changed at random (with a fixed seed): whatever loads must draw without
// reading outside the file.
TEST(CPictureLoaderTest, RandomlyDamagedBmpsNeverReadOutside) {
  TestPicture pic = SamplePicture(6, 5);
  const std::string sources[] = {MakeBmp(pic, 4), MakeBmp(pic, 8), MakeBmp(pic, 8, BmpKind::Rle),
                                 MakeBmp(pic, 4, BmpKind::Rle), MakeBmp(pic, 16, BmpKind::BitFields565),
                                 MakeBmp(pic, 24), MakeBmp(pic, 32)};
  // A linear congruential generator with a fixed seed, so every run applies the same damage. The
  // >> 8 drops the weakest low bits.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  int loaded = 0;
  for (int round = 0; round < 1500; ++round) {
    // round % 7 cycles through the seven source files.
    std::string bytes = sources[round % 7];
    const int changes = 1 + next() % 4;
    for (int i = 0; i < changes; ++i) {
      // Mostly the headers, sometimes the data.
      const size_t at = next() % 4 ? next() % 70 : next() % bytes.size();
      bytes[at] = (char)next();
    }
    // One round in five cuts the file to a random shorter length, possibly zero bytes.
    if (next() % 5 == 0) bytes.resize(next() % bytes.size());
    ExactBytes file(bytes);
    CPictureLoader loader;
    // Refused or sizeless files are skipped; only loaded pictures go on to be drawn.
    if (loader.LoadMemory(file.data.data(), file.data.size(), "bmp") != 0) continue;
    int w = 0, h = 0;
    if (loader.GetSize(&w, &h) != 0) continue;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    ++loaded;
    // The target is capped at 64 pixels per side to keep it small. The return codes of Render and
    // GetPixels32 are ignored, because only reads outside the file matter here.
    TargetDC target(eSurface_RGB565, std::min(w, 64), std::min(h, 64));
    loader.Render(target.dc);
    std::vector<DWORD> out((size_t)w * h);
    loader.GetPixels32(out.data(), w * 4);
  }
  // At least 100 of the 1500 rounds must load, so the drawing paths really ran.
  EXPECT_GT(loaded, 100);  // the damage left many files loadable, so drawing was exercised
}

TEST(CPictureLoaderTest, RleRunsThatOverflowTheirRowsStayInside) {
  // Runs longer than the row, deltas past the picture and an absolute run cut by the end.
  TestPicture pic = SamplePicture(3, 2);
  std::string bmp = MakeBmp(pic, 8, BmpKind::Rle);
  // The pixel data offset is read from bytes 10 and 11 of the header, little-endian.
  const size_t bitsAt = (BYTE)bmp[10] | (size_t)(BYTE)bmp[11] << 8;
  std::string rle = {(char)200, 1, 0, 2, 50, 50, 0, 0, (char)0, (char)60, 1, 2};
  bmp = bmp.substr(0, bitsAt) + rle;
  // The image size field at offset 34 is set to the new stream's length, so the loader's length
  // check accepts the file.
  for (int i = 0; i < 4; ++i) bmp[34 + i] = (char)((rle.size() >> (8 * i)) & 0xFF);
  ExactBytes file(bmp);
  CPictureLoader loader;
  ASSERT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), "bmp"), 0);
  TargetDC target(eSurface_XRGB8888, 3, 2);
  // Render must succeed, with the sanitizer confirming nothing was written or read outside.
  EXPECT_EQ(loader.Render(target.dc), 0);
}

TEST(CPictureLoaderTest, PngThroughTheOlePathHasItsExactSize) {
  // The sizes include 1 x 1 and a wide 640 x 3.
  for (auto size : {std::pair{5, 3}, std::pair{37, 23}, std::pair{1, 1}, std::pair{640, 3}}) {
    const TestPicture pic = SamplePicture(size.first, size.second);
    ExactBytes file(MakePng(pic));
    CPictureLoader loader;
    ASSERT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), "png"), 0);
    int w = 0, h = 0;
    ASSERT_EQ(loader.GetSize(&w, &h), 0);
    EXPECT_EQ(w, size.first);
    EXPECT_EQ(h, size.second);
    TargetDC target(eSurface_RGB565, w, h);
    ASSERT_EQ(loader.Render(target.dc), 0);
    ExpectPicture(target, pic, "png " + std::to_string(w));
    EXPECT_EQ(loader.Release(), 0);
  }
}

TEST(CPictureLoaderTest, TransparentPngPixelsLeaveTheTargetAsItWas) {
  const TestPicture pic = SamplePicture(2, 1);
  // The first pixel is opaque and the second fully transparent.
  std::vector<BYTE> alpha = {255, 0};
  ExactBytes file(MakePng(pic, &alpha));
  CPictureLoader loader;
  ASSERT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), "png"), 0);
  TargetDC target(eSurface_XRGB8888, 2, 1);
  ASSERT_EQ(loader.Render(target.dc), 0);
  EXPECT_EQ(target.At(0, 0), pic.At(0, 0));
  // At 4 bytes per pixel, byte 4 is the first byte of the second, transparent pixel.
  EXPECT_EQ(target.bits[4], 0xEE);  // untouched
}

TEST(CPictureLoaderTest, GifThroughTheOlePathKeepsItsTransparency) {
  TestPicture pic{5, 3, {}};
  const COLORREF colours[] = {RGB(248, 0, 0), RGB(0, 0, 248), RGB(8, 136, 200), RGB(240, 16, 96)};
  // colours[(i * 7) % 4] gives indexes 0, 3, 2, 1, 0, ..., so every colour appears, including the
  // keyed one at index 1.
  for (int i = 0; i < 15; ++i) pic.pixels.push_back(colours[(i * 7) % 4]);
  const COLORREF hole = colours[1];
  ExactBytes file(MakeGif(pic, &hole));
  CPictureLoader loader;
  ASSERT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), "gif"), 0);
  int w = 0, h = 0;
  ASSERT_EQ(loader.GetSize(&w, &h), 0);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  TargetDC target(eSurface_XBGR8888, 5, 3);
  ASSERT_EQ(loader.Render(target.dc), 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      if (pic.At(x, y) == hole)
        EXPECT_EQ(target.bits[(y * 5 + x) * 4], 0xEE) << x << "," << y;  // left as it was
      else
        EXPECT_EQ(target.At(x, y), pic.At(x, y)) << x << "," << y;
    }
}

TEST(CPictureLoaderTest, DataNoReaderTakesFails) {
  // 3000 copies of one byte value, which no reader takes; both the "png" hint and an empty type
  // must fail.
  const std::string noise(3000, '\x5A');
  ExactBytes file(noise);
  CPictureLoader loader;
  EXPECT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), "png"), 1);
  EXPECT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), ""), 1);
  // A damaged PNG is refused by the OLE reader.
  std::string png = MakePng(SamplePicture(8, 8));
  ExactBytes cut(png.substr(0, png.size() / 2));
  EXPECT_EQ(loader.LoadMemory(cut.data.data(), cut.data.size(), "png"), 1);
  int w, h;
  // The failed load left no picture, so both GetSize and Render report 1.
  EXPECT_EQ(loader.GetSize(&w, &h), 1);
  TargetDC target(eSurface_XRGB8888, 2, 2);
  EXPECT_EQ(loader.Render(target.dc), 1);
}

// Builds the test plug-in's input: a 4-byte tag, then width, height and mode as little-endian
// 32-bit values, then RGB per pixel. The result is zero-padded to minSize. The tests use mode 0
// for a well-formed picture.
std::string PluginPicture(const TestPicture& pic, unsigned mode, size_t minSize = 2048) {
  std::string s = "TSPI";
  for (unsigned v : {(unsigned)pic.width, (unsigned)pic.height, mode})
    for (int i = 0; i < 4; ++i) s.push_back((char)((v >> (8 * i)) & 0xFF));
  for (COLORREF c : pic.pixels) {
    s.push_back((char)GetRValue(c));
    s.push_back((char)GetGValue(c));
    s.push_back((char)GetBValue(c));
  }
  // The 2048-byte default padding reaches the size below which the loader never asks a plug-in.
  if (s.size() < minSize) s.resize(minSize, '\0');
  return s;
}

TEST(CPictureLoaderTest, PictureThroughThePlugin) {
  PictureDir dir;
  const TestPicture pic = SamplePicture(9, 4);
  ExactBytes file(PluginPicture(pic, 0));
  CPictureLoader loader;
  // The "tst" type selects the plug-in.
  ASSERT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), "tst"), 0);
  int w = 0, h = 0;
  ASSERT_EQ(loader.GetSize(&w, &h), 0);
  EXPECT_EQ(w, 9);
  EXPECT_EQ(h, 4);
  TargetDC target(eSurface_BGR888, 9, 4);
  ASSERT_EQ(loader.Render(target.dc), 0);
  ExpectPicture(target, pic, "plug-in");
  EXPECT_EQ(loader.Release(), 0);
}

TEST(CPictureLoaderTest, PluginRulesAndLyingPlugins) {
  PictureDir dir;
  const TestPicture pic = SamplePicture(4, 4);
  CPictureLoader loader;
  // Shorter than 2 KB: the plug-in is never asked.
  ExactBytes small(PluginPicture(pic, 0, 100));
  EXPECT_EQ(loader.LoadMemory(small.data.data(), small.data.size(), "tst"), 1);
  // No plug-in for the type.
  ExactBytes good(PluginPicture(pic, 0));
  EXPECT_EQ(loader.LoadMemory(good.data.data(), good.data.size(), "zzz"), 1);
  // Rows missing from what the plug-in hands back, or a size other than reported: no size
  // either, so that no plane is made for pixels the plug-in does not deliver.
  for (unsigned mode : {1u, 3u}) {
    ExactBytes file(PluginPicture(pic, mode));
    ASSERT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), "tst"), 0) << mode;
    ErrorLog.Out("marker");
    int w = 0, h = 0;
    EXPECT_EQ(loader.GetSize(&w, &h), 1) << mode;
    EXPECT_NE(ErrorLog.GetLastMessage(), "marker") << mode;
    TargetDC target(eSurface_XRGB8888, 4, 4);
    ErrorLog.Out("marker");
    EXPECT_EQ(loader.Render(target.dc), 1) << mode;
    EXPECT_NE(ErrorLog.GetLastMessage(), "marker") << mode;
    EXPECT_EQ(target.bits[0], 0xEE) << mode;
  }
  // No picture information: no size.
  ExactBytes noInfo(PluginPicture(pic, 2));
  ASSERT_EQ(loader.LoadMemory(noInfo.data.data(), noInfo.data.size(), "tst"), 0);
  int w = 0, h = 0;
  EXPECT_EQ(loader.GetSize(&w, &h), 1);
}

TEST(CPictureLoaderTest, PluginTypeMustBeLettersAndDigits) {
  PictureDir dir;
  ExactBytes file(PluginPicture(SamplePicture(4, 4), 0));
  CPictureLoader loader;
  // Types with path characters, dots, a space, a backslash, more than a few characters, or bytes
  // outside letters and digits are refused with a log line.
  for (const char* type : {"tst/../tst", "./tst", "t st", "tst\\", "..", "verylongtype", "t\x81\x40"}) {
    ErrorLog.Out("marker");
    EXPECT_EQ(loader.LoadSusieMemory(file.data.data(), file.data.size(), type), 1) << type;
    EXPECT_NE(ErrorLog.GetLastMessage(), "marker") << type;
  }
  // No plug-in library exists for "tsx".
  EXPECT_EQ(loader.LoadSusieMemory(file.data.data(), file.data.size(), "tsx"), 1);  // no such file
  // Library names match without regard to case, as on Windows.
  EXPECT_EQ(loader.LoadSusieMemory(file.data.data(), file.data.size(), "TST"), 0);
  EXPECT_EQ(loader.LoadSusieMemory(file.data.data(), file.data.size(), "tst"), 0);
}

TEST(CPictureLoaderTest, PaletteOfAnEightBitBitmap) {
  TestPicture pic{16, 16, {}};
  // 256 distinct colours, with red equal to the index.
  for (int i = 0; i < 256; ++i) pic.pixels.push_back(RGB(i, 255 - i, i / 2));
  ExactBytes file(MakeBmp(pic, 8));
  CPictureLoader loader;
  ASSERT_EQ(loader.LoadMemory(file.data.data(), file.data.size(), "bmp"), 0);
  PALETTEENTRY pal[256];
  ASSERT_EQ(loader.GetPalette(pal), 0);
  // Entries 0 to 9 and 246 to 255 are PC_EXPLICIT with red equal to their own index. Entries 10 to
  // 245 hold the picture's first 236 colours.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(pal[i].peRed, i);
    EXPECT_EQ(pal[i].peFlags, PC_EXPLICIT);
    EXPECT_EQ(pal[246 + i].peRed, 246 + i);
  }
  // Entry 10 is the picture's colour 0, RGB(0, 255, 0).
  EXPECT_EQ(pal[10].peRed, 0);
  EXPECT_EQ(pal[10].peGreen, 255);
  EXPECT_EQ(pal[10 + 235].peRed, 235);  // the 236th colour is the last one taken
  EXPECT_EQ(pal[10].peFlags, PC_RESERVED | PC_NOCOLLAPSE);
  ExactBytes file24(MakeBmp(SamplePicture(), 24));
  ASSERT_EQ(loader.LoadMemory(file24.data.data(), file24.data.size(), "bmp"), 0);
  // A 24-bit bitmap has no colour table, so GetPalette returns 2.
  EXPECT_EQ(loader.GetPalette(pal), 2);
}

TEST(CPictureLoaderTest, FactoryAndFileObject) {
  PictureDir dir;
  // The file goes through disk and CFileObject, so Load is tested on a file object rather than a
  // memory block.
  WriteFile("loader_factory.bmp", MakeBmp(SamplePicture(3, 2), 24));
  CFileObject file;
  ASSERT_EQ(file.Read("loader_factory.bmp"), 0);
  std::unique_ptr<CPictureLoader> loader(GetPictureLoaderFactory()->CreateInstance());
  ASSERT_NE(loader, nullptr);
  ASSERT_EQ(loader->Load(&file), 0);
  int w = 0, h = 0;
  EXPECT_EQ(loader->GetSize(&w, &h), 0);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
}

}  // namespace
