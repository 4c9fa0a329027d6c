#include "TextRenderTestSupport.h"

#include "engine/draw/IPlaneFactory.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/text/CTextDraw.h"
#include "engine/sprite/CSpriteChara.h"
#include "platform/sjis.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A text drawer with its own character plane, as the game's message text has.
class PlaneTextDraw : public CTextDraw {
 public:
  explicit PlaneTextDraw(bool antialias) : m_bAA(antialias) {}
  CFastPlane* GetPlane() override { return &m_Plane; }
  void RenderChar(const CTextSource& format, int code, RECT* item) override {
    if (m_bAA) {
      RenderCharAA(format, code, item);
    } else {
      RenderCharPlain(format, code, item);
    }
  }
  int CreatePlane(int width, int height) override { return m_Plane.CreateSurface(width, height, m_bAA); }
  void DrawItem(const SpriteFrame& frame, int x, int y) override { DrawItemDefault(frame, x, y); }

  int Layout(const std::string& text) {
    m_text = text;
    m_Source.SetText(m_text.c_str());
    return LayoutPage(true);
  }

  CFastPlane m_Plane;

 private:
  bool m_bAA;
  std::string m_text;
};

// Pixels inside r for which keep(x, y) holds.
template <typename Keep>
int Count(const RECT& r, Keep keep) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += keep(x, y) ? 1 : 0;
  return n;
}

TEST(CTextDrawRender, AntialiasedPageInItsFormats) {
  text_test::Screen screen(32);
  PlaneTextDraw d(true);
  ASSERT_EQ(d.Layout(std::string(SJ("あい")) + "<BR><FONT color=\"#FF0000\">" + SJ("う") + "</FONT><HR>"), 0);
  int w = 0, h = 0;
  d.m_Plane.GetSize(&w, &h);
  EXPECT_EQ(w, 62);
  EXPECT_EQ(h, 66);
  ASSERT_EQ(d.m_vItems.size(), 3u);
  // rendering stores the picture's size in each item
  EXPECT_EQ(d.m_vItems[0].right, 31);
  EXPECT_EQ(d.m_vItems[0].bottom, 31);
  EXPECT_EQ(d.m_vItems[2].top, 33);
  auto inked = [&](int x, int y) { return d.m_Plane.GetPixelAlpha(x, y) > 0; };
  for (const RECT& item : d.m_vItems) EXPECT_GT(Count(item, inked), 20);
  EXPECT_EQ(Count(RECT{0, 31, 62, 33}, inked), 0);  // the line space stays clear
  auto solid = [&](int x, int y) { return d.m_Plane.GetPixelAlpha(x, y) == 255; };
  auto red = [&](int x, int y) { return solid(x, y) && d.m_Plane.GetPixel(x, y) == 0x0000FFu; };
  auto white = [&](int x, int y) { return solid(x, y) && d.m_Plane.GetPixel(x, y) == 0xFFFFFFu; };
  EXPECT_EQ(Count(d.m_vItems[2], red), Count(d.m_vItems[2], solid));
  EXPECT_EQ(Count(d.m_vItems[0], white), Count(d.m_vItems[0], solid));
  EXPECT_GT(Count(d.m_vItems[0], solid), 0);
}

TEST(CTextDrawRender, PlainPageOnBlack) {
  text_test::Screen screen(16);
  PlaneTextDraw d(false);
  ASSERT_EQ(d.Layout(std::string("A") + SJ("あ") + "<HR>"), 0);
  auto lit = [&](int x, int y) { return d.m_Plane.GetPixel(x, y) != 0; };
  ASSERT_EQ(d.m_vItems.size(), 2u);
  EXPECT_GT(Count(d.m_vItems[0], lit), 10);
  EXPECT_GT(Count(d.m_vItems[1], lit), 20);
}

TEST(CTextDrawRender, WithoutFontsThePageFailsWithALogLine) {
  text_test::NoFonts none;
  PlaneTextDraw d(true);
  ErrorLog.Out(std::string("marker"));
  EXPECT_EQ(d.Layout("\r\nab<HR>"), -1);
  EXPECT_EQ(SjisToUtf8(ErrorLog.GetLastMessage()), "CTextDraw::LayoutPageで2行目の文字(97)を測れない");
}

class FastPlaneFactory : public IPlaneFactory {
 public:
  CAbstractPlane* CreatePlane() override { return new CFastPlane(); }
};

// Planes of loaded files are CFastPlanes for the scope.
struct UseFastPlanes {
  UseFastPlanes() : saved(s_PlaneFactory) { s_PlaneFactory = CRingPtr<IPlaneFactory>(new FastPlaneFactory); }
  ~UseFastPlanes() { s_PlaneFactory = saved; }
  CRingPtr<IPlaneFactory> saved;
};

// A 24-bit BMP of one colour but for its top-left pixel, which is blue (the colour key a
// plane takes from its picture).
std::string SolidBmp(int w, int h, BYTE r, BYTE g, BYTE b) {
  const uint32_t key = (uint32_t)r << 16 | 200, colour = (uint32_t)r << 16 | (uint32_t)g << 8 | b;
  return MakeBmp24(w, h, [=](int x, int y) { return x == 0 && y == 0 ? key : colour; });
}

