/*
 * Checks CFastPlane outside of blitting. It covers the surface type a plane gets for each screen
 * mode and alpha flag, the limits on plane sizes, colour keys, fill colours, paint brackets,
 * loading BMP, PNG, plug-in and tqa pictures, and rebuilding planes after the display changes.
 * Each test builds a TestScreen that fixes the screen mode the plane code sees, and picture tests
 * write their files through PictureDir. Planes sit in a global set for as long as they live. After
 * ChangeMode, RestoreAll walks that set: it reloads file planes from their files, recreates the
 * others at their sizes, and runs each plane's OnRestore.
 */
#include "engine/draw/CFastPlane.h"
#include "engine/draw/SurfaceType.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/ddraw.h"
#include "platform/sjis.h"
#include "platform/testing_display.h"

#include "PlaneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Besides the TestScreen arguments, each entry holds the type values expected for an opaque plane
// and for an alpha plane on that screen. The 24-bit and 32-bit screens share the same alpha type
// values.
struct Mode {
  int bpp;
  bool bgr, use555;
  int type, alphaType;
};
const Mode kModes[] = {{16, false, false, 3, 10}, {16, false, true, 4, 11}, {24, false, false, 5, 12},
                       {24, true, false, 6, 13},  {32, false, false, 7, 12}, {32, true, false, 8, 13}};

// Checks the size first, then every pixel. Each GetPixel result is compared with the picture
// colour truncated to the type's precision, so lossy formats still compare equal. An ASSERT
// failure returns from this helper only.
void ExpectPlaneShows(CFastPlane& plane, const TestPicture& pic, const std::string& what) {
  int w = 0, h = 0;
  plane.GetSize(&w, &h);
  ASSERT_EQ(w, pic.width) << what;
  ASSERT_EQ(h, pic.height) << what;
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x)
      ASSERT_EQ(plane.GetPixel(x, y), TruncateToType(plane.GetSurfaceType(), pic.At(x, y)))
          << what << " at " << x << "," << y;
}

// Writes at most three bytes of the converted value, low byte first. A 2-byte type gets two bytes,
// and byte 3 of a 4-byte pixel keeps what it held.
void PutPixel(CFastPlane& plane, int x, int y, COLORREF colour) {
  ASSERT_EQ(plane.Lock(), 0);
  SurfaceInfo* info = plane.GetSurfaceInfo();
  const int bpp = GetSurfaceBytesPerPixel(plane.GetSurfaceType());
  const DWORD v = (DWORD)ColorToSurfacePixel(plane.GetSurfaceType(), colour);
  BYTE* p = info->pSurface + (ptrdiff_t)y * info->lPitch + x * bpp;
  for (int i = 0; i < bpp && i < 3; ++i) p[i] = (BYTE)(v >> (8 * i));
  plane.Unlock();
}

// On every mode, an opaque plane is a DirectDraw surface of the screen's type. An alpha plane is a
// memory buffer with no surface, four bytes per pixel with no padding: width 8 gives a pitch of 32
// even on 16-bit screens.
TEST(CFastPlaneTest, CreatedTypeFollowsTheScreenAndTheAlphaFlag) {
  for (const Mode& m : kModes) {
    TestScreen screen(m.bpp, m.bgr, m.use555);
    CFastPlane opaque, alpha;
    ASSERT_EQ(opaque.CreateSurface(8, 4, false), 0);
    ASSERT_EQ(alpha.CreateSurface(8, 4, true), 0);
    EXPECT_EQ(opaque.GetSurfaceType(), m.type) << m.bpp;
    EXPECT_NE(opaque.GetSurface(), nullptr);
    EXPECT_FALSE(opaque.HasAlpha());
    EXPECT_EQ(alpha.GetSurfaceType(), m.alphaType) << m.bpp;
    EXPECT_EQ(alpha.GetSurface(), nullptr);
    EXPECT_TRUE(alpha.HasAlpha());
    EXPECT_EQ(alpha.GetSurfaceInfo()->lPitch, 8 * 4);
  }
  // An 8-bit screen composes in RGB555 memory planes, unless a surface is forced.
  TestScreen screen(8);
  EXPECT_EQ(screen.Type(), eSurface_Palette8);
  EXPECT_TRUE(screen.Primary().IsForcedSurface());
  CFastPlane opaque, alpha, forced;
  ASSERT_EQ(opaque.CreateSurface(5, 3, false), 0);
  ASSERT_EQ(alpha.CreateSurface(5, 3, true), 0);
  // With the last argument true, the plane takes the screen's palette type and reports
  // IsForcedSurface.
  ASSERT_EQ(forced.InnerCreateSurface(5, 3, false, true), 0);
  EXPECT_EQ(opaque.GetSurfaceType(), eSurface_RGB555);
  EXPECT_EQ(opaque.GetSurface(), nullptr);
  // 5 pixels of 2 bytes, with no padding.
  EXPECT_EQ(opaque.GetSurfaceInfo()->lPitch, 10);
  EXPECT_EQ(alpha.GetSurfaceType(), eSurface_RGB555A4);
  EXPECT_EQ(forced.GetSurfaceType(), eSurface_Palette8);
  EXPECT_TRUE(forced.IsForcedSurface());
  // The back plane of an 8-bit screen is a DIB section with a DC of its own.
  CFastPlane dib;
  dib.SetUseDIBSection(true);
  ASSERT_EQ(dib.CreateSurface(5, 3, false), 0);
  // DIB rows are rounded up to a multiple of four bytes, so 10 bytes become 12.
  EXPECT_EQ(dib.GetSurfaceInfo()->lPitch, 12);
  HDC dc = dib.BeginPaint();
  EXPECT_NE(dc, nullptr);
  // On this plane, a second BeginPaint during painting returns the same DC, unlike the surface
  // plane in PaintBracketsAreChecked.
  EXPECT_EQ(dib.BeginPaint(), dc);
  dib.EndPaint();
}

