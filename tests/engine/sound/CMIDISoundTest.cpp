#include "engine/foundation/CFileObject.h"
#include "engine/sound/CMIDIOutputMCI.h"
#include "engine/sound/CMIDIOutputNull.h"
#include "engine/sound/CMIDISound.h"
#include "platform/dsound.h"
#include "platform/midisynth.h"
#include "platform/testing.h"
#include "tests/engine/sound/LogTail.h"
#include "tests/support/MidiFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

struct Notify {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

class CMIDISoundTest : public ::testing::Test {
 protected:
  CMIDISoundTest() : cwd(dir.path()) {
    testing_hooks::UseManualAudio(true);
    testing_hooks::SetMciNotifySink([this](HWND, UINT m, WPARAM w, LPARAM l) { queue.push_back({m, w, l}); });
    dir.write("song.mid", TempoChangeMidi());
    std::filesystem::create_directory(dir.file("tmp"));
    setenv("TMPDIR", dir.file("tmp").c_str(), 1);
    g_nMIDIOutputMode = 2;
    g_bMIDIProbePending = true;
  }
  ~CMIDISoundTest() override {
    testing_hooks::SetMciNotifySink(nullptr);
    unsetenv("TMPDIR");
    testing_hooks::SetSoundFontPath("");
    g_nMIDIOutputMode = 2;
    g_bMIDIProbePending = true;
  }

  void Render(int ms) {
    int frames = AudioDeviceRate() * ms / 1000;
    while (frames > 0) {
      int n = std::min(frames, 8192);
      testing_hooks::RenderAudio(n);
      frames -= n;
    }
  }
  // Hands the queued notifications to the hook, as the window's message loop would.
  void Pump(CWindowHook* hook) {
    std::vector<Notify> q;
    q.swap(queue);
    for (const Notify& n : q) hook->HookProc(nullptr, n.msg, n.wParam, n.lParam);
  }
  int TempFiles() {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.file("tmp")))
      n += e.path().filename().string().rfind("TVO", 0) == 0;
    return n;
  }

  TempDir dir;
  ScopedCwd cwd;
  std::vector<Notify> queue;
};

TEST_F(CMIDISoundTest, ProbeRunsOnceAndPicksTheSequencer) {
  int before = testing_hooks::MidiOutOpenCount();
  CMIDISound a, b;
  EXPECT_EQ(before + 1, testing_hooks::MidiOutOpenCount());
  EXPECT_NE(nullptr, dynamic_cast<CMIDIOutputMCI*>(a.GetOutput()));
  EXPECT_NE(nullptr, dynamic_cast<CMIDIOutputMCI*>(b.GetOutput()));
  EXPECT_EQ(2u, s_MIDISoundSet.size());
}

TEST_F(CMIDISoundTest, WithoutMidiOutputEverySoundIsSilent) {
  testing_hooks::SetSoundFontPath("/nonexistent/none.sf2");
  CMIDISound a;
  ASSERT_NE(nullptr, dynamic_cast<CMIDIOutputNull*>(a.GetOutput()));
  testing_hooks::SetSoundFontPath("");  // the probe's outcome holds for the whole run
  CMIDISound b;
  ASSERT_NE(nullptr, dynamic_cast<CMIDIOutputNull*>(b.GetOutput()));
  EXPECT_EQ(0, b.Open("no such file.mid"));
  EXPECT_EQ(0, b.Play());
  EXPECT_FALSE(b.IsPlay());
  EXPECT_EQ(-1, b.GetLength());
  EXPECT_EQ(-1, b.GetCurrentPos());
  EXPECT_EQ(-10000, b.GetVolume());
  EXPECT_EQ(0, b.SetLoopMode(true));
  EXPECT_TRUE(b.GetLoopMode());
}

TEST_F(CMIDISoundTest, PlaysLengthPositionAndLoopsOnItsEndNotification) {
  CMIDIOutputMCI m;
  ASSERT_EQ(0, m.Open("song.mid"));
  EXPECT_EQ(0, TempFiles());  // a plain file is played where it is
  EXPECT_EQ(-1, m.GetLength());
  EXPECT_EQ(-1, m.GetCurrentPos());
  m.SetLoopMode(true);
  ASSERT_EQ(0, m.Play());
  EXPECT_TRUE(m.IsPlay());
  EXPECT_EQ(3000, m.GetLength());
  Render(1000);
  EXPECT_NEAR(1000, m.GetCurrentPos(), 20);
  Render(2100);
  ASSERT_EQ(1u, queue.size());
  EXPECT_EQ((WPARAM)MCI_NOTIFY_SUCCESSFUL, queue[0].wParam);
  Pump(&m);
  EXPECT_TRUE(m.IsPlay());  // started again from 0 with no call from outside
  EXPECT_LT(m.GetCurrentPos(), 20);
  Render(500);
  EXPECT_NEAR(500, m.GetCurrentPos(), 20);

  // Without the loop the end stops it; the saved position is the end.
  m.SetLoopMode(false);
  Render(2600);
  Pump(&m);
  EXPECT_FALSE(m.IsPlay());
  EXPECT_EQ(3000, m.GetCurrentPos());
  EXPECT_EQ(0, m.Play());
  EXPECT_LT(m.GetCurrentPos(), 20);
}

