#include "platform/kernel.h"
#include "platform/sjis.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(Kernel, FakeClockRecordsSleepsAndAdvances) {
  testing_hooks::UseFakeClock(1000);
  EXPECT_EQ(timeGetTime(), 1000u);
  Sleep(33);
  Sleep(0);
  testing_hooks::AdvanceClock(7);
  EXPECT_EQ(timeGetTime(), 1040u);
  EXPECT_EQ(testing_hooks::TakeSleeps(), (std::vector<DWORD>{33, 0}));
  testing_hooks::UseRealClock();
  EXPECT_FALSE(testing_hooks::FakeClockActive());
}

TEST(Kernel, AutoResetEventWakesOneWaitThenResets) {
  HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
  SetEvent(e);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
  CloseHandle(e);
}

// The waiter may close the event the moment its wait returns, as a thread start-up handshake
// does: the setting thread must not touch the event after the waiter can see it set (the
// address sanitizer reports a use after free otherwise).
TEST(Kernel, EventMayBeClosedAsSoonAsTheWaitReturns) {
  std::atomic<HANDLE> slot{nullptr};
  std::atomic<bool> done{false};
  std::thread setter([&] {
    while (!done.load()) {
      HANDLE e = slot.exchange(nullptr);
      if (e) SetEvent(e);
    }
  });
  for (int i = 0; i < 20000; ++i) {
    HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    slot.store(e);
    // Every few rounds the waiter comes late and finds the event already set.
    if (i % 3 == 0) std::this_thread::yield();
    ASSERT_EQ(WaitForSingleObject(e, INFINITE), WAIT_OBJECT_0);
    CloseHandle(e);
  }
  done.store(true);
  setter.join();
}

namespace {
unsigned ThreadBody(void* arg) {
  static_cast<std::atomic<int>*>(arg)->store(42);
  return 7;
}
}  // namespace

TEST(Kernel, ThreadHandleSignalsOnExitWithCode) {
  std::atomic<int> value{0};
  unsigned id = 0;
  HANDLE t = (HANDLE)_beginthreadex(nullptr, 0, ThreadBody, &value, 0, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(value.load(), 42);
  CloseHandle(t);
}

TEST(Kernel, StrDateAndTimeShapes) {
  char d[16], t[16];
  _strdate(d);
  _strtime(t);
  ASSERT_EQ(std::string(d).size(), 8u);
  EXPECT_EQ(d[2], '/');
  EXPECT_EQ(d[5], '/');
  ASSERT_EQ(std::string(t).size(), 8u);
  EXPECT_EQ(t[2], ':');
  EXPECT_EQ(t[5], ':');
}

TEST(Rect, IntersectUnionAndMulDiv) {
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out;
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_TRUE(EqualRect(&out, &(const RECT&)RECT{5, 5, 10, 10}));
  RECT c{10, 0, 12, 10};
  EXPECT_FALSE(IntersectRect(&out, &a, &c));
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_TRUE(UnionRect(&out, &a, &b));
  EXPECT_TRUE(EqualRect(&out, &(const RECT&)RECT{0, 0, 20, 20}));

  struct Case { int a, b, c, want; };
  const Case cases[] = {{10, 10, 3, 33}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 3, 0, -1}, {1 << 30, 8, 2, -1}};
  for (const auto& k : cases) EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.want) << k.a << "*" << k.b << "/" << k.c;
}

TEST(Sjis, RoundTripAndBadBytes) {
  std::string s = Utf8ToSjis("終了");
  EXPECT_EQ(s, "\x8F\x49\x97\xB9");
  EXPECT_EQ(SjisToUtf8(s), "終了");
  EXPECT_STREQ(SJ("に失敗"), Utf8ToSjis("に失敗").c_str());
  // A lone lead byte at the end neither stops nor crashes the conversion.
  EXPECT_EQ(SjisToUtf8("A\x81"), "A\xEF\xBF\xBD");
  EXPECT_TRUE(IsSjisLeadByte(0x81));
  EXPECT_FALSE(IsSjisLeadByte('A'));
}