// Each bad size returns 1 and empties a plane that already held a 4x4 surface: type 0, size 0x0,
// not loaded. The marker message written first shows whether anything was logged after it. Zero
// sides fail without logging; negative, too long or oversized sides are logged.
TEST(CFastPlaneTest, SizesOutsideTheRangeAreRefused) {
  TestScreen screen(16);
  struct Case {
    int w, h;
    bool alpha;
    bool logged;
  } cases[] = {{0, 10, false, false},    {10, 0, true, false},        {-5, 10, false, true},
               {10, -1, true, true},     {CFastPlane::kMaxPlaneSide + 1, 1, false, true},
               {1, 0x40000000, true, true}, {65536, 65536, true, true}};
  for (const Case& c : cases) {
    CFastPlane plane;
    ASSERT_EQ(plane.CreateSurface(4, 4, c.alpha), 0);
    ErrorLog.Out("marker");
    EXPECT_EQ(plane.CreateSurface(c.w, c.h, c.alpha), 1) << c.w << "x" << c.h;
    EXPECT_EQ(plane.GetSurfaceType(), 0);
    EXPECT_FALSE(plane.IsLoaded());
    int w = -1, h = -1;
    plane.GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(ErrorLog.GetLastMessage() != "marker", c.logged) << c.w << "x" << c.h;
  }
}

// With no screen there is no type to give an alpha plane, and no DirectDraw object to make an
// opaque one.
TEST(CFastPlaneTest, AlphaPlaneWithoutAScreenIsAFailure) {
  CFastPlane plane;
  EXPECT_EQ(plane.CreateSurface(4, 4, true), 1);
  EXPECT_EQ(plane.GetSurfaceType(), 0);
  EXPECT_EQ(plane.CreateSurface(4, 4, false), 1);  // no DirectDraw object
}

// On a 24-bit screen, an odd width of 101 gets a DirectDraw surface 102 wide. GetSize and rcRect
// still report 101, and a 32-bit screen keeps 101.
TEST(CFastPlaneTest, OddWidthOnA24BitScreenGetsAWiderSurface) {
  TestScreen screen(24);
  CFastPlane plane;
  ASSERT_EQ(plane.CreateSurface(101, 3, false), 0);
  int w = 0, h = 0;
  plane.GetSize(&w, &h);
  EXPECT_EQ(w, 101);
  EXPECT_EQ(plane.GetSurfaceInfo()->rcRect.right, 101);
  DDSURFACEDESC desc{};
  ASSERT_EQ(plane.GetSurface()->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 102u);
  TestScreen screen32(32);
  CFastPlane even;
  ASSERT_EQ(even.CreateSurface(101, 3, false), 0);
  ASSERT_EQ(even.GetSurface()->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 101u);
}

