/*
 * Tests the audio manager's four lists (music, voice, plain sound and effect) through its play,
 * stop, load and release calls, checking return codes, remembered numbers, volumes and log lines.
 * The fixture writes two half-second waves and a list naming them plus one absent file, then
 * points every list at that list, so entries 0 and 1 load and entry 2 fails. Audio is rendered by
 * hand, so effects requested with SEPlay only start when a test calls Frame. A counting listener
 * on the effect list records each start so tests can count them.
 */
#include "game/app/CAudioManager.h"
#include "engine/foundation/CMissingFileLog.h"
#include "platform/dsound.h"
#include "platform/testing.h"
#include "tests/engine/sound/LogTail.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The lines of the audio manager and of the lists' range checks, the only ones these tests
// are about (the sound layer logs its own failures too).
std::vector<std::string> AudioLines(const LogTail& log) {
  std::vector<std::string> out;
  for (const std::string& line : log.Lines())
    if (line.rfind("CAudioManager::", 0) == 0 || line.rfind("CLoadCache::", 0) == 0) out.push_back(line);
  return out;
}

class CountingListener : public ISoundListener {
 public:
  // Every start is appended, duplicates included, so the vector's size is the number of starts.
  void OnPlay(int n) override { plays.push_back(n); }
  std::vector<int> plays;
};

// Two sounds in every list; the third entry of each names a file that is not there.
class CAudioManagerTest : public ::testing::Test {
 protected:
  // dir is declared before cwd, so the directory exists before it is made current.
  CAudioManagerTest() : cwd(dir.path()) {
    // With manual audio, sound only advances when the test calls RenderAudio.
    testing_hooks::UseManualAudio(true);
    // 2 * 22050 samples over 2 channels is 22050 frames, half a second at 44100 Hz.
    dir.write("a.wav", Wave16(Ramp(2 * 22050, 3), 2, 44100));  // 500 ms
    dir.write("b.wav", Wave16(Ramp(2 * 22050, 5), 2, 44100));
    // Entry 2 names a file that is never written, so each list's third entry fails to load.
    dir.write("list.txt", "a.wav\r\nb.wav\r\nmissing.wav\r\n");
    EXPECT_EQ(0, audio.GetBGMLoader()->SetListFile("list.txt"));
    EXPECT_EQ(0, audio.GetVoiceLoader()->SetListFile("list.txt"));
    EXPECT_EQ(0, audio.GetSoundLoader()->SetListFile("list.txt"));
    EXPECT_EQ(0, audio.GetSELoader()->SetListFile("list.txt"));
    // The effect tests count on this three-frame hold. Requests made during it do not start the
    // effect again.
    audio.GetSELoader()->SetHold(3);
    audio.GetSELoader()->SetSoundListener(seListener);
  }
  std::vector<int>& SEStarts() { return static_cast<CountingListener*>(seListener.get())->plays; }
  // One game frame: the effect requests start, then 20 ms of sound play.
  void Frame() {
    audio.GetSELoader()->Update();
    // A fiftieth of the device rate is 20 ms of frames, for example 882 at 44100 Hz.
    testing_hooks::RenderAudio(AudioDeviceRate() / 50);
  }
  long BGMVolume(int n) { return audio.GetBGMLoader()->GetSound(n)->GetVolume(); }

  TempDir dir;
  ScopedCwd cwd;
  CRingPtr<ISoundListener> seListener{new CountingListener};
  // Declared last, so it is built after the working directory changes and destroyed before it
  // changes back.
  CAudioManager audio;
};

TEST(CAudioManagerVolume, GameVolumesBecomeCentiBelsTruncatedTowardZero) {
  // Each step is 1000/3 centibels. For example, 2 is eight steps below 10, so -8000/3 = -2666.67,
  // truncated toward zero to -2666.
  const int expected[] = {-3333, -3000, -2666, -2333, -2000, -1666, -1333, -1000, -666, -333, 0};
  for (int v = 0; v <= 10; ++v) EXPECT_EQ(CAudioManager::VolumeToCentiBel(v), expected[v]) << v;
  // Out-of-range settings are held at the ends.
  EXPECT_EQ(CAudioManager::VolumeToCentiBel(-5), -3333);
  EXPECT_EQ(CAudioManager::VolumeToCentiBel(11), 0);
}

