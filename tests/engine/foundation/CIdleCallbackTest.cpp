/*
 * Tests idle callbacks. Start adds a callback to a shared list, Stop makes it inactive, and
 * RunIdleCallbacks walks the list and calls OnIdle on each active entry. Callbacks run in the
 * order of their first Start, and a stopped entry leaves the list on a later walk. The tests also
 * check that callbacks may stop or delete themselves or each other during the walk, and that only
 * the main application's thread runs them.
 */
#include "engine/foundation/CIdleCallback.h"
#include "tests/engine/foundation/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Names recorded by OnIdle, in call order; Turn clears them before each walk.
std::vector<std::string> g_calls;

class Callback : public CIdleCallback {
 public:
  explicit Callback(std::string name) : m_name(std::move(name)) {}
  // Records the name first and then runs the optional action, so a test can act from inside the
  // walk.
  void OnIdle() override {
    g_calls.push_back(m_name);
    if (action) action();
  }
  std::function<void()> action;

 private:
  std::string m_name;
};

// Runs one walk and returns the names called during it.
std::vector<std::string> Turn() {
  g_calls.clear();
  RunIdleCallbacks();
  return g_calls;
}

using V = std::vector<std::string>;

}  // namespace

TEST(CIdleCallbackTest, RunInOrderOfFirstStartUntilStopped) {
  Callback a("a"), b("b"), c("c");
  EXPECT_FALSE(a.IsActive());
  b.Start();
  a.Start();
  c.Start();
  b.Start();  // already listed: keeps its place
  EXPECT_EQ(Turn(), (V{"b", "a", "c"}));
  a.Stop();
  EXPECT_FALSE(a.IsActive());
  EXPECT_EQ(Turn(), (V{"b", "c"}));
  a.Start();  // dropped last turn, so it comes back at the end
  EXPECT_EQ(Turn(), (V{"b", "c", "a"}));
}

TEST(CIdleCallbackTest, StoppedDuringItsOwnCallIsDroppedNextTurnAndRestartKeepsOneEntry) {
  Callback a("a"), b("b");
  // a is called first, so it appears in this turn and then stops itself during that same call.
  a.action = [&] { a.Stop(); };
  a.Start();
  b.Start();
  EXPECT_EQ(Turn(), (V{"a", "b"}));
  a.action = nullptr;
  a.Start();  // before the walk dropped it: still one entry, still first
  EXPECT_EQ(Turn(), (V{"a", "b"}));
  EXPECT_EQ(Turn(), (V{"a", "b"}));
}

TEST(CIdleCallbackTest, DeletingCallbacksDuringTheWalkIsSafe) {
  struct Case {
    const char* name;
    int victim;  // index deleted by the callback at index 1
    V expected;
  };
  // The callback at index 1 deletes the victim; deleting the one that has already run, or deleting
  // itself, leaves all three in the turn, while deleting index 2 stops it from being called.
  const Case cases[] = {
      {"itself", 1, {"0", "1", "2"}},
      {"an earlier one", 0, {"0", "1", "2"}},
      {"a later one", 2, {"0", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Callback*> cbs;
    for (int i = 0; i < 3; ++i) cbs.push_back(new Callback(std::to_string(i)));
    cbs[1]->action = [&] {
      // Nothing captured may be touched after the delete: it may free this very lambda.
      Callback* victim = cbs[c.victim];
      cbs[c.victim] = nullptr;
      delete victim;
    };
    for (auto* p : cbs) p->Start();
    EXPECT_EQ(Turn(), c.expected);
    V rest;
    for (size_t i = 0; i < cbs.size(); ++i)
      if (cbs[i] && (int)i != 1) rest.push_back(std::to_string(i));
    if (cbs[1]) {
      // Clears the action so the second turn deletes nothing more.
      cbs[1]->action = nullptr;
      rest.insert(rest.begin() + (cbs[0] ? 1 : 0), "1");
    }
    EXPECT_EQ(Turn(), rest);
    // Deleted entries are null here, and delete on a null pointer does nothing.
    for (auto* p : cbs) delete p;
  }
}

TEST(CIdleCallbackTest, OnlyTheMainApplicationsThreadRunsThem) {
  Callback a("a");
  a.Start();
  frame_test::TestApp app;
  int inMain = 0, inOther = 0;
  app.body = [&](frame_test::TestApp&) {
    g_calls.clear();
    RunIdleCallbacks();
    inMain = (int)g_calls.size();
    g_calls.clear();
    // RunIdleCallbacks from another thread calls nothing, so g_calls stays empty for inOther.
    std::thread([] { RunIdleCallbacks(); }).join();
    inOther = (int)g_calls.size();
    return 0;
  };
  ASSERT_EQ(app.Run(), 0);
  EXPECT_EQ(inMain, 1);
  EXPECT_EQ(inOther, 0);
}