TEST(CFastPlaneTest, ColourKeysByPositionAndByColour) {
  TestScreen screen(16);
  CFastPlane plane;
  ASSERT_EQ(plane.CreateSurface(4, 4, false), 0);
  EXPECT_EQ(plane.GetColorKey(), 0);  // position (0, 0) of a cleared plane
  PutPixel(plane, 1, 2, RGB(255, 0, 0));
  EXPECT_EQ(plane.SetColorKeyPos(1, 2), 0);
  // Full red on a 16-bit 565 plane.
  EXPECT_EQ(plane.GetColorKey(), 0xF800);
  EXPECT_EQ(plane.SetColorKeyPos(-1, 0), -1);
  EXPECT_EQ(plane.GetColorKey(), 0xF800);
  EXPECT_EQ(plane.SetColorKeyPos(4, 0), -1);
  EXPECT_EQ(plane.GetColorKey(), 0xF800);
  EXPECT_EQ(plane.SetColorKey(0, 255, 0), 0);
  EXPECT_EQ(plane.GetColorKey(), 0x07E0);
  // 0x1FF masks to 0xFF and 0x100 to 0, so this is full red again.
  EXPECT_EQ(plane.SetColorKey(0x1FF, 0x100, 0x100), 0);  // each byte masked
  EXPECT_EQ(plane.GetColorKey(), 0xF800);
  // A COLORREF of -1 is refused and the old key stays.
  EXPECT_EQ(plane.SetColorKeyRGB((COLORREF)-1), -1);
  EXPECT_EQ(plane.GetColorKey(), 0xF800);
  // The key is what GetPixelAlpha compares with on opaque planes.
  EXPECT_EQ(plane.GetPixelAlpha(1, 2), 0);
  EXPECT_EQ(plane.GetPixelAlpha(0, 0), 255);
  // Positions outside the plane report alpha 0, and GetPixel there returns (COLORREF)-1.
  EXPECT_EQ(plane.GetPixelAlpha(4, 0), 0);
  EXPECT_EQ(plane.GetPixel(4, 0), (COLORREF)-1);
  // Red 255 kept in 5 bits reads back as 248.
  EXPECT_EQ(plane.GetPixel(1, 2), (COLORREF)0xF8);
}

// An A4 plane keeps a 4-bit opacity in byte 2 that reads back shifted left four: 9 gives 0x90 and
// 15 gives 0xF0. An 8888 plane keeps byte 3 as it is.
TEST(CFastPlaneTest, PixelAlphaOfAlphaPlanes) {
  for (const Mode& m : {kModes[0], kModes[4]}) {
    TestScreen screen(m.bpp);
    CFastPlane plane;
    ASSERT_EQ(plane.CreateSurface(2, 1, true), 0);
    ASSERT_EQ(plane.Lock(), 0);
    BYTE* p = plane.GetSurfaceInfo()->pSurface;
    if (plane.GetSurfaceType() == eSurface_RGB565A4) {
      p[2] = 9;
      p[6] = 15;
    } else {
      p[3] = 0x90;
      p[7] = 0xFF;
    }
    plane.Unlock();
    EXPECT_EQ(plane.GetPixelAlpha(0, 0), 0x90) << m.bpp;
    EXPECT_EQ(plane.GetPixelAlpha(1, 0), m.bpp == 16 ? 0xF0 : 0xFF) << m.bpp;
  }
}

// Only surface planes take a fill colour. Blue 255 becomes 0x001F and reads back as 248. A memory
// plane refuses with -1, keeps fill 0, and Clear zeroes it.
TEST(CFastPlaneTest, FillColourOnSurfacesOnly) {
  TestScreen screen(16);
  CFastPlane surface, memory;
  ASSERT_EQ(surface.CreateSurface(3, 2, false), 0);
  ASSERT_EQ(memory.CreateSurface(3, 2, true), 0);
  EXPECT_EQ(surface.SetFillColor(RGB(0, 0, 255)), 0);
  EXPECT_EQ(surface.GetFillColor(), 0x001F);
  EXPECT_EQ(surface.Clear(), 0);
  EXPECT_EQ(surface.GetPixel(2, 1), (COLORREF)RGB(0, 0, 248));
  EXPECT_EQ(surface.SetFillColor((COLORREF)-1), 1);
  EXPECT_EQ(memory.SetFillColor(RGB(0, 0, 255)), -1);
  EXPECT_EQ(memory.GetFillColor(), 0);
  EXPECT_EQ(memory.Clear(), 0);
  EXPECT_EQ(memory.GetPixel(2, 1), 0u);
}

