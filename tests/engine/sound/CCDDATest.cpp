#include "engine/sound/CCDDA.h"
#include "platform/cdaudio.h"
#include "platform/testing.h"
#include "tests/engine/sound/LogTail.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class CCDDATest : public ::testing::Test {
 protected:
  CCDDATest() {
    testing_hooks::UseFakeClock(5000);
    testing_hooks::SetMciNotifySink([this](HWND, UINT m, WPARAM w, LPARAM l) { queue.push_back({m, w, l}); });
  }
  ~CCDDATest() override {
    testing_hooks::SetMciNotifySink(nullptr);
    testing_hooks::EjectFakeCd();
    testing_hooks::UseRealClock();
  }
  // Lets the fake disc play on and hands its notifications to the player.
  void Advance(DWORD ms, CCDDA& cd) {
    testing_hooks::AdvanceClock(ms);
    testing_hooks::PollFakeCd();
    std::vector<Msg> q;
    q.swap(queue);
    for (const Msg& m : q) cd.HookProc(nullptr, m.msg, m.wParam, m.lParam);
  }
  DWORD Position(CCDDA& cd) {
    MCI_STATUS_PARMS s{};
    s.dwItem = MCI_STATUS_POSITION;
    EXPECT_EQ(0u, mciSendCommandA(cd.GetDeviceID(), MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&s));
    return (DWORD)s.dwReturn;
  }

  struct Msg {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Msg> queue;
  TempDir dir;
  ScopedCwd cwd{dir.path()};  // a private error log
};

TEST_F(CCDDATest, WithoutADiscEveryPlayFailsAndLogs) {
  CCDDA cd;
  LogTail log;
  EXPECT_EQ(1, cd.Stop());
  EXPECT_EQ(1, cd.Open(""));
  EXPECT_EQ(1, cd.Play(1, 1));
  EXPECT_EQ(1, cd.PlayTrack(3));  // not open: tries again, never "too many tracks"
  EXPECT_EQ(1, cd.Replay());
  EXPECT_EQ(1, cd.PlayDW(0, 100, false));
  auto lines = log.Lines();
  std::vector<std::string> want = {
      "CCDDA::Stopが、Openされていないのに呼び出されました",
      "CCDDA::OpenでMCI_OPENに失敗",
      "CCDDA::OpenでMCI_OPENに失敗",
      "CCDDA::Playで、Openに失敗。",
      "CCDDA::OpenでMCI_OPENに失敗",
      "CCDDA::Playで、Openに失敗。",
      "CCDDA::PlayDWが、Openされていないのに呼び出されました",
  };
  EXPECT_EQ(want, lines);
}

TEST_F(CCDDATest, ReadsTheTrackTableOfTheDrive) {
  testing_hooks::InsertFakeCd('Q', {4000, 61000, 3000});
  CCDDA cd;
  EXPECT_EQ(1, cd.Open("D"));
  ASSERT_EQ(0, cd.Open("Q"));
  EXPECT_EQ(3, cd.GetTrackCount());
  DWORD pos = 0;
  ASSERT_EQ(0, cd.ConvertFromTrackTime(&pos, 3, 0, 0, 0, 0));
  EXPECT_EQ(MCI_MAKE_MSF(1, 7, 0), pos);  // the start of track 3
  ASSERT_EQ(0, cd.ConvertFromTrackTime(&pos, 2, 0, 1, 0, 0));
  EXPECT_EQ(MCI_MAKE_MSF(1, 6, 0), pos);  // 60 s into track 2, which starts at 0:06
  EXPECT_EQ(-1, cd.ConvertFromTrackTime(&pos, 2, 0, 1, 2, 0));  // longer than the track
  EXPECT_EQ(-1, cd.ConvertFromTrackTime(&pos, 0, 0, 0, 0, 0));
  EXPECT_EQ(-1, cd.ConvertFromTrackTime(&pos, 4, 0, 0, 0, 0));
  int track, h, m, s, ms;
  ASSERT_EQ(0, cd.ConvertToTrackTime(MCI_MAKE_MSF(0, 30, 12), &track, &h, &m, &s, &ms));
  EXPECT_EQ(2, track);
  EXPECT_EQ(0, h);
  EXPECT_EQ(0, m);
  EXPECT_EQ(30, s);  // the disc time of the position, not the track's
  ASSERT_EQ(0, cd.ConvertToTrackTime(MCI_MAKE_MSF(0, 1, 0), &track, &h, &m, &s, &ms));
  EXPECT_EQ(0, track);  // before track 1
  EXPECT_EQ(70, CCDDA::MSFToSec(MCI_MAKE_MSF(1, 10, 74)));
}

TEST_F(CCDDATest, PlaysATrackToTheNextOrToTheEndOfTheDisc) {
  testing_hooks::InsertFakeCd('Q', {4000, 3000, 2000});
  CCDDA cd;
  LogTail log;
  EXPECT_EQ(1, cd.Stop());  // not open yet (logged); Play opens it
  ASSERT_EQ(0, cd.PlayTrack(1));
  EXPECT_TRUE(cd.IsPlay());
  Advance(1000, cd);
  EXPECT_EQ(MCI_MAKE_MSF(0, 3, 0), Position(cd));
  Advance(2900, cd);
  EXPECT_TRUE(cd.IsPlay());
  Advance(200, cd);  // the end of track 1 (0:06, the start of track 2)
  EXPECT_FALSE(cd.IsPlay());
  EXPECT_EQ(MCI_MAKE_MSF(0, 6, 0), Position(cd));

  ASSERT_EQ(0, cd.PlayTrack(3));  // the last track plays to the end of the disc
  Advance(2100, cd);
  EXPECT_FALSE(cd.IsPlay());
  EXPECT_EQ(MCI_MAKE_MSF(0, 11, 0), Position(cd));

  EXPECT_EQ(2, cd.PlayTrack(4));
  EXPECT_EQ(2, cd.Play(0, 1));
  EXPECT_EQ(0, cd.PlayDW(MCI_MAKE_MSF(0, 5, 0), MCI_MAKE_MSF(0, 5, 0), false));
  EXPECT_FALSE(cd.IsPlay());
  EXPECT_EQ(3u, log.Lines().size());  // the early Stop and the two refused ranges
}

TEST_F(CCDDATest, LoopPlaysTheSameRangeAgainAndStopEndsIt) {
  testing_hooks::InsertFakeCd('Q', {4000, 3000, 2000});
  CCDDA cd;
  ASSERT_EQ(0, cd.Open(""));
  cd.SetLoopMode(true);
  ASSERT_EQ(0, cd.PlayTrack(2));
  Advance(3100, cd);
  EXPECT_TRUE(cd.IsPlay());
  EXPECT_EQ(MCI_MAKE_MSF(0, 6, 0), Position(cd));  // back at the start of track 2
  Advance(1000, cd);
  EXPECT_EQ(MCI_MAKE_MSF(0, 7, 0), Position(cd));
  EXPECT_EQ(0, cd.Stop());
  EXPECT_EQ(2, cd.Stop());
  Advance(5000, cd);
  EXPECT_FALSE(cd.IsPlay());
  EXPECT_EQ(MCI_MAKE_MSF(0, 7, 0), Position(cd));
  EXPECT_EQ(0, cd.Close());
  EXPECT_EQ(1, cd.Replay());
}

}  // namespace
