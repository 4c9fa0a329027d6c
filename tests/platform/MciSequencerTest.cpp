/*
 * Tests the MIDI song parser and the MCI sequencer device that plays it, with audio driven by hand
 * so that playback advances as the test renders frames. The fixture writes song.mid, opens it with
 * the time format set to milliseconds, and records every MM_MCINOTIFY through a test sink into
 * notes. Render(ms) converts milliseconds to frames at the device rate, so positions and end
 * notifications can be checked against exact amounts of rendered time. The last tests send
 * notifications through a real window's message queue and open MIDI output with and without a
 * sound font.
 */
#include "platform/dsound.h"
#include "platform/mci.h"
#include "platform/midisynth.h"
#include "platform/testing.h"
#include "platform/winuser.h"
#include "tests/support/MidiFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One recorded notification: the callback window, the notify code from wParam and the device id
// from lParam.
struct Notify {
  HWND window;
  WPARAM code;
  LPARAM id;
};

class MciSequencerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::UseManualAudio(true);
    // Only MM_MCINOTIFY is kept. The lambda captures this, so TearDown clears the sink before the
    // fixture and its vector are destroyed.
    testing_hooks::SetMciNotifySink([this](HWND w, UINT msg, WPARAM wp, LPARAM lp) {
      if (msg == MM_MCINOTIFY) notes.push_back({w, wp, lp});
    });
    dir.write("song.mid", TempoChangeMidi());
  }
  void TearDown() override {
    // id is zero when no device is open, or when a test closed its device itself and reset id, so
    // the device is not closed twice.
    if (id) mciSendCommandA(id, MCI_CLOSE, 0, 0);
    testing_hooks::SetMciNotifySink(nullptr);
  }

  MCIERROR Open(const std::string& path) {
    MCI_OPEN_PARMS p{};
    // With MCI_OPEN_TYPE_ID the device type is a numeric id cast to a pointer, not a name string.
    p.lpstrDeviceType = (LPCSTR)(DWORD_PTR)MCI_DEVTYPE_SEQUENCER;
    p.lpstrElementName = path.c_str();
    MCIERROR e = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT, (DWORD_PTR)&p);
    if (e == 0) {
      // The id is stored and milliseconds selected only after a successful open, so every position
      // and length read later in these tests is in ms.
      id = p.wDeviceID;
      MCI_SET_PARMS s{};
      s.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
      EXPECT_EQ(0u, mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, (DWORD_PTR)&s));
    }
    return e;
  }
  DWORD Status(DWORD item) {
    MCI_STATUS_PARMS s{};
    s.dwItem = item;
    EXPECT_EQ(0u, mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&s));
    return (DWORD)s.dwReturn;
  }
  MCIERROR PlayFrom(DWORD from) {
    MCI_PLAY_PARMS p{};
    // kWindow is not a created window; it is only compared against the window recorded in each
    // notification.
    p.dwCallback = (DWORD_PTR)kWindow;
    p.dwFrom = from;
    return mciSendCommandA(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM, (DWORD_PTR)&p);
  }
  // Renders ms of the mix; returns the peak sample.
  int Render(int ms) {
    // Widened before multiplying so rate times ms cannot overflow int: at 48000 Hz, 50000 ms gives
    // 2,400,000,000, which is above INT_MAX.
    int frames = (int)((long long)AudioDeviceRate() * ms / 1000);
    int peak = 0;
    while (frames > 0) {
      // Chunks of at most 4096 frames; the peak is the largest absolute sample over all chunks.
      int n = std::min(frames, 4096);
      for (short v : testing_hooks::RenderAudio(n)) peak = std::max(peak, std::abs((int)v));
      frames -= n;
    }
    return peak;
  }
  int Successes() const {
    int n = 0;
    // Only successful ends count; aborted and superseded notes stay in notes but add nothing.
    for (const Notify& x : notes) n += x.code == MCI_NOTIFY_SUCCESSFUL;
    return n;
  }

  HWND const kWindow = reinterpret_cast<HWND>(0x1234);
  TempDir dir;
  MCIDEVICEID id = 0;
  std::vector<Notify> notes;
};

TEST(MidiSongTest, TempoChangeGivesLengthAndEventTimes) {
  std::string bytes = TempoChangeMidi();
  MidiSong song;
  std::string why;
  ASSERT_TRUE(song.Parse((const BYTE*)bytes.data(), bytes.size(), &why)) << why;
  EXPECT_EQ(3000u, song.LengthMs());
  // Ticks 0 to 960 take one second and ticks 960 to 1440 take another, so after the tempo change
  // half as many ticks make up a second.
  EXPECT_DOUBLE_EQ(1000000.0, song.TickToUsec(960));
  EXPECT_DOUBLE_EQ(2000000.0, song.TickToUsec(1440));
  // The second note on sits at tick 960 (1 s), its off at 1440 (2 s).
  std::vector<double> onTimes;
  // A note-on with velocity (data2) zero counts as a note-off in MIDI, so those are skipped.
  for (const auto& e : song.Events())
    if ((e.status & 0xF0) == 0x90 && e.data2) onTimes.push_back(e.usec);
  ASSERT_EQ(2u, onTimes.size());
  EXPECT_DOUBLE_EQ(0.0, onTimes[0]);
  EXPECT_DOUBLE_EQ(1000000.0, onTimes[1]);
}