// EndPaint without BeginPaint only logs. A second BeginPaint logs and returns null, and an alpha
// memory plane has no DC at all. The messages are Shift-JIS strings made through SJ.
TEST(CFastPlaneTest, PaintBracketsAreChecked) {
  TestScreen screen(32);
  CFastPlane plane;
  ASSERT_EQ(plane.CreateSurface(3, 2, false), 0);
  ErrorLog.Out("marker");
  plane.EndPaint();
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CFastPlane::BeginPaintが呼び出されていないのにEndPaintが呼び出された"));
  HDC dc = plane.BeginPaint();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(plane.BeginPaint(), nullptr);
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CFastPlane::EndPaintが呼び出されていないのにBeginPaintが呼び出された"));
  plane.EndPaint();
  EXPECT_NE(plane.BeginPaint(), nullptr);
  plane.EndPaint();
  CFastPlane memory;
  ASSERT_EQ(memory.CreateSurface(3, 2, true), 0);
  EXPECT_EQ(memory.BeginPaint(), nullptr);
}

// BMPs of every depth and encoding, RLE and 565 bitfields included, load into the screen's opaque
// type. On 8888 screens the padding byte 3 is zero.
TEST(CFastPlaneTest, BmpOfEveryDepthLoadsIntoPlanesOfEveryType) {
  PictureDir dir;
  struct Depth {
    int bpp;
    BmpKind kind;
  } depths[] = {{1, BmpKind::Plain}, {4, BmpKind::Plain}, {8, BmpKind::Plain}, {8, BmpKind::Rle},
                {16, BmpKind::Plain}, {16, BmpKind::BitFields565}, {24, BmpKind::Plain}, {32, BmpKind::Plain}};
  for (const Mode& m : kModes) {
    TestScreen screen(m.bpp, m.bgr, m.use555);
    for (const Depth& d : depths) {
      TestPicture pic = SamplePicture(7, 5);
      if (d.bpp == 1)
        for (COLORREF& px : pic.pixels) px = px == RGB(0, 0, 248) ? px : RGB(248, 248, 248);
      const std::string name = "depth" + std::to_string(d.bpp) + ".bmp";
      WriteFile(name, MakeBmp(pic, d.bpp, d.kind));
      CFastPlane plane;
      ASSERT_EQ(plane.Load(name), 0) << name << " on type " << m.type;
      EXPECT_EQ(plane.GetSurfaceType(), m.type);
      EXPECT_TRUE(plane.IsLoaded());
      EXPECT_EQ(plane.GetFileName(), name);
      EXPECT_FALSE(plane.HasAlpha());
      ExpectPlaneShows(plane, pic, name + " on type " + std::to_string(m.type));
      if (m.type == eSurface_XRGB8888 || m.type == eSurface_XBGR8888) {
        ASSERT_EQ(plane.Lock(), 0);
        EXPECT_EQ(plane.GetSurfaceInfo()->pSurface[3], 0);
        plane.Unlock();
      }
    }
  }
}

TEST(CFastPlaneTest, PngAndPluginPicturesLoadIntoPlanes) {
  PictureDir dir;
  TestScreen screen(32);
  const TestPicture pic = SamplePicture(6, 5);
  WriteFile("plane.png", MakePng(pic));
  CFastPlane png;
  ASSERT_EQ(png.Load("plane.png"), 0);
  ExpectPlaneShows(png, pic, "png");
  // The header is "TSPI" followed by width 6, height 5 and a third word 0, each as a little-endian
  // 32-bit value. RGB triples follow, and the file is padded to 4096 bytes.
  std::string spi = "TSPI";
  for (unsigned v : {6u, 5u, 0u})
    for (int i = 0; i < 4; ++i) spi.push_back((char)((v >> (8 * i)) & 0xFF));
  for (COLORREF c : pic.pixels) spi += std::string{(char)GetRValue(c), (char)GetGValue(c), (char)GetBValue(c)};
  spi.resize(4096, '\0');
  WriteFile("plane.tst", spi);
  CFastPlane plugin;
  ASSERT_EQ(plugin.Load("plane.tst"), 0);
  ExpectPlaneShows(plugin, pic, "plug-in");
}

