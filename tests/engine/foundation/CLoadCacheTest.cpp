/*
 * Tests CLoadCache, a numbered list of named entries that are loaded and released on demand
 * through hooks in a derived class. A list comes from a text file through SetListFile, or from a
 * table ended by a null name through SetList. Load brings in entry n, and each entry's release
 * number and idle count decide what ReleaseAllByNumber and ReleaseAllIdle drop. RecordingCache
 * records every hook call, so the tests can check the list-file rules, failure handling, logging
 * and the listener.
 */
#include "engine/foundation/CLoadCache.h"
#include "engine/foundation/CErrorLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Counts what the base asks of a derived cache. FreeEntries reads the names of the live
// entries, as a real cache that logs them would, so a list freed too early shows under ASan.
class RecordingCache : public CLoadCache {
 public:
  // Frees the live entries before the base goes away, while their names can still be read.
  ~RecordingCache() override { FreeEntries(); }
  // Loads n and zeroes its idle count; any Load failure returns false.
  bool Get(int n) {
    if (Load(n, -1) != 0) return false;
    m_anIdle[n] = 0;
    return true;
  }
  // The list as pairs of name and release number, in list order.
  std::vector<std::pair<std::string, int>> Entries() const {
    std::vector<std::pair<std::string, int>> v;
    for (int n = 0; n < m_nCount; ++n) v.emplace_back(m_lpList[n].name, m_anNumber[n]);
    return v;
  }

  // Names in failing make InnerLoad return 1; live holds the indices that are loaded now.
  std::set<std::string> failing;
  std::set<int> live;
  std::vector<std::string> loads, releases, freedNames;
  int allocs = 0;

 protected:
  // Records every attempt, including failures, so the tests can count tries.
  int InnerLoad(int n) override {
    loads.push_back(m_lpList[n].name);
    if (failing.count(m_lpList[n].name)) return 1;
    live.insert(n);
    return 0;
  }
  int InnerRelease(int n) override {
    releases.push_back(m_lpList[n].name);
    live.erase(n);
    return 0;
  }
  void AllocEntries() override { ++allocs; }
  void FreeEntries() override {
    for (int n : live) freedNames.push_back(m_lpList[n].name);
    live.clear();
  }
};

using Entries = std::vector<std::pair<std::string, int>>;

class LoadCacheTest : public ::testing::Test {
 protected:
  LoadCacheTest() : m_cwd(m_dir.path()) {}
  // Writes list.txt into the temporary directory and loads it as the list.
  int SetFile(RecordingCache& c, const std::string& bytes) {
    m_dir.write("list.txt", bytes);
    return c.SetListFile("list.txt");
  }
  TempDir m_dir;
  ScopedCwd m_cwd;
};