TEST_F(CAudioManagerTest, DefaultsMatchAFreshGame) {
  EXPECT_EQ(audio.m_nBGMNo, -1);
  EXPECT_EQ(audio.m_nVoiceNo, -1);
  EXPECT_EQ(audio.m_nBGMMode, 0);
  EXPECT_TRUE(audio.m_bVoice);
  EXPECT_TRUE(audio.m_bSE);
  EXPECT_EQ(audio.m_nBGMVolume, 10);
  EXPECT_EQ(audio.m_nVoiceVolume, 10);
  EXPECT_EQ(audio.m_nSEVolume, 10);
  // Each music list has a fader of its own.
  EXPECT_NE(audio.GetBGMLoader()->GetFader().get(), audio.GetVoiceLoader()->GetFader().get());
}

// Volume 0 plays entry 1, so entry 0 is loaded at 9 (-333) and then played again at 10.
TEST_F(CAudioManagerTest, StartedMusicTakesTheBGMVolume) {
  for (int volume : {9, 0, 10}) {
    audio.BGMStop();
    audio.m_nBGMVolume = volume;
    ASSERT_EQ(audio.BGMPlay(volume == 0 ? 1 : 0), 0);
    EXPECT_EQ(BGMVolume(volume == 0 ? 1 : 0), CAudioManager::VolumeToCentiBel(volume)) << volume;
  }
  // Entry 0 was loaded at 9 first; turned up to 10 it plays at full volume.
  EXPECT_EQ(BGMVolume(0), 0);
}

TEST_F(CAudioManagerTest, StopBeforeAnyPlayDoesNothingAndResumeRestartsStoppedMusic) {
  LogTail log;
  // With nothing played, stop and resume both succeed and no music becomes current.
  EXPECT_EQ(audio.BGMStop(), 0);
  EXPECT_EQ(audio.BGMResume(), 0);
  EXPECT_EQ(audio.GetBGMLoader()->GetCurrent(), -1);

  ASSERT_EQ(audio.BGMPlay(1), 0);
  EXPECT_EQ(audio.m_nBGMNo, 1);
  EXPECT_TRUE(audio.GetBGMLoader()->IsPlay(1));
  EXPECT_TRUE(audio.GetBGMLoader()->GetSound(1)->GetLoopMode());
  audio.BGMStop();
  EXPECT_FALSE(audio.GetBGMLoader()->IsPlay(1));
  // Stopping keeps the remembered number, which is what resume restarts, still looping.
  EXPECT_EQ(audio.m_nBGMNo, 1);
  EXPECT_EQ(audio.BGMResume(), 0);
  EXPECT_TRUE(audio.GetBGMLoader()->IsPlay(1));
  EXPECT_TRUE(audio.GetBGMLoader()->GetSound(1)->GetLoopMode());
  EXPECT_TRUE(AudioLines(log).empty());

  // Playing once switches away from entry 1 and leaves the new music without looping.
  ASSERT_EQ(audio.BGMPlayOnce(0), 0);
  EXPECT_FALSE(audio.GetBGMLoader()->IsPlay(1));
  EXPECT_TRUE(audio.GetBGMLoader()->IsPlay(0));
  EXPECT_FALSE(audio.GetBGMLoader()->GetSound(0)->GetLoopMode());
}

TEST_F(CAudioManagerTest, MusicOutsideTheListIsLoggedAndKeepsTheRememberedNumber) {
  ASSERT_EQ(audio.BGMPlay(0), 0);
  LogTail log;
  // Entry 7 is past the three-entry list. The call returns 1 and the music already playing and its
  // number stay as they were.
  EXPECT_EQ(audio.BGMPlay(7), 1);
  EXPECT_EQ(audio.m_nBGMNo, 0);
  EXPECT_TRUE(audio.GetBGMLoader()->IsPlay(0));
  EXPECT_EQ(AudioLines(log).back(), "CAudioManager::BGMLoadで、BGMNo(7)の読み込みに失敗");
  EXPECT_EQ(audio.BGMPlay(-1), 1);
  EXPECT_EQ(AudioLines(log).back(), "CAudioManager::BGMLoadで、BGMNo(-1)の読み込みに失敗");
}