// A raw "tqa" picture: 24-byte header, then 0xAARRGGBB pixels top row first.
std::string MakeTqa(int w, int h, const std::vector<DWORD>& argb) {
  std::string s(24, '\0');
  auto put = [&s](size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) s[at + i] = (char)((v >> (8 * i)) & 0xFF);
  };
  // Width at offset 4, height at 8, pixel byte count at 16; the rest of the header stays zero.
  put(4, (unsigned)w);
  put(8, (unsigned)h);
  put(16, (unsigned)(argb.size() * 4));
  for (DWORD v : argb)
    for (int i = 0; i < 4; ++i) s.push_back((char)((v >> (8 * i)) & 0xFF));
  return s;
}

// An uppercase .TQA name still loads as an alpha memory plane of the mode's alpha type, with the
// key taken from the top-left pixel. With 4-bit opacity, 0xFF reads back as 0xF0.
TEST(CFastPlaneTest, TqaPicturesLoadIntoAlphaPlanesWhateverTheCaseOfTheirName) {
  PictureDir dir;
  WriteFile("sprite.TQA", MakeTqa(2, 2, {0x80F88040, 0xFF0000F8, 0x00000000, 0x10FFFFFF}));
  WriteFile("sprite.tqa.bmp", MakeBmp(SamplePicture(2, 2), 24));
  for (const Mode& m : {kModes[0], kModes[1], kModes[4], kModes[5]}) {
    TestScreen screen(m.bpp, m.bgr, m.use555);
    CFastPlane plane;
    ASSERT_EQ(plane.Load("sprite.TQA"), 0) << m.bpp;
    EXPECT_EQ(plane.GetSurfaceType(), m.alphaType);
    EXPECT_TRUE(plane.HasAlpha());
    EXPECT_EQ(plane.GetSurface(), nullptr);
    EXPECT_EQ(plane.GetColorKey(), ColorToSurfacePixel(m.alphaType, plane.GetPixel(0, 0)));
    EXPECT_EQ(plane.GetPixel(1, 0), TruncateToType(m.alphaType, RGB(0, 0, 248)));
    const bool fourBit = m.alphaType == eSurface_RGB565A4 || m.alphaType == eSurface_RGB555A4;
    // 4-bit opacities keep the top four bits of the picture's alpha.
    EXPECT_EQ(plane.GetPixelAlpha(0, 0), 0x80);
    EXPECT_EQ(plane.GetPixelAlpha(1, 1), 0x10);
    EXPECT_EQ(plane.GetPixelAlpha(1, 0), fourBit ? 0xF0 : 0xFF);
    // Only the last extension counts: this one is a BMP.
    CFastPlane bmp;
    ASSERT_EQ(bmp.Load("sprite.tqa.bmp"), 0);
    EXPECT_FALSE(bmp.HasAlpha());
    EXPECT_EQ(bmp.GetSurfaceType(), m.type);
  }
}

// The key set before Load is replaced by the top-left pixel. RGB(0, 248, 0) on a 565 plane gives
// 248 >> 2 = 62, and 62 << 5 = 0x07C0.
TEST(CFastPlaneTest, ColourKeyDefaultsToTheTopLeftPixelOnLoad) {
  PictureDir dir;
  TestScreen screen(16);
  TestPicture pic = SamplePicture(4, 4);
  pic.pixels[0] = RGB(0, 248, 0);
  WriteFile("keyed.bmp", MakeBmp(pic, 24));
  CFastPlane plane;
  plane.SetColorKey(255, 0, 255);
  ASSERT_EQ(plane.Load("keyed.bmp"), 0);
  EXPECT_EQ(plane.GetColorKey(), 0x07C0);
  EXPECT_EQ(plane.GetPixelAlpha(0, 0), 0);
  // A key set by colour after loading holds; CreateSurface goes back to position (0, 0).
  EXPECT_EQ(plane.SetColorKey(248, 0, 0), 0);
  EXPECT_EQ(plane.GetColorKey(), 0xF800);
  ASSERT_EQ(plane.CreateSurface(4, 4, false), 0);
  EXPECT_EQ(plane.GetColorKey(), 0);
}

