#include "engine/foundation/CErrorLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

TEST(CErrorLog, AppendsDatedLinesWithCrLf) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  CErrorLog log;
  EXPECT_EQ(log.Out("CTest::Runで%sに失敗", "Load"), 0);
  EXPECT_EQ(log.Out(42), 0);
  std::string text = dir.read("ErrorLog.txt");
  std::regex line(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d : CTest::RunでLoadに失敗\r\n\d\d/\d\d/\d\d \d\d:\d\d:\d\d : 42\r\n)");
  EXPECT_TRUE(std::regex_match(text, line)) << text;
  EXPECT_EQ(log.GetLastMessage(), "42");
}

TEST(CErrorLog, ModeZeroDropsButKeepsLastMessage) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  CErrorLog log;
  log.SetMode(0);
  EXPECT_EQ(log.Out(std::string("quiet")), 0);
  EXPECT_EQ(log.GetLastMessage(), "quiet");
  EXPECT_EQ(dir.read("ErrorLog.txt"), "");
}

TEST(CErrorLog, LongMessageIsCutNotOverflowed) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  CErrorLog log;
  std::string big(2000, 'x');
  EXPECT_EQ(log.Out("%s", big.c_str()), 0);
  std::string text = dir.read("ErrorLog.txt");
  ASSERT_GE(text.size(), 2u);
  EXPECT_LE(text.size(), 255u + 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}
