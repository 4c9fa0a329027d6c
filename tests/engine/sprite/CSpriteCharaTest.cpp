// Sprite definition files read into sprite characters.
#include "SpriteTestSupport.h"
#include "engine/draw/CDIBPlane.h"
#include "engine/sprite/CSpriteChara.h"

#include "tests/support/BmpWriter.h"
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Joins the lines with CRLF, the line ending the definition files use.
std::string Text(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

// Casts to the test plane. This holds while the factory of SpriteTestEnv makes the planes, but not
// for the CDIBPlane planes of the last test.
SpriteTestPlane* PlaneOf(CSpriteChara& c, int i) { return static_cast<SpriteTestPlane*>(c.GetPlane(i)); }

struct Rc {
  int l, t, r, b;
};

// ASSERT_NE in a void helper returns from the helper only, so the calling test goes on.
void ExpectFrame(const SpriteFrame* f, CAbstractPlane* plane, Rc rc, int ox = 0, int oy = 0, int opaque = 0) {
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(plane, f->lpPlane);
  EXPECT_EQ(rc.l, f->rcSrc.left);
  EXPECT_EQ(rc.t, f->rcSrc.top);
  EXPECT_EQ(rc.r, f->rcSrc.right);
  EXPECT_EQ(rc.b, f->rcSrc.bottom);
  EXPECT_EQ(ox, f->nOffsetX);
  EXPECT_EQ(oy, f->nOffsetY);
  EXPECT_EQ(opaque, f->bOpaque);
}

class SpriteCharaTest : public ::testing::Test {
 protected:
  // Writes the text as chara.txt and loads it into the fixture's one character, so repeated calls
  // reload the same object.
  int Load(const std::string& text) {
    env.Write("chara.txt", text);
    return chara.Load("chara.txt");
  }
  SpriteTestEnv env;
  CSpriteChara chara;
};

TEST_F(SpriteCharaTest, TypicalFileBuildsPlanesFramesAndMotions) {
  SpriteTestPlane::Pictures()["sheet.bmp"] = {64, 64, 0x1234, 0x7C00};
  const int r = Load(Text({
      "// a typical file, partly in lower case and with commas",
      "#SpriteMax 3",
      "#Plane 0 \"sheet.bmp\"",
      "#colorkey 0, 0, 0",
      "#Rect 0 0 0 0 16 16",
      "#RectA 1,0, 16,0, 8,8, 2,1",
      "#RectOffset 0 1 -4 -8",
      "#Sprite 0 0 1 2",
      "#spritef 1, 2, 0",
      "not a key line",
  }));
  EXPECT_EQ(0, r);
  EXPECT_EQ(3, chara.GetSpriteMax());
  ASSERT_EQ(1, chara.GetPlaneCount());
  SpriteTestPlane* sheet = PlaneOf(chara, 0);
  EXPECT_EQ((std::vector<std::string>{"sheet.bmp"}), sheet->loads);
  // #colorkey 0, 0, 0 keys plane 0 by the pixel at (0,0), recorded as "pos 0 0". The key read back
  // from that pixel is 0x7C00.
  EXPECT_EQ((std::vector<std::string>{"pos 0 0"}), sheet->keys);
  EXPECT_EQ(0x7C00, sheet->GetColorKey());

  CSpriteMotion* m0 = chara.GetMotion(0);
  ASSERT_EQ(3, m0->GetFrameCount());
  // Frame 0 is rect 0, a 16x16 cut at (0,0). #RectA 1,0, 16,0, 8,8, 2,1 cuts rects 1 and 2 as two
  // 8x8 cells starting at x 16. #RectOffset 0 1 -4 -8 gives rects 0 and 1 the offset (-4,-8), so
  // rect 2 keeps (0,0).
  ExpectFrame(m0->GetFrame(0), sheet, {0, 0, 16, 16}, -4, -8);
  ExpectFrame(m0->GetFrame(1), sheet, {16, 0, 24, 8}, -4, -8);
  ExpectFrame(m0->GetFrame(2), sheet, {24, 0, 32, 8});
  // #spritef 1, 2, 0 builds motion 1 from rects 2 and then 0, with every frame opaque. The
  // lower-case key and the commas are read like any other line.
  CSpriteMotion* m1 = chara.GetMotion(1);
  ASSERT_EQ(2, m1->GetFrameCount());
  ExpectFrame(m1->GetFrame(0), sheet, {24, 0, 32, 8}, 0, 0, 1);
  ExpectFrame(m1->GetFrame(1), sheet, {0, 0, 16, 16}, -4, -8, 1);
  // Motion 2 exists but was never filled. Motion 3 is past the SpriteMax of 3.
  EXPECT_EQ(0, chara.GetMotion(2)->GetFrameCount());
  EXPECT_EQ(nullptr, chara.GetMotion(3));
  // The sprite base is the address of motion 0.
  EXPECT_EQ(chara.GetMotion(0), chara.GetSpriteBase());
  EXPECT_EQ(nullptr, m0->GetFrame(3));
}

TEST_F(SpriteCharaTest, CommentsOnlyGiveNoMotionTable) {
  // Blank lines and lines starting with // or ; are skipped, even after leading spaces.
  EXPECT_EQ(0, Load(Text({"// nothing", "", "  ; still nothing"})));
  EXPECT_EQ(nullptr, chara.GetSpriteBase());
  EXPECT_EQ(0, chara.GetSpriteMax());
  EXPECT_EQ(0, chara.GetPlaneCount());
  // A count of 0 also leaves no table to point into.
  EXPECT_EQ(0, Load(Text({"#SpriteMax 2", "#SpriteMax 0"})));
  EXPECT_EQ(nullptr, chara.GetSpriteBase());
}

TEST_F(SpriteCharaTest, PlaneLineCreatesMissingPlanesEmpty) {
  SpriteTestPlane::Pictures()["p3.bmp"] = {8, 8, 1, 2};
  // #Plane 3 grows the plane list to four. Planes 0 to 2 are made as well, with no picture loaded.
  EXPECT_EQ(0, Load(Text({"#Plane 3 \"p3.bmp\""})));
  ASSERT_EQ(4, chara.GetPlaneCount());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PlaneOf(chara, i)->loads.empty());
  EXPECT_EQ((std::vector<std::string>{"p3.bmp"}), PlaneOf(chara, 3)->loads);
  // The same number again loads into the same plane object.
  SpriteTestPlane* p3 = PlaneOf(chara, 3);
  // Loading again does not clear the planes first, so plane 3 is the same object and has now been
  // loaded twice.
  EXPECT_EQ(0, Load(Text({"#Plane 3 \"p3.bmp\""})));
  EXPECT_EQ(p3, PlaneOf(chara, 3));
  EXPECT_EQ(2u, p3->loads.size());
}

