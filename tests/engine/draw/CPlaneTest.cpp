/*
 * Tests CPlane, the DirectDraw-backed plane, on a test plane screen that PlaneScreenEnv registers.
 * Most tests make a PlaneScreenEnv first, because surface creation and blits need that screen's
 * DirectDraw object. The tests check that the plane factory picks a CPlane only while that screen
 * is registered, and that new surfaces are black with key zero. They also check that a plane
 * without a surface answers -1, that colours become the surface's stored pixel values, how blits
 * clip, and which step a failed load reports. Log lines are checked through ErrorLog's last
 * message, or through a LogTail that collects the lines written after it is made.
 */
#include "engine/draw/CPlane.h"

#include "PlaneScreenTestSupport.h"
#include "PlaneTestSupport.h"
#include "engine/draw/CFastDraw.h"
#include "engine/draw/IPlaneFactory.h"
#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/gdi.h"
#include "platform/sjis.h"
#include "tests/engine/sound/LogTail.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads the source-blit key from the surface itself rather than through CPlane, so the tests see
// what DirectDraw holds. A failed read answers 0xCCCCCCCC, which differs from every key these
// tests expect, so the check fails.
DWORD SourceKeyOf(CPlane& p) {
  DDCOLORKEY k{};
  if (p.GetSurface()->GetColorKey(DDCKEY_SRCBLT, &k) != DD_OK) return 0xCCCCCCCC;
  return k.dwColorSpaceLowValue;
}

// While PlaneScreenEnv is alive, CreatePlane makes a DirectDraw-kind plane, enters it in CPlane's
// plane set and reports the screen's 16 bpp.
TEST(CPlaneTest, ThePlaneFactoryMakesCPlanesOnAPlaneScreenOnly) {
  {
    PlaneScreenEnv env(16);
    EXPECT_EQ(CAppManager::GetScreenPlaneKind(), ePlaneKind_DirectDraw);
    std::unique_ptr<CAbstractPlane> plane(CreatePlane());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetPlaneKind(), ePlaneKind_DirectDraw);
    EXPECT_FALSE(plane->HasAlpha());
    EXPECT_EQ(CPlane::GetPlaneSet().count(static_cast<CPlane*>(plane.get())), 1u);
    EXPECT_EQ(CPlane::GetScreenBpp(), GetScreenBpp());
    EXPECT_EQ(CPlane::GetScreenBpp(), 16);
  }
  // The game's own screen kind makes no CPlane.
  CAppManager::Add(PlaneScreenEnv::App());
  // The fast screen is removed straight after the one CreatePlane call and before the asserts. A
  // failing ASSERT returns early, so removing it later could leave it registered for the next
  // test.
  CFastDraw* screen = reinterpret_cast<CFastDraw*>(0x10);
  CAppManager::AddFastDraw(screen);
  std::unique_ptr<CAbstractPlane> plane(CreatePlane());
  CAppManager::RemoveFastDraw(screen);
  CAppManager::Remove(PlaneScreenEnv::App());
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->GetPlaneKind(), ePlaneKind_Fast);
}

// Constructing CPlaneScreen makes it the manager's plane screen with a DirectDraw object.
// Destroying it clears both and resets the screen kind to 0.
TEST(CPlaneTest, ThePlaneScreenIsTheThreadsScreenWhileItLives) {
  CAppManager::Add(PlaneScreenEnv::App());
  {
    CPlaneScreen screen;
    EXPECT_EQ(CAppManager::GetPlaneScreen(), &screen);
    EXPECT_NE(CPlaneScreen::GetCurrentDirectDraw(), nullptr);
    SetFullScreenFlag(true);
    screen.SetExclusive(true);
    screen.FlipToGDISurface();
    // The full-screen flag is set back so later tests do not run as full screen.
    SetFullScreenFlag(false);
  }
  EXPECT_EQ(CAppManager::GetPlaneScreen(), nullptr);
  EXPECT_EQ(CPlaneScreen::GetCurrentDirectDraw(), nullptr);
  EXPECT_EQ(CAppManager::GetScreenPlaneKind(), 0);
  CAppManager::Remove(PlaneScreenEnv::App());
}

