/*
 * Tests the loader that keeps one current entry at a time: starting an entry stops the previous
 * one, and the listener is told of each start. Entries named .mid or .MID become MIDI sounds.
 * Other entries become whole or streamed wave sounds, depending on SetStream. The fixture writes
 * two 1 s stereo waves and three copies of a MIDI file under different extensions, and installs a
 * sink that drops every MCI notification.
 */
#include "engine/sound/CMIDISound.h"
#include "engine/sound/CSound.h"
#include "engine/sound/CSoundLoader.h"
#include "engine/sound/CStreamSoundWrapper.h"
#include "platform/dsound.h"
#include "platform/mci.h"
#include "platform/midisynth.h"
#include "platform/testing.h"
#include "tests/engine/sound/LogTail.h"
#include "tests/support/MidiFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Exposes the idle counters.
class TestLoader : public CSoundLoader {
 public:
  using CSoundLoader::CSoundLoader;
  // Gives the tests the counter that IncIdle raises for each entry that is not playing.
  int Idle(int n) { return m_anIdle[n]; }
};

// Counts the listener calls.
class CountingListener : public ISoundListener {
 public:
  void OnPlay(int n) override { plays.push_back(n); }
  void OnReplay(int n) override { replays.push_back(n); }
  std::vector<int> plays, replays;
};

class CSoundLoaderTest : public ::testing::Test {
 protected:
  CSoundLoaderTest() : cwd(dir.path()) {
    testing_hooks::UseManualAudio(true);
    testing_hooks::SetMciNotifySink([](HWND, UINT, WPARAM, LPARAM) {});
    dir.write("a.wav", Wave16(Ramp(2 * 44100, 7), 2, 44100));  // 1 s
    dir.write("b.wav", Wave16(Ramp(2 * 44100, 11), 2, 44100));
    dir.write("c.mid", TempoChangeMidi());
    dir.write("d.MID", TempoChangeMidi());
    dir.write("e.midi", TempoChangeMidi());
  }
  ~CSoundLoaderTest() override { testing_hooks::SetMciNotifySink(nullptr); }

  // Converts milliseconds to frames at the device rate; at 44100 Hz, 300 ms is 13230 frames.
  static std::vector<short> Render(int ms) { return testing_hooks::RenderAudio(AudioDeviceRate() * ms / 1000); }

  TempDir dir;
  ScopedCwd cwd;
  const LoadCacheEntry list[6] = {{"a.wav", 0}, {"b.wav", 0}, {"c.mid", 0}, {"d.MID", 0}, {"e.midi", 0}, {nullptr, 0}};
};

TEST_F(CSoundLoaderTest, EntriesBecomeMidiWholeOrStreamedSounds) {
  for (bool stream : {false, true}) {
    TestLoader loader;
    loader.SetStream(stream);
    ASSERT_EQ(0, loader.SetList(list));
    ISound* wave = loader.GetSound(0);
    if (stream)
      EXPECT_NE(nullptr, dynamic_cast<CStreamSoundWrapper*>(wave));
    else
      EXPECT_NE(nullptr, dynamic_cast<CSound*>(wave));
    EXPECT_NE(nullptr, dynamic_cast<CMIDISound*>(loader.GetSound(2))) << "c.mid";
    EXPECT_NE(nullptr, dynamic_cast<CMIDISound*>(loader.GetSound(3))) << "d.MID";
    // .midi is not treated as a MIDI extension, while .MID is.
    EXPECT_EQ(nullptr, dynamic_cast<CMIDISound*>(loader.GetSound(4))) << "e.midi";
  }
  TestLoader empty;
  const LoadCacheEntry none[1] = {{nullptr, 0}};
  // A list holding only its terminator is refused with 1.
  EXPECT_EQ(1, empty.SetList(none));
}

