// The play head over a sprite character's motions, and the numbered cache of characters.
#include "SpriteTestSupport.h"
#include "engine/sprite/CGameSpriteAnimation.h"
#include "engine/sprite/CSpriteLoader.h"
#include "tests/support/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Builds a 4x4 cut from the top row starting at column left. The offsets shift where the frame is
// drawn, and opaque asks for a copy without the colour key.
SpriteFrame Frame(CAbstractPlane* plane, int left, int ox = 0, int oy = 0, BYTE opaque = 0) {
  SpriteFrame f = {};
  f.lpPlane = plane;
  SetRect(&f.rcSrc, left, 0, left + 4, 4);
  f.nOffsetX = ox;
  f.nOffsetY = oy;
  f.bOpaque = opaque;
  return f;
}

class SpriteAnimationTest : public ::testing::Test {
 protected:
  // Motion 0 gets three frames, cutting columns 0, 4 and 8 with offsets (i, -i). Motion 1 stays
  // empty. Motion 2 holds one opaque frame at column 12, so the four cuts span the whole
  // 16-pixel-wide sheet.
  SpriteAnimationTest() {
    sheet.Make(16, 4, 0x1234);
    dst.Make(32, 32, 0);
    CSpriteMotion::MarkTable(table, 3);
    for (int i = 0; i < 3; ++i) table[0].AddFrame(Frame(&sheet, 4 * i, i, -i));
    table[2].AddFrame(Frame(&sheet, 12, 0, 0, 1));
    anim.SetChara(table);
  }
  SpriteTestEnv env;
  SpriteTestPlane sheet, dst;
  CSpriteMotion table[3];
  CGameSpriteAnimation anim;
};

TEST_F(SpriteAnimationTest, DrawShowsEachFrameInTurnAndWraps) {
  // Draw returns 3, the frame count of motion 0, and advances after drawing. Four calls therefore
  // show frames 0, 1 and 2, then wrap back to 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(3, anim.Draw(&dst, 10, 20));
  ASSERT_EQ(4u, dst.blts.size());
  const int shown[] = {0, 1, 2, 0};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int f = shown[i];
    EXPECT_FALSE(dst.blts[i].opaque);
    EXPECT_EQ(&sheet, dst.blts[i].src);
    // Frame f is offset by (f, -f), so it lands at (10+f, 20-f).
    EXPECT_EQ(10 + f, dst.blts[i].x);
    EXPECT_EQ(20 - f, dst.blts[i].y);
    EXPECT_EQ(4 * f, dst.blts[i].rc.left);
  }
}

TEST_F(SpriteAnimationTest, OpaqueFrameIsCopiedWithItsKeyPixels) {
  sheet.SetColorKeyPos(12, 0);  // the opaque frame is all key colour
  anim.SetMotion(2);
  anim.Draw(&dst, 0, 0);
  ASSERT_EQ(1u, dst.blts.size());
  EXPECT_TRUE(dst.blts[0].opaque);
  // The sheet is filled with 0x1234, the key colour. Point (3,3) lies inside the copied 4x4 block,
  // so the opaque copy carries the key colour onto the target.
  EXPECT_EQ(0x1234, dst.At(3, 3));
  // The same frame drawn keyed leaves the target as it was.
  table[2].GetFrame(0)->bOpaque = 0;
  SpriteTestPlane other;
  other.Make(8, 8, 0x0001);
  anim.Draw(&other, 0, 0);
  EXPECT_EQ(0x0001, other.At(3, 3));
}

TEST_F(SpriteAnimationTest, SetMotionKeepsTheFrameOnlyForTheSameMotion) {
  // Next moves to frame 1. Setting the motion that is already playing keeps that frame, while a
  // different motion restarts at 0.
  anim.Next();
  anim.SetMotion(0);
  EXPECT_EQ(1, anim.GetFrameNo());
  anim.SetMotion(2);
  EXPECT_EQ(0, anim.GetFrameNo());
  EXPECT_EQ(&table[2], anim.GetMotion());
  EXPECT_EQ(12, anim.GetFrame()->rcSrc.left);
}

TEST_F(SpriteAnimationTest, EmptyMotionHasNoFrameAndDrawsNothing) {
  anim.SetMotion(1);
  // Next on a motion with no frames returns 0, and the frame number stays at 0.
  EXPECT_EQ(0, anim.Next());
  EXPECT_EQ(0, anim.GetFrameNo());
  EXPECT_EQ(nullptr, anim.GetFrame());
  EXPECT_EQ(0, anim.Draw(&dst, 0, 0));
  EXPECT_TRUE(dst.blts.empty());
}