TEST_F(SpriteCharaTest, FramesAreCopiedWhenTheSpriteLineIsRead) {
  SpriteTestPlane::Pictures()["s.bmp"] = {64, 64, 1, 2};
  ASSERT_EQ(0, Load(Text({
                   "#SpriteMax 2",
                   "#Plane 0 \"s.bmp\"",
                   "#Rect 5 0 0 0 4 4",
                   "#Sprite 0 5 5 5",
                   "#Rect 5 0 8 8 2 2",
                   "#Sprite 1 5 7",
               })));
  // #Sprite copies a rect's values at the moment the line is read. Motion 0 keeps 0,0,4,4 even
  // though rect 5 is redefined afterwards.
  CSpriteMotion* m0 = chara.GetMotion(0);
  ASSERT_EQ(3, m0->GetFrameCount());
  for (int i = 0; i < 3; ++i) ExpectFrame(m0->GetFrame(i), PlaneOf(chara, 0), {0, 0, 4, 4});
  CSpriteMotion* m1 = chara.GetMotion(1);
  ASSERT_EQ(2, m1->GetFrameCount());
  // The second #Rect 5 is x 8, y 8, 2x2, so its right and bottom edges are 10. Rect 7 was never
  // cut, which gives an empty frame with no plane.
  ExpectFrame(m1->GetFrame(0), PlaneOf(chara, 0), {8, 8, 10, 10});
  ExpectFrame(m1->GetFrame(1), nullptr, {0, 0, 0, 0});  // never cut
}

