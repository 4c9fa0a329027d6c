/*
 * Tests the error log, which appends each message to ErrorLog.txt in the current directory with a
 * date-time stamp and CR LF, and remembers the last message text. Each test moves into its own
 * temporary directory, so it reads back only its own lines. The checks cover the success result of
 * Out, the silent mode, cutting long lines on character boundaries, the unformatted string
 * overload and whole lines under concurrent writers.
 */
#include "engine/foundation/CErrorLog.h"
#include "tests/support/Pattern.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(CErrorLog, AppendsDatedLinesWithCrLf) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  CErrorLog log;
  EXPECT_EQ(log.Out("CTest::Runで%sに失敗", "Load"), 0);
  EXPECT_EQ(log.Out(42), 0);
  std::string text = dir.read("ErrorLog.txt");
  // The stamp is six two-digit fields, date then time, followed by " : ".
  const std::string stamp = "[0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} : ";
  EXPECT_TRUE(MatchesPattern(text, stamp + "CTest::RunでLoadに失敗\r\n" + stamp + "42\r\n")) << text;
  EXPECT_EQ(log.GetLastMessage(), "42");
}

TEST(CErrorLog, ModeZeroDropsButKeepsLastMessage) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  CErrorLog log;
  log.SetMode(0);
  EXPECT_EQ(log.Out(std::string("quiet")), 0);
  EXPECT_EQ(log.GetLastMessage(), "quiet");
  // Mode 0 still records the message but puts no bytes into the file.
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
  // The stamp plus the cut message must fit 255 bytes, before the CR LF.
  EXPECT_LE(text.size(), 255u + 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(CErrorLog, CutsOnCharacterBoundaries) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  CErrorLog log;
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += "\x82\xA0";  // 600 bytes of double-byte characters
  EXPECT_EQ(log.Out("%s", wide.c_str()), 0);
  // The remembered message is cut to 510 of the 600 bytes, a far longer limit than the line
  // written to the file.
  EXPECT_EQ(log.GetLastMessage(), wide.substr(0, 510)) << "511 bytes would split a character";
  const std::string text = dir.read("ErrorLog.txt");
  // "MM/DD/YY HH:MM:SS : " is 20 bytes; 117 characters fill the line to 254 of its 255.
  ASSERT_EQ(text.size(), 20u + 234u + 2u);
  EXPECT_EQ(text.substr(20, 234), wide.substr(0, 234));
  EXPECT_EQ(text.substr(254), "\r\n");
}

TEST(CErrorLog, PreformattedTextIsWrittenAsItStands) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  CErrorLog log;
  // The std::string overload is not a format string, so "%s" reaches the file literally.
  EXPECT_EQ(log.Out(std::string("100%s done")), 0);
  EXPECT_NE(dir.read("ErrorLog.txt").find(" : 100%s done\r\n"), std::string::npos);
}

TEST(CErrorLog, LinesFromManyThreadsStayWhole) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  CErrorLog log;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&log, t] {
      // 4 threads each write 50 lines, so exactly 200 whole lines must come out.
      for (int i = 0; i < 50; ++i) log.Out("thread %d line %d", t, i);
    });
  for (auto& th : threads) th.join();
  const std::string text = dir.read("ErrorLog.txt");
  const std::string line = "[0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} : thread [0-9] line [0-9]+\r\n";
  size_t count = 0;
  // This walks CR LF-terminated records. Trailing bytes without CR LF fail the assertion below,
  // and each record must match the full line pattern, so interleaved writes would show.
  for (size_t at = 0; at < text.size(); ++count) {
    size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_TRUE(MatchesPattern(text.substr(at, end + 2 - at), line));
    at = end + 2;
  }
  EXPECT_EQ(count, 200u);
}