TEST(CPlaneTest, CreatedPlaneIsBlackWithKeyZeroAndNotLoaded) {
  PlaneScreenEnv env(32);
  CPlane p;
  // With true as the third argument no surface is made and the call answers -1. With false it
  // succeeds.
  EXPECT_EQ(p.CreateSurface(4, 3, true), -1);
  EXPECT_EQ(p.GetSurface(), nullptr);
  ASSERT_EQ(p.CreateSurface(4, 3, false), 0);
  int w = 0, h = 0;
  p.GetSize(&w, &h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(RawPixel(p, 3, 2), 0u);
  EXPECT_EQ(SourceKeyOf(p), 0u);
  EXPECT_FALSE(p.IsLoaded());
  EXPECT_EQ(p.GetPixelAlpha(3, 2), 255);
  // x = 4 is one past the width of 4, so alpha is 0 there. Inside the plane it is 255.
  EXPECT_EQ(p.GetPixelAlpha(4, 0), 0);
  EXPECT_EQ(p.ReservedZero(), 0);
  // What a CPlane does not support.
  EXPECT_EQ(p.BltAlpha(&p, 0, 0), -1);
  EXPECT_EQ(p.BlendBltAlpha(&p, 0, 0, 128), -1);
  EXPECT_EQ(p.BlendBltAlphaWhole(&p, 0, 0, 128), -1);
  p.Release();
  p.GetSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(p.GetSurface(), nullptr);
}

TEST(CPlaneTest, CreationFailuresKeepTheAskedSize) {
  {
    PlaneScreenEnv env(16);
    CPlane p;
    // The hook makes DirectDraw creation fail, giving 2 and a log line. The asked 7x5 size is
    // still recorded, though there is no surface.
    testing_hooks::SetCreateSurfaceFails(true);
    EXPECT_EQ(p.CreateSurface(7, 5), 2);
    EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CPlane::CreateSurfaceのCreateSurfaceに失敗"));
    testing_hooks::SetCreateSurfaceFails(false);
    int w = 0, h = 0;
    p.GetSize(&w, &h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(p.GetSurface(), nullptr);
    EXPECT_EQ(p.CreateSurface(-3, 5), 2);
  }
  // No plane screen: no DirectDraw object.
  CPlane q;
  // Without a plane screen there is no DirectDraw object, and the answer is 1.
  EXPECT_EQ(q.CreateSurface(2, 2, false), 1);
}

TEST(CPlaneTest, EveryOperationOfAnEmptyPlaneAnswersMinusOne) {
  PlaneScreenEnv env(16);
  CPlane p, src;
  ASSERT_EQ(src.CreateSurface(2, 2, false), 0);
  const int size[2] = {4, 4};
  EXPECT_EQ(p.BltTransparent(&src, 0, 0), -1);
  EXPECT_EQ(p.BltOpaque(&src, 0, 0, nullptr, size), -1);
  EXPECT_EQ(p.BlendBltTransparent(&src, 0, 0, 100), -1);
  EXPECT_EQ(p.BlendBltOpaque(&src, 0, 0, 100, nullptr, size), -1);
  EXPECT_EQ(p.Clear(), -1);
  EXPECT_EQ(p.SetColorKey(1, 2, 3), -1);
  EXPECT_EQ(p.SetColorKeyPos(0, 0), -1);
  EXPECT_EQ(p.SetFillColor(0), -1);
  EXPECT_EQ(p.MosaicBlt(2), -1);
  EXPECT_EQ(p.FlushBlt(), -1);
  EXPECT_EQ(p.BeginPaint(), nullptr);
}

// Colours become the pixel values that the surface stores, through GDI, for every format.
TEST(CPlaneTest, KeyAndFillColoursMatchTheSurfaceFormat) {
  struct Case {
    int bpp;
    bool use555, bgr;
    DWORD red, blue;
  };
  // The expected values are stored pixels: red is 0xF800 in 565 and 0x7C00 in 555. For 24 and 32
  // bits, bgr swaps the red and blue bytes.
  const Case cases[] = {
      {16, false, false, 0xF800, 0x001F}, {16, true, false, 0x7C00, 0x001F},
      {24, false, false, 0xFF0000, 0x0000FF}, {24, false, true, 0x0000FF, 0xFF0000},
      {32, false, false, 0xFF0000, 0x0000FF}, {32, false, true, 0x0000FF, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bpp << (c.use555 ? " 555" : "") << (c.bgr ? " bgr" : ""));
    PlaneScreenEnv env(c.bpp, c.use555, c.bgr);
    CPlane p;
    ASSERT_EQ(p.CreateSurface(3, 2, false), 0);
    // Known values go into the first two pixels, so the checks below can show that DDColorMatch's
    // probe restores them.
    PutRawPixel(p, 0, 0, 0x0101);
    PutRawPixel(p, 1, 0, 0x0202);
    const DWORD first = RawPixel(p, 0, 0), second = RawPixel(p, 1, 0);
    EXPECT_EQ(CPlane::DDColorMatch(p.GetSurface(), RGB(255, 0, 0)), (int)c.red);
    // The probe leaves the surface's first pixels as they were.
    EXPECT_EQ(RawPixel(p, 0, 0), first);
    EXPECT_EQ(RawPixel(p, 1, 0), second);
    ASSERT_EQ(p.SetColorKey(255, 0, 0), 0);
    EXPECT_EQ(SourceKeyOf(p), c.red);
    ASSERT_EQ(p.SetFillColor(RGB(0, 0, 255)), 0);
    EXPECT_EQ(p.GetFillColor(), (int)c.blue);
    // The rectangle covers x 1..2 of row 1 only. So (2,1) turns blue while (0,1) keeps the 0 it
    // was created with.
    RECT r{1, 1, 3, 2};
    ASSERT_EQ(p.Clear(&r), DD_OK);
    EXPECT_EQ(RawPixel(p, 2, 1), c.blue);
    EXPECT_EQ(RawPixel(p, 0, 1), 0u);
    ASSERT_EQ(p.Clear(), DD_OK);
    EXPECT_EQ(RawPixel(p, 0, 0), c.blue);
  }
}

TEST(CPlaneTest, AnEightBitSurfaceStoresThePaletteIndex) {
  PlaneScreenEnv env(8);
  CPlane p;
  ASSERT_EQ(p.CreateSurface(2, 2, false), 0);
  const int index = CPlane::DDColorMatch(p.GetSurface(), RGB(255, 255, 255));
  EXPECT_EQ(index, GdiNearestPaletteIndex(255, 255, 255));
}

TEST(CPlaneTest, PixelReadsMaskTheColourBitsAndRefuseOutsidePoints) {
  PlaneScreenEnv env(32);
  CPlane p;
  ASSERT_EQ(p.CreateSurface(3, 2, false), 0);
  // The top byte 0xAB is masked off, leaving the 24 colour bits. Points outside the 3x2 plane and
  // a null surface answer -1.
  PutRawPixel(p, 2, 1, 0xAB123456);
  EXPECT_EQ(CPlane::DDGetPixel(p.GetSurface(), 2, 1), 0x123456);
  EXPECT_EQ(CPlane::DDGetPixel(p.GetSurface(), 3, 0), -1);
  EXPECT_EQ(CPlane::DDGetPixel(p.GetSurface(), 0, -1), -1);
  EXPECT_EQ(CPlane::DDGetPixel(nullptr, 0, 0), -1);
  // A key position outside the plane sets the key -1, which no pixel matches.
  ASSERT_EQ(p.SetColorKeyPos(5, 0), 0);
  EXPECT_EQ(SourceKeyOf(p), 0xFFFFFFFFu);
  ASSERT_EQ(p.SetColorKeyPos(2, 1), 0);
  EXPECT_EQ(SourceKeyOf(p), 0x123456u);
}

// "marker" is written before each call, so GetLastMessage shows whether that call logged anything.
// A second BeginPaint while a DC is out answers null and logs; after EndPaint it succeeds
// silently.
TEST(CPlaneTest, PaintBracketsAreCheckedAndLogged) {
  PlaneScreenEnv env(16);
  CPlane p;
  ErrorLog.Out("marker");
  p.EndPaint();
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CPlane::BeginPaintが呼び出されていないのにEndPaintが呼び出された"));
  ASSERT_EQ(p.CreateSurface(2, 2, false), 0);
  HDC dc = p.BeginPaint();
  ASSERT_NE(dc, nullptr);
  ErrorLog.Out("marker");
  EXPECT_EQ(p.BeginPaint(), nullptr);
  EXPECT_EQ(ErrorLog.GetLastMessage(), SJ("CPlane::EndPaintが呼び出されていないのにBeginPaintが呼び出された"));
  p.EndPaint();
  ErrorLog.Out("marker");
  dc = p.BeginPaint();
  EXPECT_NE(dc, nullptr);
  EXPECT_EQ(ErrorLog.GetLastMessage(), "marker");
  // Releasing the plane with its DC out gives the DC back with the surface.
  p.Release();
  EXPECT_EQ(p.BeginPaint(), nullptr);
}

// Each source pixel is 0x100 + x + 16*y, so its value shows where it came from. The destination is
// filled with 0x7777, so untouched pixels stand out. env is declared first, so it is destroyed
// after both planes.
class CPlaneFastCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(dst.CreateSurface(8, 2, false), 0);
    ASSERT_EQ(src.CreateSurface(8, 2, false), 0);
    PaintRaw(src, [](int x, int y) { return DWORD(0x100 + x + 16 * y); });
    PaintRaw(dst, [](int, int) { return DWORD(0x7777); });
  }
  PlaneScreenEnv env{16};
  CPlane dst, src;
};

