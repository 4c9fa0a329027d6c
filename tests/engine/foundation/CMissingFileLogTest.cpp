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