TEST_F(CAudioManagerTest, LiveBGMVolumeFollowsTheMusicLastStarted) {
  // The live setter takes centibels directly, unlike the 0 to 10 game volume. With no music
  // started it returns 0 and sets nothing.
  EXPECT_EQ(audio.SetBGMVolume(-1000), 0);  // nothing started: nothing to set
  audio.BGMPlay(1);
  EXPECT_EQ(audio.SetBGMVolume(-2000), 0);
  EXPECT_EQ(BGMVolume(1), -2000);
  // With music switched off, the live volume is left at its last value.
  audio.m_nBGMMode = CAudioManager::BGM_OFF;
  EXPECT_EQ(audio.SetBGMVolume(-500), 0);
  EXPECT_EQ(BGMVolume(1), -2000);
}

TEST_F(CAudioManagerTest, MusicSwitchedOffTouchesNothing) {
  audio.m_nBGMMode = CAudioManager::BGM_OFF;
  LogTail log;
  // With music off, these calls return 0 even for a number past the list, and nothing is
  // remembered or logged.
  EXPECT_EQ(audio.BGMPlay(9), 0);  // not even the range is checked
  EXPECT_EQ(audio.BGMPlayOnce(0), 0);
  EXPECT_EQ(audio.BGMLoad(9), 0);
  EXPECT_EQ(audio.m_nBGMNo, -1);
  EXPECT_EQ(audio.GetBGMLoader()->GetCurrent(), -1);
  EXPECT_TRUE(AudioLines(log).empty());
}

TEST_F(CAudioManagerTest, VoicesSwitchedOffDoNothingAndLoadNothing) {
  // With voices off, every voice call returns 0 and the out-of-range 9 is neither checked nor
  // logged.
  audio.m_bVoice = 0;
  LogTail log;
  // A number outside the list would be reported by the list itself if it were looked at.
  EXPECT_EQ(audio.VoicePlay(9), 0);
  EXPECT_EQ(audio.VoiceLoad(9), 0);
  EXPECT_EQ(audio.VoiceStop(), 0);
  EXPECT_FALSE(audio.IsVoicePlay(9));
  EXPECT_EQ(audio.VoiceRelease(), 0);
  EXPECT_EQ(audio.m_nVoiceNo, -1);
  EXPECT_TRUE(AudioLines(log).empty());
}

TEST_F(CAudioManagerTest, VoicePlaysOnceAtTheVoiceVolumeAndStops) {
  audio.m_nVoiceVolume = 4;
  ASSERT_EQ(audio.VoicePlay(0), 0);
  EXPECT_EQ(audio.m_nVoiceNo, 0);
  EXPECT_TRUE(audio.IsVoicePlay(0));
  EXPECT_FALSE(audio.IsVoicePlay(1));
  // Voice volume 4 is six steps of 1000/3 below full, exactly -2000.
  EXPECT_EQ(audio.GetVoiceLoader()->GetSound(0)->GetVolume(), -2000);
  EXPECT_FALSE(audio.GetVoiceLoader()->GetSound(0)->GetLoopMode());
  audio.VoiceStop();
  EXPECT_FALSE(audio.IsVoicePlay(0));
  LogTail log;
  // Entry 3 is past the list, so the call fails and the earlier voice number 0 is kept.
  EXPECT_EQ(audio.VoicePlay(3), 1);
  EXPECT_EQ(audio.m_nVoiceNo, 0);
  EXPECT_EQ(AudioLines(log).back(), "CAudioManager::VoiceLoadで、VoiceNo(3)の読み込みに失敗");
}

TEST_F(CAudioManagerTest, PlainSoundsPlayAtTheEffectVolumeAndReportMissingFiles) {
  // Plain sounds use the effect volume. 7 gives -1000.
  audio.m_nSEVolume = 7;
  ASSERT_EQ(audio.SoundPlay(1), 0);
  CSound* sound = audio.GetSoundLoader()->GetSound(1);
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->IsPlay());
  EXPECT_EQ(sound->GetVolume(), -1000);
  EXPECT_EQ(audio.SoundStop(1), 0);
  EXPECT_FALSE(sound->IsPlay());

  LogTail log;
  // Entry 2 is in range, so the logged line names the missing file as well as the number.
  EXPECT_EQ(audio.SoundPlay(2), 1);  // in the list, but the file is missing
  EXPECT_EQ(audio.SoundStop(2), 1);
  EXPECT_EQ(AudioLines(log), (std::vector<std::string>{"CAudioManager::SoundLoadで、SoundNo(2)のmissing.wavの読み込みに失敗"}));

  // Plain sounds also obey the effect switch. With it off, even the missing entry returns 0
  // quietly.
  audio.m_bSE = 0;
  LogTail quiet;
  EXPECT_EQ(audio.SoundPlay(2), 0);
  EXPECT_EQ(audio.SoundStop(2), 0);
  EXPECT_TRUE(AudioLines(quiet).empty());
}