TEST_F(CPlaneFastCopyTest, ALeftClippedCopyStartsInsideTheSource) {
  // At x = -5, destination x 0..2 get source x 5..7. For example, (0,1) gets 0x100 + 5 + 16 =
  // 0x115; the rest stay 0x7777.
  ASSERT_EQ(dst.BltFastOpaque(&src, -5, 0, nullptr, nullptr), DD_OK);
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(RawPixel(dst, x, 1), x < 3 ? DWORD(0x100 + 5 + x + 16) : 0x7777u) << x;
}

TEST_F(CPlaneFastCopyTest, ClipsSourceRectanglesAndResults) {
  RECT clip{2, 0, 4, 2};
  RECT part{1, 0, 8, 1};
  // The part starts at source x 1, so destination x k takes source x k+1. The clip keeps x 2..3 of
  // row 1, giving 0x103 and 0x104.
  ASSERT_EQ(dst.BltOpaque(&src, 0, 1, &part, nullptr, &clip), DD_OK);
  EXPECT_EQ(RawPixel(dst, 1, 1), 0x7777u);
  EXPECT_EQ(RawPixel(dst, 2, 1), 0x103u);
  EXPECT_EQ(RawPixel(dst, 3, 1), 0x104u);
  EXPECT_EQ(RawPixel(dst, 4, 1), 0x7777u);
  EXPECT_EQ(RawPixel(dst, 2, 0), 0x7777u);
  // Wholly outside the clip: nothing drawn, 0.
  EXPECT_EQ(dst.BltFastKey(&src, 4, 0, nullptr, &clip), 0);
  EXPECT_EQ(RawPixel(dst, 4, 0), 0x7777u);
  // A source rectangle reaching outside the source copies only what the source has.
  RECT wide{-2, 0, 20, 1};
  // The source rectangle is clipped to source x 0..7, and the destination shifts by the 2 cut
  // pixels. So x 2 gets 0x100 and x 7 gets 0x105, while x 1 is left alone.
  ASSERT_EQ(dst.BltFastOpaque(&src, 0, 0, &wide, nullptr), DD_OK);
  EXPECT_EQ(RawPixel(dst, 1, 0), 0x7777u);
  EXPECT_EQ(RawPixel(dst, 2, 0), 0x100u);
  EXPECT_EQ(RawPixel(dst, 7, 0), 0x105u);
  // No source surface, or a source of another kind.
  CPlane empty;
  // A source without a surface, or a null source, answers 3.
  EXPECT_EQ(dst.BltFastOpaque(&empty, 0, 0, nullptr, nullptr), 3);
  EXPECT_EQ(dst.BltTransparent(nullptr, 0, 0), 3);
}

