/*
 * Tests the sound-effect loader, where Play and its variants only record a request and the next
 * Update starts it and reports it to the listener through OnPlay. A hold of 3 frames keeps a
 * repeated request from starting again too soon. The fixture writes two 100 ms stereo waves and
 * sets a list whose third entry names a file that does not exist. Frame runs one Update and then
 * renders 20 ms of sound. The last test checks that the plain wave loader fetches sounds by
 * number.
 */
#include "engine/sound/CSELoader.h"
#include "engine/sound/CWaveLoader.h"
#include "platform/dsound.h"
#include "platform/testing.h"
#include "tests/engine/sound/LogTail.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records each number passed to OnPlay, in call order, so the tests can check both how many starts
// happened and in what order.
class CountingListener : public ISoundListener {
 public:
  void OnPlay(int n) override { plays.push_back(n); }
  std::vector<int> plays;
};

class CSELoaderTest : public ::testing::Test {
 protected:
  CSELoaderTest() : cwd(dir.path()) {
    testing_hooks::UseManualAudio(true);
    dir.write("short.wav", Wave16(Ramp(2 * 4410, 3), 2, 44100));  // 100 ms
    dir.write("other.wav", Wave16(Ramp(2 * 4410, 5), 2, 44100));
    loader.SetSoundListener(listener);
    loader.SetHold(3);
    EXPECT_EQ(0, loader.SetList(list));
  }
  // Both casts rely on listener still holding the CountingListener created at its declaration.
  CountingListener& Counts() { return *static_cast<CountingListener*>(listener.get()); }
  int Starts() const { return (int)static_cast<CountingListener*>(listener.get())->plays.size(); }
  // One frame: the requests start, then 20 ms of sound play.
  void Frame() {
    loader.Update();
    // AudioDeviceRate() / 50 frames is 20 ms at any device rate.
    testing_hooks::RenderAudio(AudioDeviceRate() / 50);
  }

  TempDir dir;
  // cwd is built from dir.path(), so dir must be declared before it.
  ScopedCwd cwd;
  // The second entry's release number of 5 lets ClearRequests(0) keep its request, and the null
  // name ends the list.
  const LoadCacheEntry list[4] = {{"short.wav", 0}, {"other.wav", 5}, {"missing.wav", 0}, {nullptr, 0}};
  CRingPtr<ISoundListener> listener{new CountingListener};
  CSELoader loader;
};

TEST_F(CSELoaderTest, RequestsStartOncePerHold) {
  loader.Play(0);
  EXPECT_FALSE(loader.IsPlay(0));  // only recorded
  Frame();
  EXPECT_EQ(1, Starts());
  EXPECT_TRUE(loader.IsPlay(0));
  loader.Play(0);
  Frame();
  loader.Play(0);
  Frame();
  EXPECT_EQ(1, Starts());  // held for 3 frames
  loader.Play(0);
  Frame();
  EXPECT_EQ(2, Starts());  // the hold is over: started again
  EXPECT_EQ(std::vector<int>({0, 0}), Counts().plays);
}

TEST_F(CSELoaderTest, PlaySwitchesTheLoopOffEvenWhenHeld) {
  loader.PlayLoopIfStopped(0);
  EXPECT_TRUE(loader.GetSound(0)->GetLoopMode());
  loader.Play(0);  // a request is pending: not recorded again, but the loop goes off
  EXPECT_FALSE(loader.GetSound(0)->GetLoopMode());
  Frame();
  EXPECT_EQ(1, Starts());
}

TEST_F(CSELoaderTest, PlayIfStoppedRecordsNothingWhilePlaying) {
  loader.Play(0);
  Frame();
  // Four frames render 80 ms, so the 100 ms sound is still playing; three frames later it has
  // ended.
  for (int i = 0; i < 3; ++i) Frame();  // hold over, the 100 ms sound still plays
  ASSERT_TRUE(loader.IsPlay(0));
  loader.PlayIfStopped(0);
  Frame();
  EXPECT_EQ(1, Starts());
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_FALSE(loader.IsPlay(0));
  loader.PlayIfStopped(0);
  Frame();
  EXPECT_EQ(2, Starts());
}