TEST_F(SpriteCharaTest, SecondSpriteMaxReplacesTheTable) {
  // The second #SpriteMax throws away the two-motion table, including the frame given to motion 1,
  // and builds four empty motions.
  ASSERT_EQ(0, Load(Text({"#SpriteMax 2", "#Sprite 1 0", "#SpriteMax 4"})));
  EXPECT_EQ(4, chara.GetSpriteMax());
  for (int m = 0; m < 4; ++m) EXPECT_EQ(0, chara.GetMotion(m)->GetFrameCount());
}

TEST_F(SpriteCharaTest, RectAGridIsNumberedRowByRow) {
  SpriteTestPlane::Pictures()["g.bmp"] = {64, 64, 1, 2};
  // The #RectA line numbers rects from 10 on plane 0: 3 columns by 2 rows of 10x20 cells starting
  // at (4,2). Rects 10 to 15 exist, and rect 16 does not.
  ASSERT_EQ(0, Load(Text({"#SpriteMax 1", "#Plane 0 \"g.bmp\"", "#RectA 10 0 4 2 10 20 3 2",
                          "#Sprite 0 10 11 12 13 14 15 16"})));
  CSpriteMotion* m = chara.GetMotion(0);
  ASSERT_EQ(7, m->GetFrameCount());
  for (int i = 0; i < 6; ++i) {
    // Cell i sits at column i % 3 and row i / 3. For example, i 4 is column 1, row 1, which gives
    // (14,22)-(24,42).
    const int c = i % 3, r = i / 3;
    SCOPED_TRACE(i);
    ExpectFrame(m->GetFrame(i), PlaneOf(chara, 0), {4 + c * 10, 2 + r * 20, 4 + (c + 1) * 10, 2 + (r + 1) * 20});
  }
  ExpectFrame(m->GetFrame(6), nullptr, {0, 0, 0, 0});
}

TEST_F(SpriteCharaTest, SpritePlaneTakesPlaneMotionPlusOffset) {
  SpriteTestPlane::Pictures()["a.bmp"] = {30, 20, 1, 2};
  SpriteTestPlane::Pictures()["b.bmp"] = {12, 14, 1, 2};
  // The numbers are read as first motion, plane offset and count. #SpritePlane 2 1 2 gives motions
  // 2 and 3 the whole of planes 3 and 4. The F form gives motions 0 and 1 planes 0 and 1 as opaque
  // frames. A count of 0 fills nothing.
  ASSERT_EQ(0, Load(Text({"#SpriteMax 6", "#Plane 3 \"a.bmp\"", "#Plane 4 \"b.bmp\"", "#SpritePlane 2 1 2",
                          "#SpritePlaneF 0 0 2", "#SpritePlane 5 0 0"})));
  ExpectFrame(chara.GetMotion(2)->GetFrame(0), PlaneOf(chara, 3), {0, 0, 30, 20});
  ExpectFrame(chara.GetMotion(3)->GetFrame(0), PlaneOf(chara, 4), {0, 0, 12, 14});
  // Planes 0 and 1 hold no picture: whole-plane frames of nothing, opaque.
  ExpectFrame(chara.GetMotion(0)->GetFrame(0), PlaneOf(chara, 0), {0, 0, 0, 0}, 0, 0, 1);
  ExpectFrame(chara.GetMotion(1)->GetFrame(0), PlaneOf(chara, 1), {0, 0, 0, 0}, 0, 0, 1);
  EXPECT_EQ(0, chara.GetMotion(5)->GetFrameCount());
}

TEST_F(SpriteCharaTest, ColorKeyLinesReachTheirPlanes) {
  // Each line gives a first and a last plane, then the key. ColorKeyA 1 2 3 4 keys planes 1 and 2
  // by the pixel (3,4). ColorKeyB 0 1 255 256 -1 gives planes 0 and 1 RGB 255 0 255, with 256 and
  // -1 kept to their low byte. ColorKeyA 3 2 is an empty range. #ColorKey 4 keys a single plane
  // and grows the list to five.
  ASSERT_EQ(0, Load(Text({"#ColorKeyA 1 2 3 4", "#ColorKeyB 0 1 255 256 -1", "#ColorKeyA 3 2 0 0",
                          "#ColorKey 4 7 8"})));
  ASSERT_EQ(5, chara.GetPlaneCount());
  EXPECT_EQ((std::vector<std::string>{"rgb 255 0 255"}), PlaneOf(chara, 0)->keys);
  EXPECT_EQ((std::vector<std::string>{"pos 3 4", "rgb 255 0 255"}), PlaneOf(chara, 1)->keys);
  EXPECT_EQ((std::vector<std::string>{"pos 3 4"}), PlaneOf(chara, 2)->keys);
  EXPECT_TRUE(PlaneOf(chara, 3)->keys.empty());
  EXPECT_EQ((std::vector<std::string>{"pos 7 8"}), PlaneOf(chara, 4)->keys);
}

