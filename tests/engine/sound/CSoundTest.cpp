#include "engine/sound/CDirectSound.h"
#include "engine/sound/CSound.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class CSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::UseManualAudio(true);
    testing_hooks::UseFakeClock(1000);
  }
  void TearDown() override { testing_hooks::UseRealClock(); }

  static std::vector<int16_t> Ramp(size_t n) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = (int16_t)((int)(i * 3371 % 50000) - 25000);
    return s;
  }
  static int16_t At(const std::vector<short>& v, size_t i) { return v[i]; }

  SoundSandbox box;
};

TEST_F(CSoundTest, HmsConversions) {
  CSound s;
  long h = 7, m = 7, sec = 7, ms = 7;
  EXPECT_EQ(s.ConvertToHMS(3723004, h, m, sec, ms), 0);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(sec, 3);
  EXPECT_EQ(ms, 4);
  long back = 0;
  EXPECT_EQ(s.ConvertFromHMS(back, 1, 2, 3, 4), 0);
  EXPECT_EQ(back, 3723004);
  EXPECT_EQ(s.ConvertToHMS(90000000, h, m, sec, ms), 0);
  EXPECT_EQ(h, 25);
  EXPECT_EQ(m, 0);
  h = m = sec = ms = 7;
  EXPECT_EQ(s.ConvertToHMS(-1, h, m, sec, ms), -1);
  EXPECT_EQ(h + m + sec + ms, 28) << "outputs untouched";
  EXPECT_EQ(s.ConvertFromHMS(back, 0, 0, 70, 0), 0);
  EXPECT_EQ(back, 70000);
  back = 5;
  EXPECT_EQ(s.ConvertFromHMS(back, 0, -1, 0, 0), -1);
  EXPECT_EQ(s.ConvertFromHMS(back, 597, 0, 0, 0), -1) << "past 32 bits";
  EXPECT_EQ(back, 5);
}

TEST_F(CSoundTest, DeviceLivesWhileAnySoundLives) {
  const int before = testing_hooks::DirectSoundObjectsCreated();
  { CSound a; }
  { CSound b; }
  EXPECT_EQ(testing_hooks::DirectSoundObjectsCreated(), before + 2);
  {
    CSound a;
    CSound b;
    EXPECT_NE(CDirectSound::GetDirectSound(), nullptr);
  }
  EXPECT_EQ(testing_hooks::DirectSoundObjectsCreated(), before + 3);
  EXPECT_EQ(CDirectSound::GetInstance(), nullptr);
}

TEST_F(CSoundTest, NoDeviceMeansLoadReturnsOne) {
  testing_hooks::FailNextDirectSoundInitialize();
  CSound s;
  box.write("a.wav", PcmWave(1, 22050, 16, std::string(100, '\0')));
  EXPECT_EQ(s.Load("a.wav"), 1);
  EXPECT_EQ(s.Play(), 1);
  bool logged = false;
  for (auto& l : box.log()) logged |= l == "CDirectSound::Initializeに失敗";
  EXPECT_TRUE(logged);
}

TEST_F(CSoundTest, WaveComesOutSampleExact) {
  const auto src = Ramp(2 * 3000);
  box.write("s.wav", PcmWave(2, AudioDeviceRate(), 16, Samples16(src)));
  CSound s;
  ASSERT_EQ(s.Load("s.wav"), 0);
  EXPECT_EQ(s.GetLength(), 3000L * 1000 / AudioDeviceRate());
  ASSERT_EQ(s.Play(), 0);
  EXPECT_TRUE(s.IsPlay());
  auto out = testing_hooks::RenderAudio(3000);
  for (size_t i = 0; i < src.size(); ++i) ASSERT_EQ(out[i], src[i]) << i;
  testing_hooks::RenderAudio(1);
  EXPECT_FALSE(s.IsPlay()) << "a sound that does not loop ends";

  s.SetLoopMode(true);
  s.Play();
  testing_hooks::RenderAudio(2900);
  out = testing_hooks::RenderAudio(200);
  EXPECT_EQ(out[2 * 100], src[0]) << "the loop wraps without a gap";
  EXPECT_EQ(out[2 * 99], src[2 * 2999]);
  EXPECT_TRUE(s.IsPlay());
}