TEST_F(CAudioManagerTest, EffectAskedTwiceInAFrameStartsOnceAndReplayRequestsWhilePlaying) {
  audio.m_nSEVolume = 9;
  EXPECT_EQ(audio.SEPlay(0), 0);
  EXPECT_EQ(audio.SEPlay(0), 0);
  // Effect volume 9 is one step below full, -333.
  EXPECT_EQ(audio.GetSELoader()->GetSound(0)->GetVolume(), -333);
  Frame();
  // Two requests before one frame give a single start.
  EXPECT_EQ(SEStarts(), std::vector<int>{0});
  Frame();
  Frame();  // the hold of 3 frames is over; the 500 ms effect still plays
  ASSERT_TRUE(audio.GetSELoader()->IsPlay(0));
  // Once the hold is over and the 500 ms effect is still playing, a plain request does not restart
  // it.
  audio.SEPlay(0);
  Frame();
  EXPECT_EQ(SEStarts().size(), 1u);
  // Replay restarts the effect even though it is still playing.
  audio.SEReplay(0);
  Frame();
  EXPECT_EQ(SEStarts(), (std::vector<int>{0, 0}));
}

TEST_F(CAudioManagerTest, EffectStoppedBeforeItsFrameNeverStarts) {
  audio.SEPlayLoop(1);
  EXPECT_TRUE(audio.GetSELoader()->GetSound(1)->GetLoopMode());
  // Stopping a request that has not reached its frame cancels it, so the following frame starts
  // nothing.
  EXPECT_EQ(audio.SEStop(1), 0);
  Frame();
  EXPECT_TRUE(SEStarts().empty());
  audio.SEPlayLoop(1);
  Frame();
  EXPECT_TRUE(audio.GetSELoader()->IsPlay(1));
  audio.SEStop(1);
  EXPECT_FALSE(audio.GetSELoader()->IsPlay(1));
}

TEST_F(CAudioManagerTest, FlushStartsPendingEffectsAtOnce) {
  audio.SEPlay(0);
  audio.SEPlay(1);
  // Flush starts both pending effects without a frame, and the next frame does not start them
  // again.
  EXPECT_EQ(audio.SEFlush(), 0);
  EXPECT_EQ(SEStarts().size(), 2u);
  Frame();
  EXPECT_EQ(SEStarts().size(), 2u);
}

TEST_F(CAudioManagerTest, EffectsSwitchedOffAndMissingEffects) {
  LogTail log;
  // Effect entry 2 fails to load, and both play and stop report 1.
  EXPECT_EQ(audio.SEPlay(2), 1);
  EXPECT_EQ(audio.SEStop(2), 1);
  EXPECT_EQ(AudioLines(log), (std::vector<std::string>{"CAudioManager::SELoadで、SENo(2)のmissing.wavの読み込みに失敗"}));

  // With effects off, every effect call returns 0 even for 9, and nothing starts or logs.
  audio.m_bSE = 0;
  LogTail quiet;
  EXPECT_EQ(audio.SEPlay(9), 0);
  EXPECT_EQ(audio.SEReplay(9), 0);
  EXPECT_EQ(audio.SEPlayLoop(9), 0);
  EXPECT_EQ(audio.SEPlayRepeat(9, 2, 1), 0);
  EXPECT_EQ(audio.SEStop(9), 0);
  EXPECT_EQ(audio.SEFlush(), 0);
  Frame();
  EXPECT_TRUE(SEStarts().empty());
  EXPECT_TRUE(AudioLines(quiet).empty());
}

