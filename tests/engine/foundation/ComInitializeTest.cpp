#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/ComInitialize.h"
#include "platform/sjis.h"
#include "platform/testing.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct Calls {
  int init, uninit;
};

Calls Take() {
  testing_hooks::ComCalls c = testing_hooks::TakeComCalls();
  return {c.initialize, c.uninitialize};
}

}  // namespace

TEST(ComInitialize, NestedPairsStartAndStopComOncePerThread) {
  Take();
  EXPECT_EQ(ComInitialize(), 0);
  EXPECT_EQ(ComInitialize(), 0);
  ComUninitialize();
  Calls mid = Take();
  EXPECT_EQ(mid.init, 1);
  EXPECT_EQ(mid.uninit, 0);
  ComUninitialize();
  ComUninitialize();  // unmatched: nothing
  Calls end = Take();
  EXPECT_EQ(end.init, 0);
  EXPECT_EQ(end.uninit, 1);

  // Another thread keeps a count of its own.
  EXPECT_EQ(ComInitialize(), 0);
  Calls other{};
  std::thread([&] {
    EXPECT_EQ(ComInitialize(), 0);
    ComUninitialize();
    other = Take();
  }).join();
  EXPECT_EQ(other.init, 1);
  EXPECT_EQ(other.uninit, 1);
  ComUninitialize();
  EXPECT_EQ(Take().uninit, 1);
}

TEST(ComInitialize, UninitializeWithoutInitializeLeavesTheLockFree) {
  Take();
  ComUninitialize();
  // The table lock must be free again for another thread.
  int result = -1;
  std::thread([&] {
    result = ComInitialize();
    ComUninitialize();
  }).join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Take().uninit, 0);
}

TEST(ComInitialize, FailureIsLoggedAndRetriedWithoutAMatchingStop) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  Take();
  testing_hooks::SetCoInitializeResult((HRESULT)0x80004005);
  EXPECT_EQ(ComInitialize(), 1);
  testing_hooks::SetCoInitializeResult(S_OK);
  EXPECT_NE(dir.read("ErrorLog.txt").find(SJ("CoInitializeに失敗...")), std::string::npos);
  ComUninitialize();  // the failed start is not stopped
  EXPECT_EQ(Take().uninit, 0);
  // The next call starts COM for real instead of reporting a start that never happened.
  EXPECT_EQ(ComInitialize(), 0);
  ComUninitialize();
  Calls c = Take();
  EXPECT_EQ(c.init, 1);
  EXPECT_EQ(c.uninit, 1);
}