TEST_F(CMIDISoundTest, AnEndQueuedBeforeAStopDoesNotRestartTheMusic) {
  CMIDIOutputMCI m;
  ASSERT_EQ(0, m.Open("song.mid"));
  m.SetLoopMode(true);
  ASSERT_EQ(0, m.Play());
  Render(3100);  // the end is queued ...
  ASSERT_EQ(0, m.Stop());  // ... and the game stops the music before it is handled
  Pump(&m);
  EXPECT_FALSE(m.IsPlay());

  // The same with a new play started at once: the old end neither restarts nor stops it.
  m.SetLoopMode(false);
  ASSERT_EQ(0, m.Play());
  Render(3100);
  ASSERT_EQ(0, m.Play());
  Render(400);
  Pump(&m);
  EXPECT_TRUE(m.IsPlay());
  EXPECT_NEAR(400, m.GetCurrentPos(), 20);
}

TEST_F(CMIDISoundTest, PauseNestsAndReplayResumesWhereItStopped) {
  CMIDIOutputMCI m;
  EXPECT_EQ(1, m.Pause());  // never played: no device, the count stays 0
  EXPECT_EQ(0, m.Replay());
  ASSERT_EQ(0, m.Open("song.mid"));
  ASSERT_EQ(0, m.Play());
  Render(700);
  EXPECT_EQ(0, m.Pause());
  EXPECT_EQ(0, m.Pause());
  EXPECT_EQ(0, m.Pause());
  EXPECT_FALSE(m.IsPlay());
  EXPECT_EQ(0, m.Replay());
  EXPECT_EQ(0, m.Replay());
  EXPECT_FALSE(m.IsPlay());  // one pause still in force
  EXPECT_EQ(0, m.Replay());
  EXPECT_TRUE(m.IsPlay());
  EXPECT_NEAR(700, m.GetCurrentPos(), 20);
  // Seeking while playing goes on from there; while stopped it only moves.
  EXPECT_EQ(0, m.SetCurrentPos(2000));
  EXPECT_TRUE(m.IsPlay());
  Render(100);
  EXPECT_NEAR(2100, m.GetCurrentPos(), 20);
  EXPECT_EQ(0, m.Stop());
  EXPECT_EQ(0, m.SetCurrentPos(500));
  EXPECT_FALSE(m.IsPlay());
  EXPECT_EQ(500, m.GetCurrentPos());
  EXPECT_EQ(-1, m.SetVolume(0));
  EXPECT_EQ(0, m.GetVolume());
}

TEST_F(CMIDISoundTest, MemoryImageGetsOneTemporaryCopyThatCloseDeletes) {
  std::string bytes = TempoChangeMidi();
  std::string name = CFileObject::RegisterMemoryImage(bytes.data(), (DWORD)bytes.size());
  {
    CMIDIOutputMCI m;
    ASSERT_EQ(0, m.Open(name.c_str()));
    EXPECT_EQ(1, TempFiles());
    ASSERT_EQ(0, m.Play());
    EXPECT_EQ(3000, m.GetLength());
    EXPECT_EQ(0, m.Close());
    EXPECT_EQ(0, TempFiles());
    EXPECT_EQ(-1, m.GetLength());
    ASSERT_EQ(0, m.Open(name.c_str()));
    EXPECT_EQ(1, TempFiles());
  }
  EXPECT_EQ(0, TempFiles());  // the destructor closes too
  CFileObject::UnregisterMemoryImage(bytes.data());
}

TEST_F(CMIDISoundTest, FailuresAreLogged) {
  CMIDIOutputMCI m;
  LogTail log;
  EXPECT_EQ(1, m.Open("missing.mid"));
  dir.write("bad.mid", "not a MIDI file");
  ASSERT_EQ(0, m.Open("bad.mid"));
  EXPECT_EQ(1, m.Play());
  auto lines = log.Lines();
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("CMIDIOutputMCI::Openで読み込むファイルが無いmissing.mid", lines[0]);
  EXPECT_EQ("CMIDIOutput::MIDIデバイスがオープンできない。", lines[1]);
  // The fixed line does not say which file; the next one does.
  EXPECT_EQ("CMIDIOutputMCI::OpenDeviceで開けなかったファイル bad.mid", lines[2]);
}

}  // namespace
