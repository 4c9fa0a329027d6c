#include "engine/foundation/CMissingFileLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class CMissingFileLogTest : public ::testing::Test {
 protected:
  void SetUp() override { CMissingFileLog::Reset(); }
  void TearDown() override { CMissingFileLog::Reset(); }
  TempDir dir;
  ScopedCwd cwd{dir.path()};
};

}  // namespace

TEST_F(CMissingFileLogTest, AFileIsReportedOnceHoweverItIsSpelled) {
  EXPECT_FALSE(CMissingFileLog::IsReported("bg/a.bmp"));
  EXPECT_TRUE(CMissingFileLog::Report("bg/a.bmp"));
  EXPECT_TRUE(CMissingFileLog::IsReported("bg/a.bmp"));
  EXPECT_FALSE(CMissingFileLog::Report("bg/a.bmp"));
  EXPECT_FALSE(CMissingFileLog::Report("./bg\\a.bmp"));
  EXPECT_FALSE(CMissingFileLog::Report("BG/A.bmp"));
  EXPECT_TRUE(CMissingFileLog::Report("bg/b.bmp"));
  // An empty name is no file: its lines are never held back.
  EXPECT_TRUE(CMissingFileLog::Report(""));
  EXPECT_TRUE(CMissingFileLog::Report(""));
  CMissingFileLog::Reset();
  EXPECT_TRUE(CMissingFileLog::Report("bg/a.bmp"));
}

TEST_F(CMissingFileLogTest, AHoldKeepsTheReportsOfItsFileForItsOwner) {
  CMissingFileLog::Hold outer("a.wav");
  {
    CMissingFileLog::Hold inner("a.wav");
    EXPECT_FALSE(CMissingFileLog::Report("a.wav"));
    // Another file is not held: its line is written where it is found.
    EXPECT_TRUE(CMissingFileLog::Report("b.wav"));
    EXPECT_TRUE(inner.End());
    EXPECT_TRUE(inner.End());
    // The inner owner's own report goes on to the outer hold of the same file.
    EXPECT_FALSE(CMissingFileLog::Report("a.wav"));
  }
  EXPECT_TRUE(outer.End());
  EXPECT_FALSE(CMissingFileLog::IsReported("a.wav"));
  EXPECT_TRUE(CMissingFileLog::Report("a.wav"));
}

TEST_F(CMissingFileLogTest, TellOnlyReachesAHold) {
  CMissingFileLog::Tell("a.bmp");
  EXPECT_FALSE(CMissingFileLog::IsReported("a.bmp"));
  EXPECT_TRUE(CMissingFileLog::Report("a.bmp"));
  CMissingFileLog::Hold hold("c.bmp");
  CMissingFileLog::Hold nothing("");
  CMissingFileLog::Tell("");
  EXPECT_FALSE(nothing.End());
  CMissingFileLog::Tell("c.bmp");
  EXPECT_TRUE(hold.End());
}

TEST_F(CMissingFileLogTest, ThreadsShareTheReportsButNotTheHolds) {
  CMissingFileLog::Hold hold("a.ogg");
  std::atomic<int> written{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 50; ++k)
        if (CMissingFileLog::Report("a.ogg")) ++written;
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(written.load(), 1);
  EXPECT_FALSE(hold.End());
}

// A loader's round: its load runs with the file held, and its own failure line is written for
// any failure, but for a missing file only the first time in the run.
TEST_F(CMissingFileLogTest, ALoaderWritesItsFailureLineOnceARunForAMissingFile) {
  enum Below { kQuiet, kReports, kTells };
  struct Case {
    const char* what;
    int answer;
    Below below;       // what a layer below does with the file during the load
    bool reportedBefore;
    bool line;
  } cases[] = {
      {"loaded", 0, kQuiet, false, false},
      {"loaded after a layer found another spelling missing", 0, kReports, false, false},
      {"failed for another reason", 3, kQuiet, false, true},
      {"failed for another reason, the file reported before", 3, kQuiet, true, true},
      {"missing, first time", 2, kReports, false, true},
      {"missing, reported before", 2, kReports, true, false},
      {"missing, told by a layer without a line of its own", 2, kTells, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMissingFileLog::Reset();
    if (c.reportedBefore) ASSERT_TRUE(CMissingFileLog::Report("pic/a.bmp"));
    bool layerLine = false;
    std::vector<int> lines;
    const int r = CMissingFileLog::LoadOrLog(
        "pic/a.bmp",
        [&] {
          if (c.below == kReports) layerLine = CMissingFileLog::Report("PIC\\A.bmp");
          if (c.below == kTells) CMissingFileLog::Tell("pic/a.bmp");
          return c.answer;
        },
        [&](int code) { lines.push_back(code); });
    EXPECT_EQ(r, c.answer);
    // The layer's own line is always held back for the loader's.
    EXPECT_FALSE(layerLine);
    EXPECT_EQ(lines, c.line ? std::vector<int>{c.answer} : std::vector<int>{});
    // The hold ended with the round: a report made now is nobody's but the run's.
    const bool reported = c.reportedBefore || (c.answer != 0 && c.below != kQuiet);
    EXPECT_EQ(CMissingFileLog::Report("pic/a.bmp"), !reported);
  }
}

// LoadOrLog's static_assert refuses what this does not take: a loader answering a bool (true
// for success) or a number with rules of its own would otherwise have its answer read backwards.
static_assert(CMissingFileLog::kReadsFailureOf<int>);
static_assert(CMissingFileLog::kReadsFailureOf<const int>);
static_assert(CMissingFileLog::kReadsFailureOf<int*>);
static_assert(CMissingFileLog::kReadsFailureOf<const char*>);
static_assert(!CMissingFileLog::kReadsFailureOf<bool>);
static_assert(!CMissingFileLog::kReadsFailureOf<long>);
static_assert(!CMissingFileLog::kReadsFailureOf<unsigned>);
static_assert(!CMissingFileLog::kReadsFailureOf<unsigned char>);
static_assert(!CMissingFileLog::kReadsFailureOf<std::string>);

TEST_F(CMissingFileLogTest, ALoaderAnsweringAPointerFailsWithNull) {
  int object = 0;
  for (int* answer : {&object, static_cast<int*>(nullptr)}) {
    CMissingFileLog::Reset();
    int lines = 0;
    int* r = CMissingFileLog::LoadOrLog("a.wav", [&] { return answer; }, [&](int*) { ++lines; });
    EXPECT_EQ(r, answer);
    EXPECT_EQ(lines, answer ? 0 : 1);
  }
}

TEST_F(CMissingFileLogTest, LoadHeldTellsWhetherTheFileWentMissingBelow) {
  const auto quiet = CMissingFileLog::LoadHeld("a.ogg", [] { return 7; });
  EXPECT_EQ(quiet.result, 7);
  EXPECT_FALSE(quiet.missing);
  const auto missing = CMissingFileLog::LoadHeld("a.ogg", [] { return CMissingFileLog::Report("a.ogg") ? 1 : 0; });
  EXPECT_EQ(missing.result, 0);
  EXPECT_TRUE(missing.missing);
  // Only the owner decides: the run has not had the file reported yet.
  EXPECT_FALSE(CMissingFileLog::IsReported("a.ogg"));
  // An empty name holds nothing.
  EXPECT_FALSE(CMissingFileLog::LoadHeld("", [] { return CMissingFileLog::Report(""); }).missing);
}
