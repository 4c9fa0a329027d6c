#include "engine/sound/CAudioFader.h"
#include "engine/sound/CAudioMixer.h"
#include "engine/sound/CSound.h"
#include "platform/dsound.h"
#include "platform/testing.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Volume {
  DWORD left, right;
};

// Reads the volume straight from the fake device rather than through a mixer, so the checks see
// what was actually written.
Volume Line(int line) {
  Volume v{};
  testing_hooks::GetMixerLineVolume(line, &v.left, &v.right);
  return v;
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::UseManualAudio(true);
    testing_hooks::UseFakeClock(5000);
    // A mixer opened later saves these full volumes as the line's balance.
    for (int l = 0; l < 4; ++l) testing_hooks::SetMixerLineVolume(l, 0xFFFF, 0xFFFF);
  }
  void TearDown() override {
    testing_hooks::UseRealClock();
    testing_hooks::SetMixerDeviceCount(1);
    for (int l = 0; l < 4; ++l) {
      testing_hooks::SetMixerLineControlMissing(l, false);
      testing_hooks::SetMixerLineVolume(l, 0xFFFF, 0xFFFF);
    }
  }
  bool LogHas(const std::string& text) {
    for (const auto& l : box.log())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  SoundSandbox box;
};

TEST_F(MixerTest, LevelsKeepTheSavedBalance) {
  struct Case {
    DWORD left, right;
    double level;
    DWORD wantLeft, wantRight;
  } cases[] = {
      {0x8000, 0x4000, 1.0, 0x8000, 0x4000},
      {0x4000, 0x8000, 1.0, 0x4000, 0x8000},
      {0x8000, 0x8000, 0.5, 0x4000, 0x4000},
      {0xFFFF, 0xFFFF, 0.0, 0, 0},
      {0, 0, 1.0, 0, 0},
  };
  // Each case sets the line before a new mixer opens, because the saved volume is read at opening.
  // SetVolume scales the saved pair by the level: 0x8000/0x8000 at 0.5 gives 0x4000 each, and an
  // unequal pair at 1.0 keeps its ratio.
  for (const Case& c : cases) {
    testing_hooks::SetMixerLineVolume(CAudioMixer::LINE_WAVEOUT, c.left, c.right);
    CAudioMixer mixer;
    ASSERT_TRUE(mixer.IsOpened());
    DWORD l = 0, r = 0;
    mixer.GetSavedVolume(CAudioMixer::LINE_WAVEOUT, l, r);
    EXPECT_EQ(l, c.left);
    EXPECT_EQ(r, c.right);
    EXPECT_EQ(mixer.SetVolume(CAudioMixer::LINE_WAVEOUT, c.level, 0), 0);
    // The checks read index 1 after writing LINE_WAVEOUT, so they depend on that constant being 1.
    EXPECT_EQ(Line(1).left, c.wantLeft) << c.left << "/" << c.right << " " << c.level;
    EXPECT_EQ(Line(1).right, c.wantRight) << c.left << "/" << c.right << " " << c.level;
  }
  EXPECT_TRUE(box.log().empty());
}

TEST_F(MixerTest, RawVolumeAndBalanceAreClampedAndClosingRestores) {
  testing_hooks::SetMixerLineVolume(CAudioMixer::LINE_SYNTHESIZER, 0x1234, 0x5678);
  {
    CAudioMixer mixer;
    // A volume of 70000 ends up as 0xFFFF. A positive balance of 0x9000 leaves left full and
    // silences right, and the next call shows that a negative balance silences left instead.
    EXPECT_EQ(mixer.SetVolumeRaw(CAudioMixer::LINE_SYNTHESIZER, 70000, 0x9000), 0);
    EXPECT_EQ(Line(2).left, 0xFFFFu);
    EXPECT_EQ(Line(2).right, 0u);
    EXPECT_EQ(mixer.SetVolumeRaw(CAudioMixer::LINE_SYNTHESIZER, 0x8000, -0x7FFF), 0);
    EXPECT_EQ(Line(2).left, 0u);
    EXPECT_EQ(Line(2).right, 0x8000u);
    EXPECT_EQ(mixer.RestoreVolume(CAudioMixer::LINE_SYNTHESIZER), 0);
    EXPECT_EQ(Line(2).left, 0x1234u);
    mixer.SetVolumeRaw(CAudioMixer::LINE_SYNTHESIZER, 7, 0);
  }
  EXPECT_EQ(Line(2).left, 0x1234u) << "closing puts the volumes found at opening back";
  EXPECT_EQ(Line(2).right, 0x5678u);
}