TEST(CTextDrawRender, ExternalCharactersComeFromTheSpriteSet) {
  text_test::Screen screen(32);
  TempDir dir;
  dir.write("g.bmp", SolidBmp(8, 6, 0, 200, 0));
  dir.write("gaiji.txt",
            "#SpriteMax 2\r\n#Plane 0 \"g.bmp\"\r\n#Rect 0 0 0 0 8 6\r\n#Rect 1 0 0 0 4 6\r\n"
            "#SpriteF 0 0\r\n#Sprite 1 1\r\n");
  ScopedCwd cwd(dir.path());
  UseFastPlanes planes;
  CRingPtr<CSpriteChara> set(new CSpriteChara);
  ASSERT_EQ(set->Load("gaiji.txt"), 0);

  PlaneTextDraw d(false);
  d.SetGaiji(set);
  std::string text = "a<GAIJI 0><GAIJI 1><HR>";
  d.m_Work.SetText(text.c_str());
  RECT size{};
  ASSERT_EQ(d.MeasureNextChar(&size), 0);
  EXPECT_FALSE(d.m_bGaiji);
  ASSERT_EQ(d.MeasureNextChar(&size), 0);
  EXPECT_TRUE(d.m_bGaiji);
  EXPECT_EQ(d.m_nCode, ~0);
  EXPECT_EQ(size.right, 10);
  EXPECT_EQ(size.bottom, 6);

  ASSERT_EQ(d.Layout(text), 0);
  ASSERT_EQ(d.m_vItems.size(), 3u);
  const RECT& g = d.m_vItems[1];
  EXPECT_EQ(g.left, 17);  // behind "a", measured 17 wide
  EXPECT_EQ(g.right, 17 + 10 - 4 + 2);
  EXPECT_EQ(g.top, 31 - 6);
  EXPECT_EQ(g.bottom, 31);
  EXPECT_EQ(d.m_vItems[2].left, 17 + 10);
  // the first is drawn opaque, key pixel included; the second (4 wide) skips its key
  EXPECT_EQ(d.m_Plane.GetPixel(17, 25), RGB(0, 0, 200));
  EXPECT_EQ(d.m_Plane.GetPixel(24, 30), RGB(0, 200, 0));
  EXPECT_EQ(d.m_Plane.GetPixel(27, 25), 0u);
  EXPECT_EQ(d.m_Plane.GetPixel(28, 25), RGB(0, 200, 0));
  EXPECT_EQ(d.m_Plane.GetPixel(31, 25), 0u);

  // a number beyond the set cannot be measured
  EXPECT_EQ(d.Layout("<GAIJI 2><HR>"), -1);
}

// Italic characters stand where upright ones do; each keeps its slant, and the next character's
// picture, laid over the slant's tip, erases none of it.
TEST(CTextDrawRender, ItalicRunsKeepTheUprightPlacesAndTheirSlant) {
  text_test::Screen screen(32);
  for (bool aa : {true, false}) {
    auto page = [aa](const std::string& text) {
      auto d = std::make_unique<PlaneTextDraw>(aa);
      d->m_Source.SetFontSize(20);
      d->m_Source.m_nCharSpace = 1;  // as the game's message window: the pictures overlap
      EXPECT_EQ(d->Layout(text + "<HR>"), 0) << text;
      return d;
    };
    const std::string run = SJ("詳しく");
    auto upright = page(run);
    auto italic = page("<I>" + run + "</I>");
    auto inked = [aa](PlaneTextDraw& d, int x, int y) {
      return aa ? d.m_Plane.GetPixelAlpha(x, y) > 0 : d.m_Plane.GetPixel(x, y) != 0;
    };
    ASSERT_EQ(italic->m_vItems.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const RECT& u = upright->m_vItems[i];
      const RECT& it = italic->m_vItems[i];
      EXPECT_EQ(it.left, u.left) << i;
      EXPECT_EQ(it.left, 20 * i) << i;
      EXPECT_EQ(it.top, u.top) << i;
      // the picture keeps its room for the slant
      EXPECT_EQ(it.right - it.left, u.right - u.left + 5) << i;
    }
    // "詳" leans: its ink's top third stands right of its bottom third, which it does not upright.
    auto lean = [&](PlaneTextDraw& d) {
      int top = 20, bottom = 0;
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
          if (inked(d, x, y)) {
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
          }
      auto centre = [&](int y0, int y1) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = 0; x < 20; ++x)
            if (inked(d, x, y)) sum += x, ++n;
        return n ? sum / n : 0.0;
      };
      const int third = (bottom - top) / 3;
      return centre(top, top + third) - centre(bottom - third, bottom);
    };
    EXPECT_GT(lean(*italic) - lean(*upright), 1.5) << aa;
    // Every pixel of "詳" alone is still there with "しく" drawn after it.
    auto alone = page("<I>" + std::string(SJ("詳")) + "</I>");
    int w = 0, h = 0;
    alone->m_Plane.GetSize(&w, &h);
    int kept = 0, lost = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (inked(*alone, x, y)) (inked(*italic, x, y) ? kept : lost)++;
    EXPECT_GT(kept, 20) << aa;
    EXPECT_EQ(lost, 0) << aa;
  }
}

}  // namespace