// A missing file gives 1, an unreadable or truncated BMP gives 2, and a plug-in picture with no
// information or missing rows gives 3. None of them marks the plane loaded.
TEST(CFastPlaneTest, LoadFailureCodes) {
  PictureDir dir;
  TestScreen screen(16);
  WriteFile("noise.bmp", std::string(100, 'x'));
  std::string bmp = MakeBmp(SamplePicture(), 24);
  WriteFile("cut.bmp", bmp.substr(0, bmp.size() - 10));
  std::string spi = "TSPI";
  for (unsigned v : {4u, 4u, 2u})  // no picture information
    for (int i = 0; i < 4; ++i) spi.push_back((char)((v >> (8 * i)) & 0xFF));
  spi.resize(4096, '\0');
  WriteFile("noinfo.tst", spi);
  spi[12] = 1;  // rows missing: found before the plane is made, as a size failure
  WriteFile("norows.tst", spi);
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"missing.bmp", 1}, {"noise.bmp", 2}, {"cut.bmp", 2}, {"noinfo.tst", 3}, {"norows.tst", 3}};
  for (const Case& c : cases) {
    CFastPlane plane;
    EXPECT_EQ(plane.Load(c.name), c.code) << c.name;
    EXPECT_FALSE(plane.IsLoaded()) << c.name;
  }
  CFastPlane plane;
  // This name is accepted: the plane counts as loaded yet has neither a surface nor a type.
  EXPECT_EQ(plane.Load("#notdefined#"), 0);
  EXPECT_TRUE(plane.IsLoaded());
  EXPECT_EQ(plane.GetSurface(), nullptr);
  EXPECT_EQ(plane.GetSurfaceType(), 0);
  EXPECT_EQ(plane.LoadForDepth("a.bmp", "b.bmp"), 1);
}

// After a change to 32 bits, RestoreAll reloads file planes from the file itself. The white pixel
// (3, 0), read as 0xF8FCF8 at 16 bits, comes back exact. The empty plane is recreated at its old
// size, the alpha plane gets the new alpha type, and a plane never created stays type 0.
TEST(CFastPlaneTest, RestoreAfterADisplayChangeReloadsFilePlanes) {
  PictureDir dir;
  TestScreen screen(16);
  TestPicture pic = SamplePicture(5, 4);
  pic.pixels[3] = RGB(255, 255, 255);  // 16 bits keep only the top bits of this one
  WriteFile("restore.bmp", MakeBmp(pic, 24));
  CFastPlane loaded, empty, alpha, never;
  ASSERT_EQ(loaded.Load("restore.bmp", 0), 0);
  ASSERT_EQ(empty.CreateSurface(10, 6, false), 0);
  ASSERT_EQ(alpha.CreateSurface(3, 3, true), 0);
  EXPECT_EQ(loaded.GetPixel(3, 0), (COLORREF)0xF8FCF8);

  screen.ChangeMode(32);
  ASSERT_EQ(screen.Type(), eSurface_XRGB8888);
  EXPECT_EQ(CFastPlane::RestoreAll(), 0);
  EXPECT_EQ(loaded.GetSurfaceType(), eSurface_XRGB8888);
  EXPECT_TRUE(loaded.IsLoaded());
  EXPECT_EQ(loaded.GetFileName(), "restore.bmp");
  ExpectPlaneShows(loaded, pic, "reloaded");  // from the file, not from the 16-bit copy
  EXPECT_EQ(empty.GetSurfaceType(), eSurface_XRGB8888);
  int w = 0, h = 0;
  empty.GetSize(&w, &h);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 6);
  EXPECT_FALSE(empty.IsLoaded());
  EXPECT_EQ(alpha.GetSurfaceType(), eSurface_ARGB8888);
  EXPECT_EQ(never.GetSurfaceType(), 0);
}

// On an 8-bit screen, a picture loads into an RGB555 memory plane marked IsMadeFor8Bit. Once the
// screen becomes 555, RestoreAll rebuilds it as a surface. The empty plane, already of the current
// type, keeps its very buffer.
TEST(CFastPlaneTest, PicturesOfAnEightBitScreenAreReloadedOnAnRgb555Screen) {
  PictureDir dir;
  TestScreen screen(8);
  const TestPicture pic = SamplePicture(6, 3);
  WriteFile("eight.bmp", MakeBmp(pic, 8));
  CFastPlane loaded, empty, alpha;
  ASSERT_EQ(loaded.Load("eight.bmp"), 0);
  ASSERT_EQ(empty.CreateSurface(4, 4, false), 0);
  ASSERT_EQ(alpha.CreateSurface(4, 4, true), 0);
  EXPECT_EQ(loaded.GetSurfaceType(), eSurface_RGB555);
  EXPECT_EQ(loaded.GetSurface(), nullptr);
  EXPECT_TRUE(loaded.IsMadeFor8Bit());
  ExpectPlaneShows(loaded, pic, "8-bit screen");
  EXPECT_EQ(loaded.GetColorKey(), ColorToSurfacePixel(eSurface_RGB555, pic.At(0, 0)));
  const BYTE* emptyPixels = empty.GetSurfaceInfo()->pSurface;

  screen.ChangeMode(16, false, true);
  ASSERT_EQ(screen.Type(), eSurface_RGB555);
  CFastPlane::RestoreAll();
  EXPECT_EQ(loaded.GetSurfaceType(), eSurface_RGB555);
  EXPECT_NE(loaded.GetSurface(), nullptr);  // now a surface of the new screen
  EXPECT_FALSE(loaded.IsMadeFor8Bit());
  ExpectPlaneShows(loaded, pic, "reloaded for 555");
  EXPECT_EQ(empty.GetSurface(), nullptr);  // current: left as it was
  EXPECT_EQ(empty.GetSurfaceInfo()->pSurface, emptyPixels);
  EXPECT_EQ(alpha.GetSurfaceType(), eSurface_RGB555A4);
}