TEST(MidiSongTest, RefusesBrokenFiles) {
  std::string good = TempoChangeMidi();
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a MIDI file", "RIFF0000WAVEfmt "},
      {"cut inside the track", good.substr(0, good.size() - 5)},
      {"no track", MidiChunk("MThd", std::string("\x00\x00\x00\x01\x01\xE0", 6))},
      {"data byte first", MidiChunk("MThd", std::string("\x00\x00\x00\x01\x01\xE0", 6)) +
                              MidiChunk("MTrk", std::string("\x00\x3C\x40", 3))},
      {"endless delta", MidiChunk("MThd", std::string("\x00\x00\x00\x01\x01\xE0", 6)) +
                            MidiChunk("MTrk", std::string("\xFF\xFF\xFF\xFF\xFF", 5))},
      {"zero division", MidiChunk("MThd", std::string("\x00\x00\x00\x01\x00\x00", 6)) +
                            MidiChunk("MTrk", std::string("\x00\xFF\x2F\x00", 4))},
  };
  // Every broken input must fail with a reason and leave Events() empty, so a failed parse leaves
  // no partial song behind.
  for (const Case& c : cases) {
    MidiSong song;
    std::string why;
    EXPECT_FALSE(song.Parse((const BYTE*)c.bytes.data(), c.bytes.size(), &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_TRUE(song.Events().empty()) << c.what;
  }
}

TEST_F(MciSequencerTest, ReportsLengthAndSoundsThroughTheSynthLine) {
  ASSERT_TRUE(MidiSynthAvailable());
  ASSERT_EQ(0u, Open(dir.file("song.mid")));
  EXPECT_EQ(3000u, Status(MCI_STATUS_LENGTH));
  EXPECT_EQ(0u, Status(MCI_STATUS_POSITION));
  ASSERT_EQ(0u, PlayFrom(0));
  EXPECT_EQ(MCI_MODE_PLAY, Status(MCI_STATUS_MODE));
  EXPECT_GT(Render(500), 300);  // the piano note is well above the noise floor
  // After 500 ms of frames the position must be 500 ms, within 10 ms either way.
  DWORD pos = Status(MCI_STATUS_POSITION);
  EXPECT_GE(pos, 490u);
  EXPECT_LE(pos, 510u);
  EXPECT_EQ(0, Successes());
  // 500 + 2600 = 3100 ms rendered, past the 3000 ms length, so exactly one end has been sent.
  Render(2600);
  ASSERT_EQ(1, Successes());
  EXPECT_EQ(kWindow, notes.back().window);
  EXPECT_EQ((LPARAM)id, notes.back().id);
  // No command has been sent to the device since that play, so its end notification is still
  // current.
  EXPECT_TRUE(mciNotifyIsCurrent(id));
  EXPECT_EQ(MCI_MODE_STOP, Status(MCI_STATUS_MODE));
  EXPECT_EQ(3000u, Status(MCI_STATUS_POSITION));
  // After the end the line is quiet.
  EXPECT_LT(Render(300), 64);
}

// Found by fuzzing: the slowest tempo and the longest delta put the next event days of frames
// ahead, and a song longer than a DWORD of milliseconds; both are held at their limits.
TEST_F(MciSequencerTest, EventsDaysAheadAndSongsBeyondADwordOfMilliseconds) {
  const std::string head = MidiChunk("MThd", std::string("\x00\x00\x00\x01\x00\x01", 6));  // 1 tick a quarter
  const std::string slow = MidiVlq(0) + std::string("\xFF\x51\x03\xFF\xFF\xFF", 6);        // 16.7 s a tick
  const struct {
    const char* what;
    uint32_t delta;
  } cases[] = {{"next event days ahead", 30000}, {"past a DWORD of milliseconds", 0x0FFFFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string track = slow + MidiVlq(0) + std::string("\x90\x3C\x64", 3) + MidiVlq(c.delta) +
                              std::string("\x80\x3C\x40", 3) + MidiVlq(0) + std::string("\xFF\x2F\x00", 3);
    dir.write("long.mid", head + MidiChunk("MTrk", track));
    ASSERT_EQ(0u, Open(dir.file("long.mid")));
    const DWORD length = Status(MCI_STATUS_LENGTH);
    // 30000 * 16000 = 480,000,000 ms. Both cases must report at least this much, so the length
    // must not wrap to a small value.
    EXPECT_GT(length, 30000u * 16000u);
    ASSERT_EQ(0u, PlayFrom(0));
    // 4096 frames is well under a second at rates such as 44100 or 48000 Hz, so the position must
    // stay below 1000 ms even though the next event lies far ahead.
    testing_hooks::RenderAudio(4096);
    EXPECT_LT(Status(MCI_STATUS_POSITION), 1000u);
    // Each case opens long.mid again, so the device is closed here, and id is reset so TearDown
    // does not close it a second time.
    mciSendCommandA(id, MCI_CLOSE, 0, 0);
    id = 0;
  }
}

TEST_F(MciSequencerTest, SeekMovesThePositionAndPlayGoesOnFromIt) {
  ASSERT_EQ(0u, Open(dir.file("song.mid")));
  MCI_SEEK_PARMS s{};
  s.dwTo = 2500;
  ASSERT_EQ(0u, mciSendCommandA(id, MCI_SEEK, MCI_WAIT | MCI_TO, (DWORD_PTR)&s));
  EXPECT_EQ(2500u, Status(MCI_STATUS_POSITION));
  MCI_PLAY_PARMS p{};
  p.dwCallback = (DWORD_PTR)kWindow;
  // Without MCI_FROM, play goes on from 2500, which leaves 500 ms. There is no end after 400 ms
  // and one after 600 ms.
  ASSERT_EQ(0u, mciSendCommandA(id, MCI_PLAY, MCI_NOTIFY, (DWORD_PTR)&p));
  Render(400);
  EXPECT_EQ(0, Successes());
  Render(200);
  EXPECT_EQ(1, Successes());
  // 3001 is one past the 3000 ms length, so the seek must fail.
  s.dwTo = 3001;
  EXPECT_NE(0u, mciSendCommandA(id, MCI_SEEK, MCI_WAIT | MCI_TO, (DWORD_PTR)&s));
}

TEST_F(MciSequencerTest, StopAbortsAndAQueuedEndGoesStaleAfterANewCommand) {
  ASSERT_EQ(0u, Open(dir.file("song.mid")));
  // Play from 1000 and render 400 ms, so the stop should land near 1400 ms.
  ASSERT_EQ(0u, PlayFrom(1000));
  Render(400);
  ASSERT_EQ(0u, mciSendCommandA(id, MCI_STOP, 0, 0));
  // The stop aborts the running play's notification. It is the only note so far.
  ASSERT_EQ(1u, notes.size());
  EXPECT_EQ((WPARAM)MCI_NOTIFY_ABORTED, notes[0].code);
  DWORD stoppedAt = Status(MCI_STATUS_POSITION);
  EXPECT_NEAR(1400.0, stoppedAt, 15.0);
  Render(3000);  // stopped: no end arrives
  EXPECT_EQ(0, Successes());

  // A play ends, its message waits in the queue, then the game plays again at once.
  ASSERT_EQ(0u, PlayFrom(2900));
  // From 2900, 200 ms of frames passes the 3000 ms end.
  Render(200);
  ASSERT_EQ(1, Successes());
  // Playing again before that end is handled makes it stale. Only after this play ends at 3000 is
  // the newest note current again.
  ASSERT_EQ(0u, PlayFrom(0));
  EXPECT_FALSE(mciNotifyIsCurrent(id));  // the queued end belongs to the older play
  Render(3100);
  ASSERT_EQ(2, Successes());
  EXPECT_TRUE(mciNotifyIsCurrent(id));
}

TEST_F(MciSequencerTest, PositionFollowsTheFramesRenderedAtAnyRate) {
  ASSERT_EQ(0u, Open(dir.file("song.mid")));
  ASSERT_EQ(0u, PlayFrom(1000));
  // Two floats per frame; 4800 frames at 48000 Hz are 100 ms, so the position goes from 1000 to
  // 1100.
  std::vector<float> buf(2 * 4800);
  MidiSynthRender(buf.data(), 4800, 48000);  // the synth follows the mixer to 48 kHz
  EXPECT_NEAR(1100.0, Status(MCI_STATUS_POSITION), 2.0);
  // Render uses the device rate again and adds another 100 ms, giving 1200.
  Render(100);  // and back
  EXPECT_NEAR(1200.0, Status(MCI_STATUS_POSITION), 2.0);
  // 1200 + 1900 = 3100, past the end, so one success.
  Render(1900);
  EXPECT_EQ(1, Successes());
}

TEST_F(MciSequencerTest, PlayReplacingAPlaySupersedesItsNotification) {
  ASSERT_EQ(0u, Open(dir.file("song.mid")));
  ASSERT_EQ(0u, PlayFrom(0));
  // The second play replaces the first before any frame is rendered, so the first play's
  // notification is superseded. From 2000, 1100 ms passes the end.
  ASSERT_EQ(0u, PlayFrom(2000));
  ASSERT_EQ(1u, notes.size());
  EXPECT_EQ((WPARAM)MCI_NOTIFY_SUPERSEDED, notes[0].code);
  Render(1100);
  EXPECT_EQ(1, Successes());
}

TEST_F(MciSequencerTest, OpenFailures) {
  dir.write("bad.mid", "MThd but not really");
  EXPECT_EQ(MCIERR_FILE_NOT_FOUND, Open(dir.file("missing.mid")));
  EXPECT_EQ(MCIERR_INVALID_FILE, Open(dir.file("bad.mid")));
  EXPECT_EQ(MCIERR_INVALID_DEVICE_ID, mciSendCommandA(9999, MCI_STOP, 0, 0));
  // Device ids are not reused after a close.
  ASSERT_EQ(0u, Open(dir.file("song.mid")));
  // Closing and opening again must give a new id, and the closed id must be refused.
  MCIDEVICEID first = id;
  ASSERT_EQ(0u, mciSendCommandA(id, MCI_CLOSE, 0, 0));
  id = 0;
  EXPECT_EQ(MCIERR_INVALID_DEVICE_ID, mciSendCommandA(first, MCI_PLAY, 0, 0));
  ASSERT_EQ(0u, Open(dir.file("song.mid")));
  EXPECT_NE(first, id);
}

// Global because NoteProc has no other place to put what it receives.
std::vector<std::pair<WPARAM, LPARAM>> g_windowNotes;

LRESULT NoteProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == MM_MCINOTIFY) g_windowNotes.push_back({wp, lp});
  return DefWindowProcA(h, msg, wp, lp);
}