TEST_F(CSoundTest, VolumeMinus600GivesItsGain) {
  const auto src = Ramp(2 * 500);
  box.write("v.wav", PcmWave(2, AudioDeviceRate(), 16, Samples16(src)));
  CSound s;
  ASSERT_EQ(s.Load("v.wav"), 0);
  EXPECT_EQ(s.SetVolume(-600), 0);
  EXPECT_EQ(s.GetVolume(), -600);
  s.Play();
  auto out = testing_hooks::RenderAudio(500);
  const double g = std::pow(10.0, -600 / 2000.0);
  for (size_t i = 0; i < src.size(); ++i) ASSERT_NEAR(out[i], src[i] * g, 1.0) << i;
}

TEST_F(CSoundTest, SeekAndFrequency) {
  // 31 s of 44.1 kHz 16-bit stereo.
  box.write("long.wav", PcmWave(2, 44100, 16, std::string(44100u * 4 * 31, '\0')));
  CSound s;
  ASSERT_EQ(s.Load("long.wav"), 0);
  EXPECT_EQ(s.SetCurrentPos(30000), 0);
  EXPECT_EQ(s.GetCurrentPos(), 30000) << "byte 5,292,000";
  EXPECT_NE(s.SetCurrentPos(32000), 0) << "past the end is refused";
  EXPECT_EQ(s.SetFrequency(50), 2);
  EXPECT_EQ(s.SetFrequency(100001), 2);
  EXPECT_EQ(s.SetFrequency(22050), 0);
  EXPECT_EQ(s.GetFrequency(), 22050);
  EXPECT_EQ(s.SetFrequency(0), 0);
  EXPECT_EQ(s.GetFrequency(), 44100);
}

TEST_F(CSoundTest, StopFadesOver25msThenRestoresVolumeAndRewinds) {
  box.write("f.wav", PcmWave(1, 22050, 16, std::string(22050 * 2, '\x10')));
  CSound s;
  ASSERT_EQ(s.Load("f.wav"), 0);
  s.SetVolume(-2000);
  s.Play();
  testing_hooks::RenderAudio(1000);
  testing_hooks::TakeSleeps();
  testing_hooks::RecordSoundVolumes(true);
  EXPECT_EQ(s.Stop(), 0);
  const auto v = testing_hooks::TakeSoundVolumes();
  testing_hooks::RecordSoundVolumes(false);
  const auto sleeps = testing_hooks::TakeSleeps();
  ASSERT_GE(v.size(), 3u);
  EXPECT_EQ(v.front(), -2000);
  for (size_t i = 1; i + 2 < v.size(); ++i) {
    EXPECT_LT(v[i], v[i - 1]);
    EXPECT_GE(v[i], -10000);
  }
  EXPECT_EQ(v[v.size() - 2], -10000);
  EXPECT_EQ(v.back(), -2000);
  EXPECT_EQ(v.size(), 25u + 2) << "one step per ms for 25 ms";
  DWORD slept = 0;
  for (DWORD d : sleeps) slept += d;
  EXPECT_EQ(slept, 25u) << "the fade sleeps instead of spinning";
  EXPECT_FALSE(s.IsPlay());
  EXPECT_EQ(s.GetCurrentPos(), 0);
  EXPECT_EQ(s.GetVolume(), -2000);
}