// Planes still valid are left alone: the same surface and the drawn pixel remain. Once surfaces
// are lost, the file plane is reloaded, so its drawn pixel is gone, and the empty plane comes back
// zeroed.
TEST(CFastPlaneTest, CurrentPlanesAreLeftAloneLostOnesRebuilt) {
  PictureDir dir;
  TestScreen screen(32);
  const TestPicture pic = SamplePicture(4, 3);
  WriteFile("current.bmp", MakeBmp(pic, 24));
  CFastPlane loaded, empty;
  ASSERT_EQ(loaded.Load("current.bmp"), 0);
  ASSERT_EQ(empty.CreateSurface(4, 3, false), 0);
  PutPixel(loaded, 1, 1, RGB(8, 8, 8));
  PutPixel(empty, 1, 1, RGB(8, 8, 8));
  IDirectDrawSurface* before = loaded.GetSurface();
  CFastPlane::RestoreAll();
  EXPECT_EQ(loaded.GetSurface(), before);
  EXPECT_EQ(loaded.GetPixel(1, 1), (COLORREF)RGB(8, 8, 8));
  // Lost surfaces are rebuilt even on the same screen: the file comes back, the empty
  // plane comes back cleared.
  testing_hooks::LoseAllSurfaces();
  screen.ChangeMode(32);  // a new primary, as the screen makes after losing its surfaces
  CFastPlane::RestoreAll();
  EXPECT_EQ(loaded.GetSurface()->IsLost(), DD_OK);
  ExpectPlaneShows(loaded, pic, "lost and reloaded");
  EXPECT_EQ(empty.GetPixel(1, 1), 0u);
}

// SetKeepContents before creation makes RestoreAll convert the pixels to the new type. RGB(248,
// 128, 64) survives 565 exactly (31, 32 and 8 shifted back), so it reads back unchanged at 32
// bits.
TEST(CFastPlaneTest, KeptPlanesCarryTheirContentsAcrossAChange) {
  TestScreen screen(16);
  CFastPlane kept;
  kept.SetKeepContents(true);
  ASSERT_EQ(kept.CreateSurface(4, 2, false), 0);
  PutPixel(kept, 2, 1, RGB(248, 128, 64));
  screen.ChangeMode(32);
  CFastPlane::RestoreAll();
  EXPECT_EQ(kept.GetSurfaceType(), eSurface_XRGB8888);
  EXPECT_EQ(kept.GetPixel(2, 1), (COLORREF)RGB(248, 128, 64));
  EXPECT_EQ(kept.GetPixel(0, 0), 0u);
}

// A plane whose OnRestore runs a piece of the test, as derived planes redraw themselves.
class HookPlane : public CFastPlane {
 public:
  std::function<void(HookPlane*)> onRestore;
  // Runs the test's hook during RestoreAll; 0 is returned whether or not a hook is set.
  int OnRestore() override {
    if (onRestore) onRestore(this);
    return 0;
  }
};

