#include "engine/foundation/CWorkerThread.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A body that sleeps on its stop event until asked to stop.
class Sleeper : public CWorkerThread {
 public:
  void ThreadMain() override {
    thread = GetCurrentThreadId();
    began = true;
    while (IsContinuing()) waits += WaitForStop(1000) == 1;
  }
  std::atomic<bool> began{false};
  std::atomic<int> waits{0};
  std::atomic<DWORD> thread{0};
};

}  // namespace

TEST(CWorkerThreadTest, WaitForStopWithoutAThreadHasNoEvent) {
  Sleeper s;
  EXPECT_EQ(s.WaitForStop(0), -1);
  EXPECT_FALSE(s.IsRunning());
  EXPECT_EQ(s.StopThread(), 0);  // nothing started: nothing to wait for
}

TEST(CWorkerThreadTest, StopRequestEndsTheBodyAndStopThreadJoinsIt) {
  testing_hooks::UseRealClock();
  Sleeper s;
  ASSERT_EQ(s.StartThread(), 0);
  while (!s.began) Sleep(1);
  EXPECT_TRUE(s.IsRunning());
  EXPECT_TRUE(s.IsContinuing());
  EXPECT_NE(s.thread, GetCurrentThreadId());
  EXPECT_EQ(s.StopThread(), 0);
  EXPECT_FALSE(s.IsRunning());
  EXPECT_FALSE(s.IsContinuing());
  EXPECT_EQ(s.waits, 1);  // woken by the request, not by the time-out
  // Started again after a stop, it runs a fresh body with a fresh event.
  s.began = false;
  ASSERT_EQ(s.StartThread(), 0);
  while (!s.began) Sleep(1);
  EXPECT_EQ(s.StopThread(), 0);
  EXPECT_EQ(s.waits, 2);
}

TEST(CWorkerThreadTest, RunInCallerThreadRunsTheBodyHere) {
  struct Once : CWorkerThread {
    void ThreadMain() override {
      thread = GetCurrentThreadId();
      running = IsRunning();
      timeout = WaitForStop(0);
    }
    DWORD thread = 0;
    bool running = false;
    int timeout = -2;
  } once;
  EXPECT_EQ(once.RunInCallerThread(), 0);
  EXPECT_EQ(once.thread, GetCurrentThreadId());
  EXPECT_TRUE(once.running);
  EXPECT_EQ(once.timeout, 0);
  EXPECT_FALSE(once.IsRunning());
  EXPECT_EQ(once.WaitForStop(0), -1);  // the event went with the body
}