TEST_F(MixerTest, MissingDeviceOrLineIsLoggedAndLeftAlone) {
  testing_hooks::SetMixerDeviceCount(0);
  {
    CAudioMixer none;
    EXPECT_FALSE(none.IsOpened());
    EXPECT_TRUE(LogHas("ミキサデバイス数が 0か、エラーが発生しました"));
    // With no device, SetVolumeRaw returns -1 and RestoreVolume returns 1, unlike the 2 it returns
    // below for a line whose control is missing.
    EXPECT_EQ(none.SetVolumeRaw(1, 0, 0), -1);
    EXPECT_EQ(none.RestoreVolume(1), 1);
    CAudioFader fader;
    fader.FadeOut(1, 0);
    EXPECT_EQ(Line(1).left, 0xFFFFu) << "a fader without mixer changes nothing";
  }
  testing_hooks::SetMixerDeviceCount(1);
  testing_hooks::SetMixerLineControlMissing(CAudioMixer::LINE_CDAUDIO, true);
  CAudioMixer mixer;
  EXPECT_TRUE(mixer.IsOpened());
  EXPECT_TRUE(LogHas("3のIDのオーディオ コンポーネントは、このサウンドボードにはサポートされていませんでした"));
  EXPECT_EQ(mixer.SetVolumeRaw(CAudioMixer::LINE_CDAUDIO, 0, 0), -1);
  EXPECT_EQ(mixer.RestoreVolume(CAudioMixer::LINE_CDAUDIO), 2);
  EXPECT_EQ(mixer.SetVolumeRaw(7, 0, 0), -1) << "lines outside 0..3 are refused";
  EXPECT_EQ(mixer.SetVolume(CAudioMixer::LINE_WAVEOUT, 0.25, 0), 0);
  // The saved volume is full, so 0xFFFF * 0.25 = 16383.75 comes out as 0x3FFF.
  EXPECT_EQ(Line(1).left, 0x3FFFu);
}

TEST_F(MixerTest, FadeTimelineOnTheFakeClock) {
  CAudioFader fader;
  testing_hooks::SetMixerLineVolume(1, 0x1000, 0x1000);  // moved after opening
  EXPECT_EQ(fader.FadeOut(CAudioMixer::LINE_WAVEOUT, 1000), 0);
  EXPECT_TRUE(fader.IsActive());
  EXPECT_EQ(Line(1).left, 0xFFFFu) << "the first step sets the full saved volume";
  // Over the 1000 ms fade the volume falls linearly from 0xFFFF: at 250 ms it is 65535 * 750 /
  // 1000 = 49151, and at 999 ms it is 65. The fader still reports active for two idles after
  // reaching 0.
  struct Step {
    DWORD advance;
    DWORD want;
    bool active;
  } steps[] = {{250, 49151, true}, {250, 32767, true}, {499, 65, true},
               {1, 0, true},       {1, 0, true},       {1, 0, false}};
  for (const Step& s : steps) {
    testing_hooks::AdvanceClock(s.advance);
    fader.OnIdle();
    EXPECT_EQ(Line(1).left, s.want);
    EXPECT_EQ(Line(1).right, s.want);
    EXPECT_EQ(fader.IsActive(), s.active);
  }
  EXPECT_EQ(Line(0).left, 0xFFFFu) << "other lines are untouched";
  EXPECT_EQ(Line(2).left, 0xFFFFu);
}

TEST_F(MixerTest, ZeroLengthFadeSilencesAtOnce) {
  CAudioFader fader;
  EXPECT_EQ(fader.FadeOut(CAudioMixer::LINE_SYNTHESIZER, 0), 0);
  EXPECT_EQ(Line(2).left, 0u);
  EXPECT_EQ(Line(2).right, 0u);
  fader.OnIdle();
  EXPECT_FALSE(fader.IsActive());
  EXPECT_EQ(fader.FadeOut(9, 100), -1);
}

TEST_F(MixerTest, CancelsLeaveOrRestoreTheLine) {
  CAudioFader fader;
  fader.FadeOut(CAudioMixer::LINE_WAVEOUT, 1000);
  testing_hooks::AdvanceClock(500);
  fader.OnIdle();
  // CancelAllFades stops the stepping without writing the line, while CancelFade writes back the
  // saved volume.
  fader.CancelAllFades();
  EXPECT_FALSE(fader.IsActive());
  testing_hooks::AdvanceClock(500);
  fader.OnIdle();
  EXPECT_EQ(Line(1).left, 32767u) << "CancelAllFades leaves the line half way";
  fader.CancelFade(CAudioMixer::LINE_WAVEOUT);
  EXPECT_EQ(Line(1).left, 0xFFFFu);
}

TEST_F(MixerTest, WaveLineFadesWhatPlays) {
  std::vector<int16_t> dc(2000, 20000);
  box.write("dc.wav", PcmWave(1, AudioDeviceRate(), 16, Samples16(dc)));
  CSound s;
  ASSERT_EQ(s.Load("dc.wav"), 0);
  s.Play();
  CAudioFader fader;
  fader.FadeOut(CAudioMixer::LINE_WAVEOUT, 100);
  testing_hooks::AdvanceClock(50);
  fader.OnIdle();
  auto out = testing_hooks::RenderAudio(10);
  // Halfway through the 100 ms fade the line is at 32767, so the constant 20000 sample comes out
  // scaled by 32767 / 65535, about 10000.
  EXPECT_NEAR(out[0], 20000.0 * 32767 / 65535, 1.0);
  testing_hooks::AdvanceClock(60);
  fader.OnIdle();
  out = testing_hooks::RenderAudio(10);
  EXPECT_EQ(out[0], 0);
}

}  // namespace