// Planes loaded with a second argument of 1 (i = 1 and 4) are restored before all the others,
// whatever their creation order.
TEST(CFastPlaneTest, RestoreFirstPlanesGoFirst) {
  PictureDir dir;
  TestScreen screen(16);
  WriteFile("first.bmp", MakeBmp(SamplePicture(2, 2), 24));
  std::vector<std::string> order;
  std::vector<std::unique_ptr<HookPlane>> planes;
  for (int i = 0; i < 6; ++i) {
    planes.push_back(std::make_unique<HookPlane>());
    const bool first = i % 3 == 1;
    ASSERT_EQ(planes.back()->Load("first.bmp", first ? 1 : 0), 0);
    planes.back()->onRestore = [&order, first](HookPlane*) { order.push_back(first ? "first" : "later"); };
  }
  screen.ChangeMode(24);
  CFastPlane::RestoreAll();
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(order[0], "first");
  EXPECT_EQ(order[1], "first");
  for (size_t i = 2; i < order.size(); ++i) EXPECT_EQ(order[i], "later");
}

// Each restored plane deletes one plane still of the old type, so not yet restored, and creates a
// new plane. RestoreAll must cope with the set changing under it. Of eight planes, four are
// restored and four deleted.
TEST(CFastPlaneTest, RestoreAllSurvivesPlanesMadeAndDestroyedMeanwhile) {
  TestScreen screen(16);
  std::vector<HookPlane*> alive;
  std::vector<std::unique_ptr<CFastPlane>> made;
  for (int i = 0; i < 8; ++i) {
    HookPlane* p = new HookPlane();
    ASSERT_EQ(p->CreateSurface(3, 3, false), 0);
    alive.push_back(p);
  }
  int restored = 0;
  // Every plane restored deletes one plane that has not been restored yet and makes a new one.
  for (HookPlane* p : alive)
    p->onRestore = [&](HookPlane* self) {
      ++restored;
      for (HookPlane*& other : alive)
        if (other && other != self && other->GetSurfaceType() == eSurface_RGB565) {
          delete other;
          other = nullptr;
          break;
        }
      made.push_back(std::make_unique<CFastPlane>());
      made.back()->CreateSurface(2, 2, false);
    };
  screen.ChangeMode(32);
  EXPECT_EQ(CFastPlane::RestoreAll(), 0);
  EXPECT_EQ(restored, 4);
  for (HookPlane* p : alive)
    if (p) {
      EXPECT_EQ(p->GetSurfaceType(), eSurface_XRGB8888);
      delete p;
    }
}

// Construction adds a plane to the global set, and destruction removes it.
TEST(CFastPlaneTest, EveryPlaneIsInTheGlobalSetWhileItLives) {
  const size_t before = CFastPlane::GetPlaneSet().size();
  auto plane = std::make_unique<CFastPlane>();
  CFastPlane* raw = plane.get();
  EXPECT_TRUE(CFastPlane::IsInPlaneSet(raw));
  EXPECT_EQ(CFastPlane::GetPlaneSet().size(), before + 1);
  plane.reset();
  EXPECT_FALSE(CFastPlane::IsInPlaneSet(raw));
  EXPECT_EQ(CFastPlane::GetPlaneSet().size(), before);
}

// The primary is 640x480 and locks on demand. CreateSecondary copies its size and type. After the
// surfaces are lost, Lock returns 1 and GetPixel reads 0.
TEST(CFastPlaneTest, PrimaryIsLockedPerAccess) {
  TestScreen screen(16);
  CFastPlane& primary = screen.Primary();
  int w = 0, h = 0;
  primary.GetSize(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  ASSERT_EQ(primary.Lock(), 0);
  EXPECT_NE(primary.GetSurfaceInfo()->pSurface, nullptr);
  EXPECT_EQ(primary.Unlock(), 0);
  CFastPlane back;
  ASSERT_EQ(back.CreateSecondary(&primary), 0);
  back.GetSize(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(back.GetSurfaceType(), eSurface_RGB565);
  testing_hooks::LoseAllSurfaces();
  EXPECT_EQ(primary.Lock(), 1);
  EXPECT_EQ(primary.GetPixel(0, 0), 0u);
}

// With surface creation forced to fail, CreateSurface and CreateSecondary both return 2 and log.
// The hook is reset so that later tests create normally.
TEST(CFastPlaneTest, SurfaceCreationFailureIsReported) {
  TestScreen screen(16);
  testing_hooks::SetCreateSurfaceFails(true);
  CFastPlane plane;
  EXPECT_EQ(plane.CreateSurface(4, 4, false), 2);
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CFastPlane::InnerCreateSurfaceのCreateSurfaceに失敗"));
  CFastPlane back;
  EXPECT_EQ(back.CreateSecondary(&screen.Primary()), 2);
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CFastPlane::CreateSecondaryに失敗"));
  testing_hooks::SetCreateSurfaceFails(false);
}

}  // namespace