TEST_F(LoadCacheTest, DefinitionListRules) {
  const std::string so = "\x83\x5C";  // second byte is "\"
  struct {
    const char* what;
    std::string bytes;
    Entries entries;
  } const cases[] = {
      {"numbers, defaults and comments", "a.bmp 5\r\nb.bmp\r\n// comment\r\n", {{"a.bmp", 5}, {"b.bmp", 0}}},
      {"empty lines are skipped", "a\r\n\r\nb -3\r\n", {{"a", 0}, {"b", -3}}},
      {"a tab, a sign and trailing text", "a\t+7 rest\r\nc x\r\n", {{"a", 7}, {"c", 0}}},
      {"// inside a line is text", "x/y//z 1\r\n", {{"x/y//z", 1}}},
      {"a line beginning with a blank ends the list", "a\r\n b\r\nc\r\n", {{"a", 0}}},
      {"a double-byte name stays whole", so + ".bmp 2\r\n", {{so + ".bmp", 2}}},
      {"255 characters are allowed", std::string(255, 'n') + "\r\n", {{std::string(255, 'n'), 0}}},
      {"LF line ends make one line", "a\nb 4\n", {{"a", 0}}},
      {"an empty file", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingCache cache;
    // Every case, the empty file included, returns 0.
    EXPECT_EQ(SetFile(cache, c.bytes), 0);
    EXPECT_EQ(cache.GetCount(), (int)c.entries.size());
    EXPECT_EQ(cache.Entries(), c.entries);
  }
}

// A release number past the int range is held at the nearest int and named as written,
// with the list and its line; one at the limit is taken without a word.
TEST_F(LoadCacheTest, ANumberPastTheIntRangeIsNamedWithItsLine) {
  RecordingCache cache;
  ErrorLog.Out("marker");
  ASSERT_EQ(SetFile(cache, "a 2147483647\r\n// note\r\nb 99999999999\r\nc -2147483649\r\n"), 0);
  // Trace: 99999999999 is held at INT_MAX and -2147483649 at INT_MIN.
  EXPECT_EQ(cache.Entries(), (Entries{{"a", INT_MAX}, {"b", INT_MAX}, {"c", INT_MIN}}));
  const std::string log = SjisToUtf8(m_dir.read("ErrorLog.txt"));
  // INT_MAX written as such is taken without a log line.
  EXPECT_EQ(log.find("2147483647"), std::string::npos) << log;
  EXPECT_NE(log.find("CLoadCache::SetListFileでlist.txtの3行目の数99999999999がintの範囲外"), std::string::npos) << log;
  EXPECT_NE(log.find("CLoadCache::SetListFileでlist.txtの4行目の数-2147483649がintの範囲外"), std::string::npos) << log;
}

TEST_F(LoadCacheTest, AFailingListKeepsThePreviousOne) {
  RecordingCache cache;
  ASSERT_EQ(SetFile(cache, "a 1\r\nb 2\r\n"), 0);
  ASSERT_TRUE(cache.Get(0));
  // The 256-character name breaks the 255 limit, so the whole new list is refused and the old
  // entries stay.
  EXPECT_EQ(SetFile(cache, "c\r\n" + std::string(256, 'x') + "\r\n"), 1);
  EXPECT_EQ(cache.Entries(), (Entries{{"a", 1}, {"b", 2}}));
  ErrorLog.Out("marker");
  // A missing file returns 1, and the log line names it.
  EXPECT_EQ(cache.SetListFile("missing.txt"), 1);
  EXPECT_NE(ErrorLog.GetLastMessage().find("missing.txt"), std::string::npos) << ErrorLog.GetLastMessage();
  EXPECT_EQ(cache.GetCount(), 2);
  // No failed list released a loaded entry.
  EXPECT_TRUE(cache.freedNames.empty());
}

TEST_F(LoadCacheTest, ANewListReleasesTheOldObjectsWhileTheirNamesAreValid) {
  RecordingCache cache;
  ASSERT_EQ(SetFile(cache, "old0\r\nold1\r\n"), 0);
  ASSERT_TRUE(cache.Get(1));
  // Replacing the list with an empty one frees old1, whose name can still be read at that point.
  ASSERT_EQ(SetFile(cache, ""), 0);
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_EQ(cache.freedNames, std::vector<std::string>{"old1"});

  static const LoadCacheEntry table[] = {{"t0", 1}, {"t1", 0}, {nullptr, 0}};
  // Not replaceable: the empty cache still takes the table, but later SetListFile and SetList
  // calls return 0 and leave the list as it is.
  cache.SetReplaceable(false);
  EXPECT_EQ(cache.SetList(table), 0);  // an empty cache takes a list
  EXPECT_EQ(cache.GetCount(), 2);
  EXPECT_EQ(SetFile(cache, "other\r\n"), 0);  // refused: the list stays
  static const LoadCacheEntry other[] = {{"z", 0}, {"", 0}};
  EXPECT_EQ(cache.SetList(other), 0);
  EXPECT_EQ(cache.Entries(), (Entries{{"t0", 1}, {"t1", 0}}));
}

TEST_F(LoadCacheTest, ReleaseNumbersAndIdleCounts) {
  RecordingCache cache;
  static const LoadCacheEntry table[] = {{"a", 0}, {"b", 0}, {"c", 5}, {nullptr, 0}};
  cache.SetList(table);
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(cache.Get(n));
  // Trace: Load(0, 3) gives a the number 3, so ReleaseAllByNumber(2) drops only b (number 0), and
  // 3 then drops a; c, with 5, stays.
  EXPECT_EQ(cache.Load(0, 3), 0);
  EXPECT_EQ(cache.loads.size(), 3u) << "a loaded entry is not loaded again";
  cache.ReleaseAllByNumber(2);
  EXPECT_EQ(cache.releases, std::vector<std::string>{"b"});
  cache.ReleaseAllByNumber(3);
  EXPECT_EQ(cache.releases, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(cache.live, std::set<int>{2});

  for (int n = 0; n < 3; ++n) ASSERT_TRUE(cache.Get(n));
  cache.releases.clear();
  // Trace: two IncIdle calls, Get(1) zeroing b, then one more, leave a and c at 3 and b at 1, so
  // ReleaseAllIdle(3) drops a and c.
  cache.IncIdle();
  cache.IncIdle();
  ASSERT_TRUE(cache.Get(1));
  cache.IncIdle();
  cache.ReleaseAllIdle(3);
  EXPECT_EQ(cache.releases, (std::vector<std::string>{"a", "c"}));
  // INT_MAX is above every number here, so every loaded entry is released.
  cache.ReleaseAllByNumber(2147483647);
  EXPECT_TRUE(cache.live.empty());
}

TEST_F(LoadCacheTest, AFailedLoadCountsAsLoadedUntilItsRelease) {
  RecordingCache cache;
  static const LoadCacheEntry table[] = {{"good", 0}, {"bad", 0}, {nullptr, 0}};
  cache.SetList(table);
  cache.failing = {"bad"};
  // The first Load of a failing entry returns nonzero.
  EXPECT_NE(cache.Load(1), 0);
  // Fetched every frame, a failed entry is not tried again.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(cache.Load(1), 0);
  EXPECT_EQ(cache.loads, (std::vector<std::string>{"bad"}));
  cache.failing.clear();
  // Even after the failure is cleared, Load returns 0 without calling InnerLoad.
  EXPECT_EQ(cache.Load(1), 0);
  EXPECT_EQ(cache.loads, (std::vector<std::string>{"bad"}));
  // Released (a failed entry is released like a loaded one), it is tried again.
  cache.ReleaseAllByNumber(2147483647);
  EXPECT_EQ(cache.releases, std::vector<std::string>{"bad"});
  EXPECT_TRUE(cache.Get(1));
  EXPECT_EQ(cache.loads, (std::vector<std::string>{"bad", "bad"}));
}

// An unreadable file is the whole story of its line; any other failure shows its code, the
// extremes of an int included.
TEST_F(LoadCacheTest, AFailureLineGivesTheCodeUnlessTheFileWasUnreadable) {
  RecordingCache listed, tabled;
  ASSERT_EQ(SetFile(listed, "a.bmp\r\nb.bmp\r\n"), 0);
  static const LoadCacheEntry table[] = {{"a.bmp", 0}, {"b.bmp", 0}, {nullptr, 0}};
  tabled.SetList(table);
  // The list-file cache puts the file name first and the table cache does not; kFailedUnreadable
  // leaves out the code in parentheses.
  const struct {
    int code;
    const char* listed;
    const char* tabled;
  } cases[] = {
      {CLoadCache::kFailedUnreadable, "list.txtの1番のb.bmpの読み込みに失敗", "1番のb.bmpの読み込みに失敗"},
      {2, "list.txtの1番のb.bmpの読み込みに失敗(2)", "1番のb.bmpの読み込みに失敗(2)"},
      {INT_MIN, "list.txtの1番のb.bmpの読み込みに失敗(-2147483648)", "1番のb.bmpの読み込みに失敗(-2147483648)"},
      {INT_MAX, "list.txtの1番のb.bmpの読み込みに失敗(2147483647)", "1番のb.bmpの読み込みに失敗(2147483647)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Entry 1 is b.bmp, so the line names number 1 and that name.
    EXPECT_EQ(SjisToUtf8(listed.DescribeFailure(1, c.code)), c.listed);
    EXPECT_EQ(SjisToUtf8(tabled.DescribeFailure(1, c.code)), c.tabled);
  }
}

TEST_F(LoadCacheTest, NumbersOutsideTheListAreRefusedAndLogged) {
  RecordingCache cache;
  static const LoadCacheEntry table[] = {{"a", 0}, {nullptr, 0}};
  // With no list, even entry 0 is refused.
  for (int n : {0, -1}) EXPECT_FALSE(cache.Get(n)) << "an empty cache has no entry " << n;
  cache.SetList(table);
  for (int n : {-1, 1, 1000, -2147483647 - 1}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(cache.Get(n));
    // Load and Release of a number outside the list both return 1.
    EXPECT_EQ(cache.Load(n, 4), 1);
    EXPECT_EQ(cache.Release(n), 1);
  }
  cache.ReleaseByNumber(-5, 100, 2147483647);
  cache.ReleaseIdle(-5, 100, 0);
  EXPECT_TRUE(cache.loads.empty());
  // The refusals are written to the log under CLoadCache::Load.
  EXPECT_NE(m_dir.read("ErrorLog.txt").find("CLoadCache::Load"), std::string::npos);
}

TEST_F(LoadCacheTest, ListenerIsShared) {
  RecordingCache cache;
  // A cache has a listener from the start.
  ASSERT_TRUE(cache.GetListener());
  struct Shift : CLoadCacheListener {
    void OnGet(int* n) override { *n += 1; }
  };
  // Shift adds one to the number it is given, so OnGet turns 1 into 2 through the listener that
  // replaced the first.
  cache.SetListener(CRingPtr<CLoadCacheListener>(new Shift));
  int n = 1;
  cache.GetListener()->OnGet(&n);
  EXPECT_EQ(n, 2);
}

}  // namespace