TEST_F(CSoundTest, PauseNesting) {
  box.write("p.wav", PcmWave(1, AudioDeviceRate(), 16, std::string(20000, '\x10')));
  CSound s;
  ASSERT_EQ(s.Load("p.wav"), 0);
  EXPECT_EQ(s.Pause(), 0);
  EXPECT_EQ(s.Replay(), 0);
  EXPECT_FALSE(s.IsPlay()) << "pausing a stopped sound changes nothing";

  s.Play();
  testing_hooks::RenderAudio(100);
  s.Pause();
  s.Pause();
  EXPECT_FALSE(s.IsPlay());
  s.Replay();
  EXPECT_FALSE(s.IsPlay()) << "two pauses need two replays";
  s.Replay();
  EXPECT_TRUE(s.IsPlay());
  EXPECT_EQ(s.GetCurrentPos(), 100L * 1000 / AudioDeviceRate()) << "resumes where it was paused";

  s.Pause();
  s.Pause();
  s.Play();
  EXPECT_TRUE(s.IsPlay());
  EXPECT_EQ(s.GetCurrentPos(), 0) << "Play starts again and forgets the pauses";
  s.Pause();
  s.Replay();
  EXPECT_TRUE(s.IsPlay());
}

TEST_F(CSoundTest, SameNameSharesDataOtherCaseDoesNot) {
  const auto src = Ramp(4000);
  box.write("a.wav", PcmWave(1, AudioDeviceRate(), 16, Samples16(src)));
  box.write("A.wav", PcmWave(1, AudioDeviceRate(), 16, Samples16(src)));
  CSound one, two, three;
  ASSERT_EQ(one.Load("a.wav"), 0);
  std::remove((box.dir().path() + "/a.wav").c_str());
  ASSERT_EQ(two.Load("a.wav"), 0) << "the second load reads no file";
  EXPECT_EQ(two.GetLength(), one.GetLength());
  EXPECT_EQ(three.Load("A.wav"), 0);
  one.Play();
  two.Play();
  one.Stop();
  EXPECT_FALSE(one.IsPlay());
  EXPECT_TRUE(two.IsPlay()) << "each share has its own state";
  three.Play();
  three.Stop();
  EXPECT_TRUE(two.IsPlay());
}

TEST_F(CSoundTest, EmptyAndFailedLoads) {
  CSound s;
  EXPECT_EQ(s.GetVolume(), 1);
  EXPECT_EQ(s.GetCurrentPos(), -1);
  EXPECT_EQ(s.SetVolume(0), 1);
  EXPECT_EQ(s.Load("missing.wav"), 1);
  bool logged = false;
  for (auto& l : box.log()) logged |= l == "CSound::Load missing.wavのファイル読み込み時のエラー";
  EXPECT_TRUE(logged);
  box.write("e.wav", PcmWave(1, 8000, 8, std::string(80, '\x80')));
  ASSERT_EQ(s.Load("e.wav"), 0);
  EXPECT_EQ(s.Load(""), 0);
  EXPECT_EQ(s.Play(), 1) << "an empty name empties the sound";
}

TEST_F(CSoundTest, ActivationRestoresLostSounds) {
  box.write("r.wav", PcmWave(1, AudioDeviceRate(), 16, std::string(200, '\x10')));
  CSound s;
  ASSERT_EQ(s.Load("r.wav"), 0);
  CDirectSound* device = CDirectSound::GetInstance();
  ASSERT_NE(device, nullptr);

  // Deactivation restores nothing: the lost buffer makes Play reload instead of playing.
  testing_hooks::SetAllSoundBuffersLost();
  EXPECT_EQ(device->HookProc(nullptr, WM_ACTIVATEAPP, 0, 0), 0);
  EXPECT_EQ(s.Play(), 0);
  EXPECT_FALSE(s.IsPlay());
  EXPECT_EQ(s.Play(), 0);
  EXPECT_TRUE(s.IsPlay()) << "reloaded by the failed Play";
  s.Stop();

  // Activation reloads every lost sound, and the hook chain goes on.
  testing_hooks::SetAllSoundBuffersLost();
  EXPECT_EQ(device->HookProc(nullptr, WM_ACTIVATEAPP, 1, 0), 0);
  EXPECT_EQ(s.Play(), 0);
  EXPECT_TRUE(s.IsPlay());
}

}  // namespace