TEST_F(CSoundLoaderTest, OneEntryAtATime) {
  TestLoader loader;
  CRingPtr<ISoundListener> listener(new CountingListener);
  auto* counts = static_cast<CountingListener*>(listener.get());
  loader.SetSoundListener(listener);
  // Setting the listener also points its m_lpLoader back at this loader.
  EXPECT_EQ(&loader, listener->m_lpLoader);
  ASSERT_EQ(0, loader.SetList(list));

  loader.PlayLoop(0);
  EXPECT_TRUE(loader.IsPlay(0));
  Render(300);
  long pos = loader.GetSound(0)->GetCurrentPos();
  loader.PlayLoop(0);  // the current entry is not restarted
  EXPECT_EQ(pos, loader.GetSound(0)->GetCurrentPos());
  EXPECT_EQ(std::vector<int>{0}, counts->plays);

  loader.PlayLoop(1);
  EXPECT_FALSE(loader.IsPlay(0));
  EXPECT_TRUE(loader.IsPlay(1));
  EXPECT_TRUE(loader.GetSound(1)->GetLoopMode());
  EXPECT_EQ(1, loader.GetCurrent());

  // Played once to its end, the current entry is not started again by Play.
  loader.Play(0);
  EXPECT_FALSE(loader.GetSound(0)->GetLoopMode());
  // 1200 ms runs past the end of the 1 s wave, so entry 0 has stopped by itself but is still the
  // current entry.
  Render(1200);
  EXPECT_FALSE(loader.IsPlay(0));
  loader.Play(0);
  EXPECT_FALSE(loader.IsPlay(0));
  loader.StopCurrent();
  EXPECT_EQ(-1, loader.GetCurrent());
  loader.Play(0);
  EXPECT_TRUE(loader.IsPlay(0));

  // Idle counting skips the playing entry.
  loader.IncIdle();
  loader.IncIdle();
  // Entry 0 plays through both IncIdle calls and stays at 0, while the stopped entry 1 reaches 2.
  EXPECT_EQ(0, loader.Idle(0));
  EXPECT_EQ(2, loader.Idle(1));

  loader.StopCurrent();
  EXPECT_FALSE(loader.IsPlay(0));
  loader.StopCurrent();  // nothing current: nothing changes
  loader.ReplayLast();   // nothing remembered: nothing starts
  EXPECT_EQ(-1, loader.GetCurrent());
  EXPECT_FALSE(loader.IsPlay(0));
  EXPECT_TRUE(counts->replays.empty());
}

TEST_F(CSoundLoaderTest, NumbersOutsideTheListPlayNothing) {
  TestLoader loader;
  ASSERT_EQ(0, loader.SetList(list));
  loader.PlayLoop(1);
  LogTail log;
  for (int n : {-1, 5, 1000}) {
    loader.Play(n);
    loader.PlayLoop(n);
    EXPECT_FALSE(loader.IsPlay(n));
    EXPECT_EQ(nullptr, loader.GetSound(n));
  }
  // The refused numbers leave the current entry and its playback unchanged.
  EXPECT_EQ(1, loader.GetCurrent());
  EXPECT_TRUE(loader.IsPlay(1));
  EXPECT_EQ(12u, log.Lines().size());  // one line per refused call
}

TEST_F(CSoundLoaderTest, MidiEntriesPlayThroughTheSynthesizer) {
  TestLoader loader;
  loader.SetStream(true);
  ASSERT_EQ(0, loader.SetList(list));
  loader.PlayLoop(2);
  ASSERT_TRUE(loader.IsPlay(2));
  int peak = 0;
  for (short s : Render(400)) peak = std::max(peak, std::abs((int)s));
  // A peak above 300 shows the synthesizer produced audible samples for the MIDI entry.
  EXPECT_GT(peak, 300);
  loader.PlayLoop(0);  // a streamed entry takes over
  EXPECT_FALSE(loader.IsPlay(2));
  EXPECT_TRUE(loader.IsPlay(0));
}

TEST_F(CSoundLoaderTest, StreamedEntryEndsNearItsLength) {
  TestLoader loader;
  loader.SetStream(true);
  ASSERT_EQ(0, loader.SetList(list));
  loader.Play(0);
  ASSERT_TRUE(loader.IsPlay(0));
  Render(500);
  EXPECT_TRUE(loader.IsPlay(0));
  Render(420);  // 80 ms before the end of the 1 s sound
  EXPECT_FALSE(loader.IsPlay(0));
  // Although playback ends about 80 ms early, the streamed sound still reports its full 1000 ms as
  // its position.
  EXPECT_EQ(1000, loader.GetSound(0)->GetCurrentPos());
}

}  // namespace