TEST_F(SpriteCharaTest, RectOutsideItsPlaneIsLoggedAndKept) {
  SpriteTestPlane::Pictures()["s.bmp"] = {64, 64, 1, 2};
  LogTail log;
  // Rect 7 is 64x64 at (0,0) and fits exactly. Rect 9 starts at x 1, so its right edge of 65
  // passes the 64-wide plane. This is logged with its right and bottom edges, and the rect is kept
  // unchanged.
  ASSERT_EQ(0, Load(Text({"#SpriteMax 1", "#Plane 0 \"s.bmp\"", "#Rect 7 0 0 0 64 64", "#Rect 9 0 1 0 64 64",
                          "#Sprite 0 9"})));
  EXPECT_EQ((std::vector<std::string>{"CSpriteChara::Load #Rectで矩形がPlaneのサイズをオーバー(65 64 No=9)"}),
            log.Lines());
  ExpectFrame(chara.GetMotion(0)->GetFrame(0), PlaneOf(chara, 0), {1, 0, 65, 64});
}

TEST_F(SpriteCharaTest, PictureThatDoesNotLoadIsLoggedAndLeftEmpty) {
  LogTail log;
  // The quoted name that does not load and the unquoted name, read as empty, each log two lines.
  // Plane 0 stays unloaded, so the 4x4 rect on it is logged as too big as well.
  ASSERT_EQ(0, Load(Text({"#SpriteMax 1", "#Plane 0 \"missing.bmp\"", "#Plane 1 noquote", "#Rect 0 0 0 0 4 4",
                          "#Sprite 0 0"})));
  // Each fixed line names the picture; the next one names the definition file and its line.
  EXPECT_EQ((std::vector<std::string>{"CSpriteChara::Load #Planeで(missing.bmp)の読み込みに失敗",
                                      "CSpriteChara::Load #Planeはchara.txtの2行",
                                      "CSpriteChara::Load #Planeで()の読み込みに失敗",
                                      "CSpriteChara::Load #Planeはchara.txtの3行",
                                      "CSpriteChara::Load #Rectで矩形がPlaneのサイズをオーバー(4 4 No=0)"}),
            log.Lines());
  ASSERT_EQ(2, chara.GetPlaneCount());
  ExpectFrame(chara.GetMotion(0)->GetFrame(0), PlaneOf(chara, 0), {0, 0, 4, 4});
}