TEST_F(SpriteAnimationTest, UnknownMotionOrNoTableDrawsNothing) {
  LogTail log;
  // The table holds 3 motions, so both 3 and -1 are out of range. Each is logged with the count,
  // and afterwards there is no frame to draw.
  anim.SetMotion(3);
  anim.SetMotion(-1);
  EXPECT_EQ(nullptr, anim.GetFrame());
  EXPECT_EQ(0, anim.Draw(&dst, 0, 0));
  EXPECT_EQ((std::vector<std::string>{"CSpriteAnimation::SetMotionで番号(3)が範囲外(3個)",
                                      "CSpriteAnimation::SetMotionで番号(-1)が範囲外(3個)"}),
            log.Lines());
  // A plain CSpriteAnimation has no table set, so every motion number gives no frame and Draw
  // blits nothing.
  CSpriteAnimation bare;
  bare.SetMotion(2);
  EXPECT_EQ(nullptr, bare.GetFrame());
  bare.Draw(&dst, 0, 0);
  EXPECT_TRUE(dst.blts.empty());
}

TEST_F(SpriteAnimationTest, HiddenAnimationDrawsNothingButStillSteps) {
  // While hidden, Draw blits nothing but still returns the count and advances from frame 0 to
  // frame 1.
  anim.SetVisible(false);
  EXPECT_EQ(3, anim.Draw(&dst, 0, 0));
  EXPECT_TRUE(dst.blts.empty());
  EXPECT_EQ(1, anim.GetFrameNo());
}

TEST_F(SpriteAnimationTest, FrameWithoutPlaneDrawsNothing) {
  // Motion 1 was empty, so this frame with no plane is its only frame. DrawNoNext draws without
  // stepping to the next frame.
  table[1].AddFrame(Frame(nullptr, 0));
  anim.SetMotion(1);
  anim.DrawNoNext(&dst, 0, 0);
  EXPECT_TRUE(dst.blts.empty());
}

class SpriteLoaderTest : public ::testing::Test {
 protected:
  SpriteLoaderTest() {
    // Registers s.bmp with the test planes, so the #Plane line in a.txt loads it.
    SpriteTestPlane::Pictures()["s.bmp"] = {8, 8, 1, 2};
    env.Write("a.txt", "#SpriteMax 2\r\n#Plane 0 \"s.bmp\"\r\n");
    env.Write("bad.txt", "#SpriteMax 1\r\n#Oops\r\n");
    // The list's entries are numbered 0 to 2: a good file, a file with an unknown command, and a
    // file that does not exist.
    env.Write("list.txt", "a.txt\r\nbad.txt\r\nmissing.txt\r\n");
    // SetListFile returns 0 once the list is read. No character is loaded at this point.
    EXPECT_EQ(0, loader.SetListFile("list.txt"));
  }
  SpriteTestEnv env;
  CSpriteLoader loader;
};

TEST_F(SpriteLoaderTest, FetchLoadsOnceAndReleaseEmpties) {
  EXPECT_EQ(3, loader.GetCount());
  CSpriteChara* chara = loader.GetSpriteChara(0);
  ASSERT_NE(nullptr, chara);
  EXPECT_EQ(0, chara->GetPlaneCount());  // not fetched yet
  EXPECT_EQ(nullptr, chara->GetSpriteBase());
  // The first GetSprite loads the character and returns the base of its motion table, the same
  // pointer the character now reports.
  CSpriteMotion* base = loader.GetSprite(0);
  ASSERT_NE(nullptr, base);
  EXPECT_EQ(chara->GetSpriteBase(), base);
  EXPECT_EQ(2, chara->GetSpriteMax());
  EXPECT_EQ(base, loader.GetSprite(0));
  // env.made counts the planes created, so a second load would have raised it.
  EXPECT_EQ(1, env.made);  // loaded only once
  // Release frees the character's planes and table but keeps the entry, so the chara pointer stays
  // valid.
  loader.Release(0);
  EXPECT_EQ(0, chara->GetPlaneCount());
  EXPECT_EQ(nullptr, chara->GetSpriteBase());
}

TEST_F(SpriteLoaderTest, FailedFileAnswersNullEveryTimeUntilItsRelease) {
  LogTail log;
  // bad.txt fails on its unknown command. Asking for it a second time returns null again without
  // logging another line.
  EXPECT_EQ(nullptr, loader.GetSprite(1));
  EXPECT_EQ(nullptr, loader.GetSprite(1));
  EXPECT_EQ(nullptr, loader.GetSprite(2));
  // One line per failed file, naming it (a missing file is not logged by the reader itself).
  const std::vector<std::string> lines = log.Lines();
  // The first line comes from reading bad.txt itself. The next two come from the loader, one for
  // each failed entry.
  ASSERT_EQ(3u, lines.size());
  EXPECT_NE(std::string::npos, lines[1].find("bad.txt")) << lines[1];
  EXPECT_NE(std::string::npos, lines[2].find("missing.txt")) << lines[2];
  // A direct Load keeps the lines read before a failure, but the loader leaves a failed entry with
  // SpriteMax 0.
  EXPECT_EQ(0, loader.GetSpriteChara(1)->GetSpriteMax());
  EXPECT_EQ(nullptr, loader.GetSprite(2));
  env.Write("bad.txt", "#SpriteMax 1\r\n");
  EXPECT_EQ(nullptr, loader.GetSprite(1));  // not tried again while it counts as loaded
  // Only a release clears the failed mark, so the rewritten file then loads.
  loader.Release(1);
  EXPECT_NE(nullptr, loader.GetSprite(1));
}