// Every list's missing entry played again and again, and loaded again after each release: the
// sound layers below keep it to the manager's line, which names the number and the file, once
// a run.
TEST_F(CAudioManagerTest, AMissingFileIsOneLineARunNamingItsNumberAndFile) {
  const struct Case {
    const char* what;
    std::function<void()> play, release;
    const char* line;
  } cases[] = {
      {"music", [&] { audio.BGMPlay(2); }, [&] { audio.BGMStop(), audio.BGMRelease(); },
       "CAudioManager::BGMLoadで、BGMNo(2)のmissing.wavの読み込みに失敗"},
      {"voice", [&] { audio.VoicePlay(2); }, [&] { audio.VoiceStop(), audio.VoiceRelease(); },
       "CAudioManager::VoiceLoadで、VoiceNo(2)のmissing.wavの読み込みに失敗"},
      {"sound", [&] { audio.SoundPlay(2); }, [&] { audio.SoundRelease(); },
       "CAudioManager::SoundLoadで、SoundNo(2)のmissing.wavの読み込みに失敗"},
      {"effect", [&] { audio.SEPlay(2), Frame(); }, [&] { audio.SERelease(); },
       "CAudioManager::SELoadで、SENo(2)のmissing.wavの読み込みに失敗"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the missing-file record lets each case expect its own first report.
    CMissingFileLog::Reset();
    LogTail log;
    for (int round = 0; round < 4; ++round) {
      // Three plays and a release, four times over: twelve plays must still give one line.
      for (int frame = 0; frame < 3; ++frame) c.play();
      c.release();
    }
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
      if (line.find("WindowHook") == std::string::npos) lines.push_back(line);
    EXPECT_EQ(lines, std::vector<std::string>{c.line});
  }
}

TEST_F(CAudioManagerTest, RepeatedEffectPlaysCountTimes) {
  // The count argument is 2. Frames stop once a third start appears or after 150 frames, three
  // seconds, which is room for both half-second plays.
  ASSERT_EQ(audio.SEPlayRepeat(0, 2, 1), 0);
  for (int i = 0; i < 150 && SEStarts().size() < 3; ++i) Frame();
  EXPECT_EQ(SEStarts().size(), 2u);
}

TEST_F(CAudioManagerTest, ReleaseLetsGoOfEveryCategoryWhateverTheSwitches) {
  audio.BGMPlay(0);
  audio.SoundPlay(0);
  audio.SEPlay(0);
  Frame();
  // The effect switch is turned off before releasing to show that release ignores it.
  audio.m_bSE = 0;
  audio.BGMRelease();
  audio.SoundRelease();
  audio.SERelease();
  EXPECT_FALSE(audio.GetBGMLoader()->IsPlay(0));
  EXPECT_FALSE(audio.GetSELoader()->IsPlay(0));
  // Released entries load again on demand.
  audio.m_bSE = 1;
  // Released entries load again on the next play.
  EXPECT_EQ(audio.SoundPlay(0), 0);
  EXPECT_EQ(audio.BGMPlay(0), 0);
  EXPECT_TRUE(audio.GetBGMLoader()->IsPlay(0));
}

TEST_F(CAudioManagerTest, FadeActsOnTheWaveLineAndCancelPutsItBack) {
  // The fake clock lets the fade be advanced by exact milliseconds.
  testing_hooks::UseFakeClock(1000);
  DWORD left = 0, right = 0;
  testing_hooks::GetMixerLineVolume(1, &left, &right);
  const DWORD full = left;
  audio.BGMPlay(0);
  ASSERT_EQ(audio.BGMFadeOut(1000), 0);
  testing_hooks::AdvanceClock(500);
  // The fader is driven by hand, so its idle step must run for the mixer volume to change.
  audio.GetBGMLoader()->GetFader()->OnIdle();
  testing_hooks::GetMixerLineVolume(1, &left, &right);
  EXPECT_LT(left, full);
  // Cancelling mid-fade puts the mixer line back at its starting volume at once.
  EXPECT_EQ(audio.BGMFadeCancel(), 0);
  testing_hooks::GetMixerLineVolume(1, &left, &right);
  EXPECT_EQ(left, full);
  testing_hooks::UseRealClock();
}

TEST_F(CAudioManagerTest, CdMusicWithoutADiscStaysSilent) {
  audio.m_nBGMMode = CAudioManager::BGM_CDDA;
  // In CD mode without a disc, play fails and no number is remembered, while stop still succeeds.
  EXPECT_EQ(audio.BGMPlay(0), 1);
  EXPECT_EQ(audio.m_nBGMNo, -1);
  EXPECT_EQ(audio.BGMStop(), 0);
  EXPECT_EQ(audio.GetBGMLoader()->GetCurrent(), -1);
}

}  // namespace