TEST(MciWindowTest, EndNotificationArrivesThroughTheWindowsQueue) {
  testing_hooks::UseManualAudio(true);
  TempDir dir;
  dir.write("song.mid", TempoChangeMidi());
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &NoteProc;
  wc.lpszClassName = "MciNoteWindow";
  RegisterClassExA(&wc);
  // No sink is installed in this plain test, so the notification has to reach a real window
  // through the message queue.
  HWND window = CreateWindowExA(0, "MciNoteWindow", "n", WS_CAPTION, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  std::string name = dir.file("song.mid");
  MCI_OPEN_PARMS o{};
  o.lpstrDeviceType = (LPCSTR)(DWORD_PTR)MCI_DEVTYPE_SEQUENCER;
  o.lpstrElementName = name.c_str();
  ASSERT_EQ(0u, mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT, (DWORD_PTR)&o));
  MCI_PLAY_PARMS p{};
  p.dwCallback = (DWORD_PTR)window;
  p.dwFrom = 2500;
  ASSERT_EQ(0u, mciSendCommandA(o.wDeviceID, MCI_PLAY, MCI_NOTIFY | MCI_FROM, (DWORD_PTR)&p));
  // 6/10 of a second of frames from 2500 passes the 3000 ms end. Multiplying before dividing keeps
  // the frame count exact.
  testing_hooks::RenderAudio(AudioDeviceRate() * 6 / 10);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  ASSERT_EQ(1u, g_windowNotes.size());
  EXPECT_EQ((WPARAM)MCI_NOTIFY_SUCCESSFUL, g_windowNotes[0].first);
  EXPECT_EQ((LPARAM)o.wDeviceID, g_windowNotes[0].second);
  EXPECT_TRUE(mciNotifyIsCurrent(o.wDeviceID));
  mciSendCommandA(o.wDeviceID, MCI_CLOSE, 0, 0);
  DestroyWindow(window);
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

TEST(MidiOutProbeTest, SucceedsWithTheSoundFontAndFailsWithout) {
  HMIDIOUT h = nullptr;
  ASSERT_EQ(MMSYSERR_NOERROR, midiOutOpen(&h, MIDI_MAPPER, 0, 0, CALLBACK_NULL));
  EXPECT_NE(nullptr, h);
  EXPECT_EQ(MMSYSERR_NOERROR, midiOutClose(h));

  // With a sound font path that does not exist, opening must fail and leave the handle null.
  testing_hooks::SetSoundFontPath("/nonexistent/none.sf2");
  EXPECT_NE(MMSYSERR_NOERROR, midiOutOpen(&h, MIDI_MAPPER, 0, 0, CALLBACK_NULL));
  EXPECT_EQ(nullptr, h);
  // The path is reset to empty, and the synth must then be available again for later tests.
  testing_hooks::SetSoundFontPath("");
  EXPECT_TRUE(MidiSynthAvailable());
}

}  // namespace