TEST_F(SpriteCharaTest, FailuresAndTheirResults) {
  struct Case {
    const char* name;
    std::string text;
    int result;
    std::vector<std::string> log;
    int spriteMax;  // what stays of the lines before the failing one
  };
  // An unknown command returns 1 and a bad #SpriteMax returns 2. Either one stops reading, so the
  // later #SpriteMax 5 never applies, and a count that is negative or too large leaves 0.
  const Case cases[] = {
      {"unknown key", Text({"#SpriteMax 2", "#Sprit 0 0", "#SpriteMax 5"}), 1,
       {"CSpriteChara::Loadでchara.txtの2行に不明な命令"}, 2},
      {"count missing", Text({"#SpriteMax 2", "#SpriteMax x", "#SpriteMax 5"}), 2,
       {"CSpriteChara::Loadで#SpriteMaxに失敗"}, 2},
      {"count negative", Text({"#SpriteMax -5"}), 2, {"CSpriteChara::Loadで#SpriteMaxに失敗"}, 0},
      {"count huge", Text({"#SpriteMax 100000000"}), 2, {"CSpriteChara::Loadで#SpriteMaxに失敗"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Released before each case so that a count left from the previous case cannot show.
    chara.Release();
    LogTail log;
    EXPECT_EQ(c.result, Load(c.text));
    EXPECT_EQ(c.log, log.Lines());
    EXPECT_EQ(c.spriteMax, chara.GetSpriteMax());
  }
}

TEST_F(SpriteCharaTest, UnreadableOrOutsideFileIsRefused) {
  LogTail log;
  // A file that cannot be opened returns 1 without a log line. Null, a parent-relative path and a
  // drive path also return 1, and only the last two are logged as outside the program directory.
  EXPECT_EQ(1, chara.Load("nothere.txt"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(1, chara.Load(nullptr));
  EXPECT_EQ(1, chara.Load("../outside.txt"));
  EXPECT_EQ(1, chara.Load("D:\\chara.txt"));
  EXPECT_EQ((std::vector<std::string>{"CSpriteChara::Loadで(../outside.txt)はプログラムのフォルダの外",
                                      "CSpriteChara::Loadで(D:\\chara.txt)はプログラムのフォルダの外"}),
            log.Lines());
}

TEST_F(SpriteCharaTest, PictureNamesLeavingTheProgramDirectoryAreRefused) {
  SpriteTestPlane::Pictures()["../up.bmp"] = {8, 8, 1, 2};
  SpriteTestPlane::Pictures()["sub\\..\\..\\x.bmp"] = {8, 8, 1, 2};
  SpriteTestPlane::Pictures()["sub\\ok.bmp"] = {8, 8, 1, 2};
  LogTail log;
  // Both ../ and sub\..\.. climb out of the directory and are refused before loading. sub\ok.bmp
  // stays inside and loads.
  ASSERT_EQ(0, Load(Text({"#Plane 0 \"../up.bmp\"", "#Plane 1 \"sub\\..\\..\\x.bmp\"", "#Plane 2 \"sub\\ok.bmp\""})));
  EXPECT_TRUE(PlaneOf(chara, 0)->loads.empty());
  EXPECT_TRUE(PlaneOf(chara, 1)->loads.empty());
  EXPECT_EQ(1u, PlaneOf(chara, 2)->loads.size());
  EXPECT_EQ((std::vector<std::string>{"CSpriteChara::Load #Planeで(../up.bmp)はプログラムのフォルダの外",
                                      "CSpriteChara::Load #Planeで(sub\\..\\..\\x.bmp)はプログラムのフォルダの外"}),
            log.Lines());
}

// Lines whose numbers are missing or name nothing are logged and skipped; the next line, which
// cuts frame 0 and shows it in motion 0, still takes effect.
TEST_F(SpriteCharaTest, HostileLinesAreSkippedWithALogLine) {
  const std::string range = "CSpriteChara::Loadでchara.txtの3行の番号が範囲外";
  const std::string missing = "CSpriteChara::Loadでchara.txtの3行に数値が足りない";
  struct Case {
    const char* line;
    std::string log;
  };
  // The range cases cover rect and plane numbers past 255 or below 0, planes that were never made,
  // and motions past the SpriteMax of 2. They also cover edges or grid ends that would pass the
  // int range, for example x 2147483000 plus 2 cells of 1000.
  const Case cases[] = {
      {"#Rect 256 0 0 0 1 1", range},
      {"#Rect -1 0 0 0 1 1", range},
      {"#Rect 0 1 0 0 1 1", range},
      {"#Rect 0 -1 0 0 1 1", range},
      {"#Rect 0 0 2147483647 0 1 1", range},
      {"#Rect 0 0 0 0 1", missing},
      {"#RectA 250 0 0 0 1 1 3 3", range},
      {"#RectA 0 0 0 0 1 1 100000 100000", range},
      {"#RectA 0 0 2147483000 0 1000 1 2 1", range},
      {"#RectA 0 5 0 0 1 1 1 1", range},
      {"#RectA 0 0 0 0 1 1 1", missing},
      {"#RectOffset 0 256 1 1", range},
      {"#RectOffset -3 2 1 1", range},
      {"#RectOffset 0 1 1", missing},
      {"#Sprite 2 0", range},
      {"#Sprite -1 0", range},
      {"#SpriteF 0 300", range},
      {"#SpritePlane 0 7 1", range},
      {"#SpritePlane 1 0 2", range},
      {"#SpritePlane 0 0", missing},
      {"#SpritePlaneF 0 -1 1", range},
      {"#Plane 256 \"x.bmp\"", range},
      {"#Plane -1 \"x.bmp\"", range},
      {"#Plane \"x.bmp\"", missing},
      {"#ColorKey 100000000 0 0", range},
      {"#ColorKey 0 0", missing},
      {"#ColorKeyA -1 0 0 0", range},
      {"#ColorKeyA 0 256 0 0", range},
      {"#ColorKeyB 0 0 1 2", missing},
      // A number past the int range is named as written, and its line says nothing more.
      {"#Rect 0 0 99999999999 0 1 1", "CSpriteChara::Loadでchara.txtの3行の数99999999999がintの範囲外"},
      {"#Sprite -2147483649 0", "CSpriteChara::Loadでchara.txtの3行の数-2147483649がintの範囲外"},
      {"#RectA 0 0 0 0 1 1 2147483648 1", "CSpriteChara::Loadでchara.txtの3行の数2147483648がintの範囲外"},
      {"#RectOffset 5 5 99999999999 0", "CSpriteChara::Loadでchara.txtの3行の数99999999999がintの範囲外"},
  };
  SpriteTestPlane::Pictures()["s.bmp"] = {64, 64, 1, 2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    chara.Release();
    LogTail log;
    // The line after the bad one must still cut rect 0 at x 1, y 2, size 3x4, which gives
    // (1,2)-(4,6).
    EXPECT_EQ(0, Load(Text({"#SpriteMax 2", "#Plane 0 \"s.bmp\"", c.line, "#Rect 0 0 1 2 3 4", "#Sprite 0 0"})));
    EXPECT_EQ((std::vector<std::string>{c.log}), log.Lines());
    ASSERT_NE(nullptr, chara.GetMotion(0));
    ASSERT_EQ(1, chara.GetMotion(0)->GetFrameCount());
    ExpectFrame(chara.GetMotion(0)->GetFrame(0), PlaneOf(chara, 0), {1, 2, 4, 6});
    EXPECT_EQ(1, chara.GetPlaneCount());
  }
}

TEST_F(SpriteCharaTest, SpriteLinesBeforeSpriteMaxAreSkipped) {
  LogTail log;
  // The first #Sprite comes before any table exists, so motion 0 is out of range. After #SpriteMax
  // 1, the same line adds one frame.
  EXPECT_EQ(0, Load(Text({"#Sprite 0 0", "#SpriteMax 1", "#Sprite 0 0"})));
  EXPECT_EQ((std::vector<std::string>{"CSpriteChara::Loadでchara.txtの1行の番号が範囲外"}), log.Lines());
  EXPECT_EQ(1, chara.GetMotion(0)->GetFrameCount());
}

TEST_F(SpriteCharaTest, OverLongLineIsLoggedAndTheRestStillLoads) {
  // The line is 410 characters, past the 255 limit. It is skipped as a whole, and the next line
  // still adds its frame.
  const std::string longLine = "#Sprite 0 " + std::string(400, '0');
  LogTail log;
  EXPECT_EQ(0, Load(Text({"#SpriteMax 1", longLine.c_str(), "#Sprite 0 1"})));
  EXPECT_EQ((std::vector<std::string>{"CSpriteChara::Loadでchara.txtの2行が255文字を超える"}), log.Lines());
  EXPECT_EQ(1, chara.GetMotion(0)->GetFrameCount());
}

TEST_F(SpriteCharaTest, MissingMotionNumberAppendsNothing) {
  LogTail log;
  // #Sprite with no numbers, and #SpriteF with a motion that is not a number, add nothing and log
  // nothing.
  EXPECT_EQ(0, Load(Text({"#SpriteMax 1", "#Sprite", "#SpriteF x 1"})));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(0, chara.GetMotion(0)->GetFrameCount());
}

TEST_F(SpriteCharaTest, PlaneFactoryWithoutScreenGivesNullPlanes) {
  // failing makes the factory return null planes, as it does without a screen.
  env.failing = true;
  SpriteTestPlane::Pictures()["s.bmp"] = {64, 64, 1, 2};
  EXPECT_EQ(0, Load(Text({"#SpriteMax 1", "#Plane 1 \"s.bmp\"", "#ColorKey 1 0 0", "#Rect 0 1 0 0 4 4",
                          "#Sprite 0 0", "#SpritePlane 0 0 1"})));
  // #Plane 1 still makes two entries, both null. The rect's frame and the #SpritePlane frame both
  // refer to a null plane, and Load still returns 0.
  EXPECT_EQ(2, chara.GetPlaneCount());
  EXPECT_EQ(nullptr, chara.GetPlane(1));
  ASSERT_EQ(2, chara.GetMotion(0)->GetFrameCount());
  ExpectFrame(chara.GetMotion(0)->GetFrame(0), nullptr, {0, 0, 4, 4});
}

TEST_F(SpriteCharaTest, ReleaseDeletesOwnedPlanesAndEmpties) {
  SpriteTestPlane::Pictures()["s.bmp"] = {8, 8, 1, 2};
  ASSERT_EQ(0, Load(Text({"#SpriteMax 2", "#Plane 1 \"s.bmp\""})));
  // #Plane 1 creates planes 0 and 1, so two planes were made.
  EXPECT_EQ(2, env.made);
  chara.Release();
  EXPECT_EQ(0, chara.GetPlaneCount());
  EXPECT_EQ(0, chara.GetSpriteMax());
  EXPECT_EQ(nullptr, chara.GetSpriteBase());
  EXPECT_EQ(nullptr, chara.GetMotion(0));
  EXPECT_EQ(nullptr, chara.GetPlane(0));
  // FindPlane returns -1 for a plane it does not hold, here null after the release.
  EXPECT_EQ(-1, chara.FindPlane(nullptr));
  // Loading again builds from empty (ASan reports a plane deleted twice or never).
  ASSERT_EQ(0, Load(Text({"#SpriteMax 1", "#Plane 0 \"s.bmp\""})));
  EXPECT_EQ(1, chara.GetPlaneCount());
}

// A 24-bit bottom-up BMP of the given 0x00RRGGBB pixels, top line first.
std::string Bmp24(int w, int h, const std::vector<uint32_t>& px) {
  return MakeBmp24(w, h, [&](int x, int y) { return px[(size_t)y * w + x]; });
}

class DIBFactory : public IPlaneFactory {
 public:
  // Makes the software CDIBPlane, so the BMP is decoded for real instead of by the test plane.
  CAbstractPlane* CreatePlane() override { return new CDIBPlane; }
};

// The real picture path: a BMP file read into a software plane, keyed by one of its pixels.
TEST(SpriteCharaPictureTest, PictureFileLoadsAndTakesItsKeyFromAPixel) {
  SpriteTestEnv env;
  // s_PlaneFactory is global, so every plane made from here on is a CDIBPlane.
  s_PlaneFactory.Reset(new DIBFactory);
  env.Write("data/a.bmp", Bmp24(4, 2, {0xFF00FF, 0x112233, 0x445566, 0x778899,  //
                                       0x0000FF, 0xFF00FF, 0x00FF00, 0xFF0000}));
  // #ColorKey 0 0 0 takes plane 0's key from the pixel at (0,0), which is 0xFF00FF. The same
  // colour also appears at (1,1).
  env.Write("a.txt", "#SpriteMax 1\r\n#Plane 0 \"data\\a.bmp\"\r\n#ColorKey 0 0 0\r\n#Rect 0 0 0 0 4 2\r\n"
                     "#Sprite 0 0\r\n");
  LogTail log;
  {
    // Scoping the character ends it, along with the planes it owns, before the env at the end of
    // the test.
    CSpriteChara chara;
    ASSERT_EQ(0, chara.Load("a.txt"));
    EXPECT_TRUE(log.Lines().empty());
    CAbstractPlane* plane = chara.GetPlane(0);
    int w = 0, h = 0;
    plane->GetSize(&w, &h);
    EXPECT_EQ(4, w);
    EXPECT_EQ(2, h);
    EXPECT_TRUE(plane->IsLoaded());
    // Alpha 0 marks key-coloured pixels. Points (0,0) and (1,1) are 0xFF00FF, while (1,0) is
    // 0x112233 and keeps alpha 255.
    EXPECT_EQ(0, plane->GetPixelAlpha(0, 0));
    EXPECT_EQ(0, plane->GetPixelAlpha(1, 1));
    EXPECT_EQ(255, plane->GetPixelAlpha(1, 0));
    EXPECT_EQ(plane, chara.GetMotion(0)->GetFrame(0)->lpPlane);
  }
}

}  // namespace
