#include "engine/sound/CStreamSoundWrapper.h"
#include "platform/dsound.h"
#include "platform/testing.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

namespace {

// Frame index carried by the first rendered frame (the ramp counts every sample).
int FirstSample(const std::vector<short>& v) { return (uint16_t)v[0]; }

class CStreamSoundWrapperTest : public ::testing::Test {
 protected:
  CStreamSoundWrapperTest() : cwd(dir.path()) {
    // 2 s of stereo: sample i holds i's low 16 bits, so frame f starts with 2f.
    dir.write("a.wav", Wave16(Ramp(2 * 88200), 2, 44100));
  }
  struct ManualAudio {
    ManualAudio() { testing_hooks::UseManualAudio(true); }
  } manual;
  TempDir dir;
  ScopedCwd cwd;
};

TEST_F(CStreamSoundWrapperTest, PauseAndReplayResumeAtThePausedPosition) {
  CStreamSoundWrapper s;
  EXPECT_EQ(2, s.Play());  // nothing open
  ASSERT_EQ(0, s.Open("a.wav"));
  EXPECT_EQ(2000, s.GetLength());
  EXPECT_EQ(99, s.Pause());   // not playing
  EXPECT_EQ(99, s.Replay());  // not paused
  ASSERT_EQ(0, s.Play());
  EXPECT_TRUE(s.IsPlay());
  testing_hooks::RenderAudio(44100 / 2);
  EXPECT_EQ(0, s.Pause());
  EXPECT_TRUE(s.IsPause());
  EXPECT_FALSE(s.IsPlay());
  EXPECT_EQ(500, s.GetCurrentPos());
  EXPECT_EQ(99, s.Pause());
  ASSERT_EQ(0, s.Play());  // a paused sound resumes
  EXPECT_FALSE(s.IsPause());
  EXPECT_EQ(500, s.GetCurrentPos());
  std::vector<short> v = testing_hooks::RenderAudio(10);
  EXPECT_EQ((uint16_t)(2 * 22050), (uint16_t)FirstSample(v));
}

TEST_F(CStreamSoundWrapperTest, SetCurrentPosClampsAndRestartsAPlayingSound) {
  CStreamSoundWrapper s;
  ASSERT_EQ(0, s.Open("a.wav"));
  EXPECT_EQ(0, s.SetCurrentPos(5000));
  EXPECT_EQ(2000, s.GetCurrentPos());
  EXPECT_EQ(0, s.SetCurrentPos(-5));
  EXPECT_EQ(0, s.GetCurrentPos());
  ASSERT_EQ(0, s.Play());
  EXPECT_EQ(0, s.SetCurrentPos(1000));
  EXPECT_TRUE(s.IsPlay());
  EXPECT_EQ(1000, s.GetCurrentPos());
  std::vector<short> v = testing_hooks::RenderAudio(10);
  EXPECT_EQ((uint16_t)(2 * 44100), (uint16_t)FirstSample(v));
  s.Stop();
  EXPECT_FALSE(s.IsPlay());
  EXPECT_EQ(0, s.GetCurrentPos());
}

TEST_F(CStreamSoundWrapperTest, MissingFileGivesASilentSound) {
  CStreamSoundWrapper s;
  EXPECT_EQ(1, s.Open("missing.wav"));
  EXPECT_EQ(1, s.Play());
  EXPECT_FALSE(s.IsPlay());
  EXPECT_EQ(0, s.GetLength());
}

}  // namespace
