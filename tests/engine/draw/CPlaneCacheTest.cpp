#include "engine/draw/CFastPlane.h"
#include "engine/draw/CPlaneCache.h"
#include "engine/draw/CRasterTable.h"
#include "engine/draw/SurfaceType.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CMissingFileLog.h"
#include "platform/sjis.h"
#include "tests/engine/draw/PlaneTestSupport.h"
#include "tests/engine/sound/LogTail.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Three pictures and a missing one; b has release number 5.
class CPlaneCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile("a.bmp", MakeBmp(SamplePicture(5, 3), 24));
    WriteFile("b.bmp", MakeBmp(SamplePicture(7, 2), 24));
    WriteFile("c.bmp", MakeBmp(SamplePicture(2, 2), 24));
    WriteFile("list.txt", "// pictures\r\na.bmp\r\nb.bmp 5\r\nmissing.bmp\r\nc.bmp -1\r\n");
    ASSERT_EQ(cache.SetListFile("list.txt"), 0);
    ASSERT_EQ(cache.GetCount(), 4);
  }
  static size_t LivePlanes() { return CFastPlane::GetPlaneSet().size(); }

  TempDir dir;
  ScopedCwd cwd{dir.path()};
  TestScreen screen{16};
  CPlaneCache cache;
};

class Redirect : public CLoadCacheListener {
 public:
  void OnGet(int* n) override {
    seen.push_back(*n);
    if (*n == 0) *n = 2 + 1;
  }
  std::vector<int> seen;
};

}  // namespace

TEST_F(CPlaneCacheTest, LoadsOnFirstRequestAndHandsOutTheSamePlaneAfterwards) {
  const size_t before = LivePlanes();
  CFastPlane* a = cache.GetPlane(0);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsLoaded());
  EXPECT_EQ(a->GetFileName(), "a.bmp");
  int w = 0, h = 0;
  a->GetSize(&w, &h);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(LivePlanes(), before + 1);
  EXPECT_EQ(cache.GetPlane(0), a);
  EXPECT_EQ(LivePlanes(), before + 1);
  CFastPlane* b = cache.GetPlane(1);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->GetFileName(), "b.bmp");
}

TEST_F(CPlaneCacheTest, IdleEntriesAreReleasedAndAFetchResetsTheIdleCount) {
  CFastPlane* a = cache.GetPlane(0);
  ASSERT_NE(cache.GetPlane(1), nullptr);
  for (int i = 0; i < 3; ++i) cache.IncIdle();
  ASSERT_EQ(cache.GetPlane(1), cache.GetPlane(1));  // b used this frame
  cache.ReleaseAllIdle(3);
  EXPECT_FALSE(CFastPlane::IsInPlaneSet(a));
  EXPECT_NE(cache.GetPlane(1), nullptr);
  // Released entries load again on the next request.
  CFastPlane* again = cache.GetPlane(0);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsLoaded());
}

TEST_F(CPlaneCacheTest, ReleaseByNumberKeepsEntriesAboveTheBound) {
  CFastPlane* a = cache.GetPlane(0);
  CFastPlane* b = cache.GetPlane(1);
  CFastPlane* c = cache.GetPlane(3);
  cache.ReleaseAllByNumber(0);
  EXPECT_FALSE(CFastPlane::IsInPlaneSet(a));
  EXPECT_TRUE(CFastPlane::IsInPlaneSet(b));
  EXPECT_FALSE(CFastPlane::IsInPlaneSet(c));
  cache.Release(1);
  EXPECT_FALSE(CFastPlane::IsInPlaneSet(b));
}

TEST_F(CPlaneCacheTest, NumbersOutsideTheListAreALogLineOnceARunAndNoPlane) {
  for (int n : {-1, 4, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(n);
    LogTail log;
    // Asked for every frame, as a drawn picture is: a second of frames gives one line.
    for (int frame = 0; frame < 24; ++frame) EXPECT_EQ(cache.GetPlane(n), nullptr);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("CPlaneCache::GetPlane"), std::string::npos) << lines[0];
  }
  // Per cache: another one asked for the same number says so once too.
  CPlaneCache other;
  ASSERT_EQ(other.SetListFile("list.txt"), 0);
  LogTail log;
  for (int frame = 0; frame < 24; ++frame) EXPECT_EQ(other.GetPlane(4), nullptr);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"CPlaneCache::GetPlaneで、番号(4)がリストの範囲外(4個)"});
}

// The numbers already told belong to the list: a list set at run time tells them again, with
// its own length, unless they lie inside it; a refused replacement keeps the list and its answers.
TEST_F(CPlaneCacheTest, ANumberPastAReplacedListIsReportedAgain) {
  WriteFile("same.txt", "c.bmp\r\nb.bmp\r\na.bmp\r\nc.bmp\r\n");
  WriteFile("five.txt", "a.bmp\r\nb.bmp\r\nc.bmp\r\na.bmp\r\nc.bmp\r\n");
  WriteFile("one.txt", "a.bmp\r\n");
  const std::string past4 = "CPlaneCache::GetPlaneで、番号(4)がリストの範囲外(4個)";
  struct Step {
    const char* list;  // null: the list stays
    bool replaceable;
    int count;
    bool inside;  // entry 4 is a picture
    std::vector<std::string> lines;
  } steps[] = {
      {nullptr, true, 4, false, {past4}},
      {nullptr, true, 4, false, {}},
      {"same.txt", true, 4, false, {past4}},
      {"five.txt", true, 5, true, {}},
      {"one.txt", true, 1, false, {"CPlaneCache::GetPlaneで、番号(4)がリストの範囲外(1個)"}},
      {"list.txt", false, 1, false, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.list ? step.list : "(kept)");
    cache.SetReplaceable(step.replaceable);
    if (step.list) ASSERT_EQ(cache.SetListFile(step.list), 0);
    ASSERT_EQ(cache.GetCount(), step.count);
    LogTail log;
    for (int frame = 0; frame < 24; ++frame) EXPECT_EQ(cache.GetPlane(4) != nullptr, step.inside);
    EXPECT_EQ(log.Lines(), step.lines);
  }
}