TEST_F(CSELoaderTest, RepeatPlaysCountTimesWithPauses) {
  loader.PlayRepeat(0, 2, 10);
  Frame();
  ASSERT_EQ(1, Starts());  // the first play is due at once
  int frame = 0;
  while (loader.IsPlay(0)) {
    Frame();
    ASSERT_LT(++frame, 20);
  }
  // The 10th Update that finds the play ended starts it again.
  for (int i = 1; i < 10; ++i) {
    Frame();
    EXPECT_EQ(1, Starts()) << "update " << i;
  }
  Frame();
  EXPECT_EQ(2, Starts());
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(2, Starts());  // and no more
}

TEST_F(CSELoaderTest, StopAndFlushEndARepeat) {
  loader.PlayRepeat(0, 5, 0);
  Frame();
  EXPECT_EQ(1, Starts());
  loader.Stop(0);
  EXPECT_FALSE(loader.IsPlay(0));
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(1, Starts());

  loader.PlayRepeat(0, 5, 0);
  loader.Play(1);
  loader.Flush();  // the request starts now; the repeat is cancelled
  EXPECT_EQ(std::vector<int>({0, 1}), Counts().plays);
  EXPECT_TRUE(loader.IsPlay(1));
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(2, Starts());
}

TEST_F(CSELoaderTest, ClearRequestsByReleaseNumber) {
  loader.Play(0);
  loader.Play(1);
  loader.ClearRequests(0);  // entry 1 has release number 5
  Frame();
  EXPECT_EQ(std::vector<int>({1}), Counts().plays);
}

TEST_F(CSELoaderTest, MissingFilesAndNumbersOutsideTheListPlayNothing) {
  loader.Play(2);
  Frame();
  EXPECT_FALSE(loader.IsPlay(2));
  EXPECT_EQ(nullptr, loader.GetSound(2));
  LogTail log;
  for (int n : {-1, 3, 99999}) {
    loader.Play(n);
    loader.PlayIfStopped(n);
    loader.PlayLoopIfStopped(n);
    loader.PlayRepeat(n, 2, 2);
    loader.Stop(n);
    EXPECT_FALSE(loader.IsPlay(n));
  }
  // Each of the three numbers goes through six calls, IsPlay included, which matches the 18 logged
  // lines.
  EXPECT_EQ(18u, log.Lines().size());
  Frame();
  loader.Flush();
}

TEST_F(CSELoaderTest, IdleCountsSkipPlayingEffects) {
  loader.Play(0);
  Frame();
  loader.IncIdle();
  loader.ReleaseAllIdle(1);  // entry 0 plays: kept
  EXPECT_TRUE(loader.IsPlay(0));
}

TEST(CWaveLoaderTest, FetchesByNumberAndRefusesMissingFiles) {
  testing_hooks::UseManualAudio(true);
  TempDir dir;
  ScopedCwd cwd(dir.path());
  dir.write("a.wav", Wave16(Ramp(2 * 441), 2, 44100));
  const LoadCacheEntry list[] = {{"a.wav", 0}, {"missing.wav", 0}, {nullptr, 0}};
  CWaveLoader loader;
  ASSERT_EQ(0, loader.SetList(list));
  CSound* a = loader.GetSound(0);
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(a, loader.GetSound(0));
  // a.wav holds 441 stereo frames at 44100 Hz, so its length is 10 ms.
  EXPECT_EQ(10, a->GetLength());
  EXPECT_EQ(nullptr, loader.GetSound(1));
  EXPECT_EQ(nullptr, loader.GetSound(1));  // not tried again until released
  // Index 2 is the list's terminator, so it counts as outside the list.
  EXPECT_EQ(nullptr, loader.GetSound(2));
  EXPECT_EQ(nullptr, loader.GetSound(-1));
}

}  // namespace