// Sprite sets fetched, released and fetched again round after round: a missing definition
// file is the cache's one line naming its entry and the list that names it; a missing picture two definitions name is the
// #Plane line pair of the first, once.
TEST(SpriteLoaderMissingFile, IsLoggedOnceARun) {
  SpriteTestEnv env;
  env.Write("pic.txt", "#SpriteMax 1\r\n#Plane 0 \"gone.bmp\"\r\n");
  env.Write("pic2.txt", "#Plane 0 \"gone.bmp\"\r\n");
  env.Write("list.txt", "missing.txt\r\npic.txt\r\npic2.txt\r\n");
  CSpriteLoader loader;
  ASSERT_EQ(0, loader.SetListFile("list.txt"));
  LogTail log;
  // Over four rounds of three frames, each entry is asked for 12 times and released 4 times. The
  // expected log is still three lines.
  for (int round = 0; round < 4; ++round) {
    for (int frame = 0; frame < 3; ++frame)
      for (int n = 0; n < 3; ++n) loader.GetSprite(n);
    loader.ReleaseAllByNumber(INT_MAX);
  }
  EXPECT_EQ((std::vector<std::string>{"CSpriteLoader::InnerLoadでlist.txtの0番のmissing.txtの読み込みに失敗",
                                      "CSpriteChara::Load #Planeで(gone.bmp)の読み込みに失敗",
                                      "CSpriteChara::Load #Planeはpic.txtの2行"}),
            log.Lines());
}

TEST_F(SpriteLoaderTest, NumbersOutsideTheListAnswerNull) {
  // -1 lies before the list, and 3 is one past its last entry.
  for (int n : {-1, 3, 99}) {
    EXPECT_EQ(nullptr, loader.GetSprite(n));
    EXPECT_EQ(nullptr, loader.GetSpriteChara(n));
  }
  // A loader with no list returns null for every number.
  CSpriteLoader empty;
  EXPECT_EQ(nullptr, empty.GetSprite(0));
  EXPECT_EQ(nullptr, empty.GetSpriteChara(0));
}

TEST_F(SpriteLoaderTest, NewListFreesTheLoadedCharacters) {
  ASSERT_NE(nullptr, loader.GetSprite(0));
  env.Write("list2.txt", "a.txt\r\n");
  // A new list frees the characters loaded from the old one. Entry 0 then starts unloaded and
  // loads again on request.
  EXPECT_EQ(0, loader.SetListFile("list2.txt"));
  EXPECT_EQ(1, loader.GetCount());
  EXPECT_EQ(0, loader.GetSpriteChara(0)->GetPlaneCount());
  EXPECT_NE(nullptr, loader.GetSprite(0));
}

// The game's layout: the list names files under data\interface, which may sit in an archive.
TEST(SpriteLoaderArchiveTest, DefinitionFilesAreReadFromArchivesToo) {
  SpriteTestEnv env;
  // Picture and list names use backslashes, as the game writes them, while env.Write takes paths
  // with slashes.
  SpriteTestPlane::Pictures()["data\\interface\\s.bmp"] = {8, 8, 1, 2};
  ArchiveWriter archive(ArchiveKind::PackEx);
  // packed.txt exists only inside sprite.dat, while plain.txt is a loose file on disk.
  archive.Add("packed.txt", "// packed\r\n#SpriteMax 3\r\n#Plane 0 \"data\\interface\\s.bmp\"\r\n", true);
  env.Write("data/interface/sprite.dat", archive.Build());
  env.Write("data/interface/sprite/plain.txt", "#SpriteMax 1\r\n");
  env.Write("data/interface/sprite_define.txt",
            "data\\interface\\sprite\\plain.txt\r\ndata\\interface\\sprite\\packed.txt\r\n");
  CSpriteLoader loader;
  ASSERT_EQ(0, loader.SetListFile("data\\interface\\sprite_define.txt"));
  EXPECT_NE(nullptr, loader.GetSprite(0));
  ASSERT_NE(nullptr, loader.GetSprite(1));
  CSpriteChara* chara = loader.GetSpriteChara(1);
  // The count of 3 comes from the archived text, so entry 1 was read from sprite.dat.
  EXPECT_EQ(3, chara->GetSpriteMax());
  ASSERT_EQ(1, chara->GetPlaneCount());
  int w = 0, h = 0;
  chara->GetPlane(0)->GetSize(&w, &h);
  // A width of 8 shows that the backslash picture name inside the archived file reached the
  // registered picture.
  EXPECT_EQ(8, w);
}

}  // namespace