TEST_F(CPlaneFastCopyTest, KeyedCopySkipsTheKeyOfPixelZeroZero) {
  PutRawPixel(src, 3, 0, 0x100);  // the colour of pixel (0, 0)
  // The key is taken from (0,0), which is 0x100. A transparent blit then skips both (0,0) and
  // (3,0), while an opaque one copies them.
  ASSERT_EQ(src.SetColorKeyPos(0, 0), 0);
  ASSERT_EQ(dst.BltTransparent(&src, 0, 0), DD_OK);
  EXPECT_EQ(RawPixel(dst, 0, 0), 0x7777u);
  EXPECT_EQ(RawPixel(dst, 3, 0), 0x7777u);
  EXPECT_EQ(RawPixel(dst, 1, 0), 0x101u);
  ASSERT_EQ(dst.BltOpaque(&src, 0, 0), DD_OK);
  EXPECT_EQ(RawPixel(dst, 0, 0), 0x100u);
}

TEST(CPlaneTest, BlitsNeedTheScreensDirectDrawObject) {
  auto env = std::make_unique<PlaneScreenEnv>(16);
  CPlane dst, src;
  ASSERT_EQ(dst.CreateSurface(2, 2, false), 0);
  ASSERT_EQ(src.CreateSurface(2, 2, false), 0);
  // The screen goes; the planes keep their surfaces.
  CAppManager::RemovePlaneScreen(&env->Screen());
  const int size[2] = {3, 3};
  EXPECT_EQ(dst.BltFastKey(&src, 0, 0, nullptr, nullptr), 1);
  EXPECT_EQ(dst.BltR(&src, 0, 0, nullptr, size, nullptr, false), 1);
  EXPECT_EQ(dst.BlendBltOpaque(&src, 0, 0, 100), 1);
  CAppManager::AddPlaneScreen(&env->Screen());
  EXPECT_EQ(dst.BltFastKey(&src, 0, 0, nullptr, nullptr), 0);
}