TEST_F(CPlaneCacheTest, MissingPictureIsLoggedOnceAndTriedAgainOnlyAfterItsRelease) {
  const size_t before = LivePlanes();
  LogTail log;
  // Fetched each frame: one search and one log line naming the file, not one per frame. The
  // entry holds an empty plane meanwhile.
  CFastPlane* empty = cache.GetPlane(2);
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->IsLoaded());
  for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(cache.GetPlane(2), empty);
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("missing.bmp"), std::string::npos) << lines[0];
  EXPECT_EQ(LivePlanes(), before + 1);
  WriteFile("missing.bmp", MakeBmp(SamplePicture(3, 3), 24));
  EXPECT_FALSE(cache.GetPlane(2)->IsLoaded());
  cache.Release(2);
  EXPECT_EQ(LivePlanes(), before);
  CFastPlane* p = cache.GetPlane(2);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsLoaded());
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(CPlaneCacheTest, ColourKeyGoesToPicturesLoadedAfterItIsSet) {
  CFastPlane* before = cache.GetPlane(0);
  const int keyByPosition = before->GetColorKey();
  cache.SetColorKey(0, 255, 0);
  EXPECT_EQ(before->GetColorKey(), keyByPosition);
  CFastPlane* after = cache.GetPlane(1);
  EXPECT_EQ(after->GetColorKey(), ColorToSurfacePixel(after->GetSurfaceType(), RGB(0, 255, 0)));
  EXPECT_EQ(after->GetColorKey(), 0x07E0);  // pure green in RGB565
}

TEST_F(CPlaneCacheTest, ListenerMayRedirectTheRequest) {
  CRingPtr<CLoadCacheListener> holder(new Redirect);
  Redirect* r = static_cast<Redirect*>(holder.get());
  cache.SetListener(holder);
  CFastPlane* p = cache.GetPlane(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetFileName(), "c.bmp");
  EXPECT_EQ(r->seen, std::vector<int>{0});
}

TEST_F(CPlaneCacheTest, DestroyingTheCacheOrReplacingItsListDeletesEveryPlane) {
  const size_t before = LivePlanes();
  {
    CPlaneCache other;
    ASSERT_EQ(other.SetListFile("list.txt"), 0);
    other.GetPlane(0);
    other.GetPlane(1);
    other.GetPlane(3);
    EXPECT_EQ(LivePlanes(), before + 3);
  }
  EXPECT_EQ(LivePlanes(), before);

  cache.GetPlane(0);
  cache.GetPlane(1);
  WriteFile("short.txt", "c.bmp\r\n");
  ASSERT_EQ(cache.SetListFile("short.txt"), 0);
  EXPECT_EQ(LivePlanes(), before);
  ASSERT_EQ(cache.GetCount(), 1);
  CFastPlane* c = cache.GetPlane(0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetFileName(), "c.bmp");
}

// A missing picture of a list, fetched every frame by two caches, released and fetched again
// round after round: one line in the run, the cache's, which names the list file, the entry
// and the file.
// The plane's own layers below stay quiet about it; on its own a plane reports it once.
TEST(CPlaneCacheMissingFile, IsOneLineARunHoweverOftenItIsAskedFor) {
  const struct Case {
    int bpp;
    const char* name;
    const char* direct;  // the line of a plane loading the file by name, or none
  } cases[] = {
      {16, "bg/missing.bmp", nullptr},  // through the picture loader, which says nothing
      {8, "bg/missing.bmp", "CFastPlane::InnerLoadでbg/missing.bmpの読み込みに失敗(1)"},  // a 32-bit plane first
      {16, "bg/missing.tqa", "CDIBPlaneImpl::LoadTqaでbg/missing.tqaの読み込みに失敗"},  // the engine's own format
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bpp) + " " + c.name);
    PictureDir dir;
    TestScreen screen(c.bpp);
    WriteFile("list.txt", std::string("a.bmp\r\n") + c.name + "\r\n");
    CPlaneCache first, second;
    ASSERT_EQ(first.SetListFile("list.txt"), 0);
    ASSERT_EQ(second.SetListFile("list.txt"), 0);
    LogTail log;
    for (int round = 0; round < 4; ++round) {
      for (int frame = 0; frame < 10; ++frame) {
        EXPECT_FALSE(first.GetPlane(1)->IsLoaded());
        EXPECT_FALSE(second.GetPlane(1)->IsLoaded());
      }
      first.Release(1);
      second.ReleaseAllByNumber(0);
    }
    EXPECT_EQ(log.Lines(), std::vector<std::string>{std::string("CPlaneCache::InnerLoadでlist.txtの1番の") + c.name +
                                                    "の読み込みに失敗"});

    // A fresh run, and the plane alone: its own line, once however often it is loaded.
    CMissingFileLog::Reset();
    LogTail direct;
    for (int i = 0; i < 3; ++i) {
      CFastPlane plane;
      EXPECT_EQ(plane.Load(c.name), 1);
    }
    EXPECT_EQ(direct.Lines(), c.direct ? std::vector<std::string>{c.direct} : std::vector<std::string>{});
  }
}

TEST(CRasterTableTest, StartsAtUnitScaleAndNoOffset) {
  CRasterTable table;
  for (int i = 0; i < CRasterTable::kLines; ++i) {
    ASSERT_EQ(table.m_anScale[i], 256) << i;
    ASSERT_EQ(table.m_anOffset[i], 0) << i;
  }
}