class CPlaneLoadTest : public ::testing::Test {
 protected:
  PictureDir dir;
};

// On a 32-bit screen each pixel must be 0x00RRGGBB. Loading replaces the 2x2 surface and the key
// set earlier; the new key is pixel (0,0) of the picture.
TEST_F(CPlaneLoadTest, LoadedPictureKeysOnPixelZeroZeroWithCleanTopBytes) {
  PlaneScreenEnv env(32);
  const TestPicture pic = SamplePicture(5, 3);
  WriteFile("a.bmp", MakeBmp(pic, 24));
  CPlane p;
  ASSERT_EQ(p.CreateSurface(2, 2, false), 0);
  ASSERT_EQ(p.SetColorKey(1, 2, 3), 0);
  ASSERT_EQ(p.Load("a.bmp"), 0);
  EXPECT_TRUE(p.IsLoaded());
  int w = 0, h = 0;
  p.GetSize(&w, &h);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const COLORREF c = pic.At(x, y);
      EXPECT_EQ(RawPixel(p, x, y), (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c))
          << x << "," << y;
    }
  EXPECT_EQ(SourceKeyOf(p), RawPixel(p, 0, 0));
}

// Load answers 1 for a missing file and 2 for an unreadable one, and keeps the old surface either
// way. In the log, a missing file appears once a run, while a bad file appears at every try.
TEST_F(CPlaneLoadTest, FailedLoadsReportTheirStepAndKeepTheOldSurface) {
  PlaneScreenEnv env(16);
  WriteFile("junk.bmp", "not a picture");
  CPlane p;
  ASSERT_EQ(p.CreateSurface(2, 2, false), 0);
  LogTail log;
  EXPECT_EQ(p.Load("missing.bmp"), 1);
  EXPECT_NE(p.GetSurface(), nullptr);
  EXPECT_FALSE(p.IsLoaded());
  EXPECT_EQ(p.Load("junk.bmp"), 2);
  EXPECT_NE(p.GetSurface(), nullptr);
  // A missing file is told once a run; a file that is there but bad, at every try.
  EXPECT_EQ(p.Load("missing.bmp"), 1);
  EXPECT_EQ(p.Load("junk.bmp"), 2);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CPlane::InnerLoadでmissing.bmpの読み込みに失敗(1)",
                                                   "CPlane::InnerLoadでjunk.bmpの読み込みに失敗(2)",
                                                   "CPlane::InnerLoadでjunk.bmpの読み込みに失敗(2)"}));
}

// The first name is used at 8 bpp and the second at other depths. Widths of 3 and 4 show which
// file was loaded.
TEST_F(CPlaneLoadTest, LoadForDepthPicksTheFileByTheScreenDepth) {
  WriteFile("eight.bmp", MakeBmp(SamplePicture(3, 1), 24));
  WriteFile("other.bmp", MakeBmp(SamplePicture(4, 2), 24));
  for (int bpp : {8, 16, 24}) {
    SCOPED_TRACE(bpp);
    PlaneScreenEnv env(bpp);
    CPlane p;
    ASSERT_EQ(p.LoadForDepth("eight.bmp", "other.bmp"), 0);
    int w = 0, h = 0;
    p.GetSize(&w, &h);
    EXPECT_EQ(w, bpp == 8 ? 3 : 4);
  }
}

}  // namespace
