#include "engine/sound/CStreamSound.h"
#include "platform/testing.h"
#include "tests/engine/sound/LogTail.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const DWORD kRate = 44100;
const DWORD kAlign = 4;
const DWORD kRingBytes = 4 * kRate * kAlign;
const DWORD kTarget = kRingBytes - kRingBytes / 8;  // what the feeder keeps in the ring

// Shared between a test and the readers its factory makes.
struct RampSource {
  DWORD frames = 0;
  std::atomic<uint64_t> delivered{0};
  std::mutex m;
  std::condition_variable cv;
  bool hold = false;

  void Hold(bool on) {
    std::lock_guard<std::mutex> g(m);
    hold = on;
    cv.notify_all();
  }
};

// 16-bit stereo at the device rate: frame i carries i's low 16 bits left, high 16 right.
class RampReader : public IPCMReader {
 public:
  explicit RampReader(RampSource* s) : m_s(s) {
    m_format.wFormatTag = WAVE_FORMAT_PCM;
    m_format.nChannels = 2;
    m_format.nSamplesPerSec = kRate;
    m_format.wBitsPerSample = 16;
    m_format.nBlockAlign = kAlign;
    m_format.nAvgBytesPerSec = kRate * kAlign;
  }
  bool Open(const char*) override { return true; }
  DWORD Read(void* dest, DWORD bytes) override {
    {
      std::unique_lock<std::mutex> g(m_s->m);
      m_s->cv.wait(g, [&] { return !m_s->hold; });
    }
    if (m_pos >= m_s->frames) {
      if (!m_loop || m_s->frames == 0) return 0;
      m_pos = 0;
    }
    DWORD n = bytes / kAlign;
    if (n > m_s->frames - m_pos) n = m_s->frames - m_pos;  // short at the end, like a decoder
    auto* out = static_cast<uint16_t*>(dest);
    for (DWORD i = 0; i < n; ++i, ++m_pos) {
      out[2 * i] = (uint16_t)m_pos;
      out[2 * i + 1] = (uint16_t)(m_pos >> 16);
    }
    m_s->delivered += n * kAlign;
    return n * kAlign;
  }
  long GetLength() override { return (long)((uint64_t)m_s->frames * 1000 / kRate); }
  long GetCurrentPos() override { return (long)((uint64_t)m_pos * 1000 / kRate); }
  bool SetCurrentPos(DWORD b) override {
    m_pos = b / kAlign;
    return true;
  }
  bool SetLoopMode(bool loop) override {
    bool old = m_loop;
    m_loop = loop;
    return old;
  }
  WAVEFORMATEX* GetFormat() override { return &m_format; }
  DWORD GetPCMLength() override { return m_s->frames * kAlign; }
  DWORD SecToByte(long s) override { return (DWORD)s * kRate * kAlign; }
  DWORD MsToByte(long ms) override { return (DWORD)(ms / 1000) * kRate * kAlign; }
  long ByteToMs(DWORD b) override { return (long)((uint64_t)b * 1000 / (kRate * kAlign)); }

 private:
  RampSource* m_s;
  WAVEFORMATEX m_format{};
  DWORD m_pos = 0;
  bool m_loop = true;
};

class RampFactory : public CPCMReaderFactory {
 public:
  explicit RampFactory(RampSource* s) : m_s(s) {}
  IPCMReader* CreateReader(const std::string& name) override {
    if (name == "missing") return nullptr;
    m_s->delivered = 0;
    return new RampReader(m_s);
  }

 private:
  RampSource* m_s;
};

class CStreamSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::UseManualAudio(true);
    ASSERT_EQ((int)kRate, AudioDeviceRate());
    stream.SetReaderFactory(CRingPtr<CPCMReaderFactory>(new RampFactory(&src)));
  }

  // Renders ms of audio, then waits (real time, bounded) for the feeder to top the ring up.
  void Render(DWORD ms, std::vector<int16_t>* out) {
    DWORD frames = (DWORD)((uint64_t)kRate * ms / 1000);
    std::vector<short> v = testing_hooks::RenderAudio((int)frames);
    out->insert(out->end(), v.begin(), v.end());
    rendered += frames;
    if (src.hold) return;
    uint64_t want = (uint64_t)rendered * kAlign + kTarget;
    if (src.frames && !loop && want >= (uint64_t)src.frames * kAlign) {
      // The reader is done: give the feeder a poll period to see the cursor move, as it
      // would between two mix periods of a real device.
      std::this_thread::sleep_for(std::chrono::milliseconds(70));
      return;
    }
    WaitFor([&] { return src.delivered >= want; });
  }
  template <class F>
  static bool WaitFor(F done) {
    for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
  }
  // Frame index carried by a rendered frame.
  static uint32_t FrameAt(const std::vector<int16_t>& out, size_t i) {
    return (uint32_t)(uint16_t)out[2 * i] | ((uint32_t)(uint16_t)out[2 * i + 1] << 16);
  }

  // Before any member opens the sound device: no SDL device, the test renders.
  struct ManualAudio {
    ManualAudio() { testing_hooks::UseManualAudio(true); }
  } manual;
  RampSource src;
  CStreamSound stream;
  DWORD rendered = 0;
  bool loop = false;
};

TEST_F(CStreamSoundTest, NonLoopingRampPlaysWholeAcrossRingWrapsThenSilence) {
  src.frames = kRate * 10 + 123;  // 10 s: two and a half rings
  ASSERT_TRUE(stream.Open("ramp", false));
  ASSERT_TRUE(stream.Play());
  EXPECT_EQ((uint64_t)kTarget, src.delivered.load());  // pre-filled 7/8 of the ring
  EXPECT_TRUE(stream.IsPlay());
  std::vector<int16_t> out;
  for (int i = 0; i < 10; ++i) Render(1000, &out);
  EXPECT_NEAR(10000, stream.GetCurrentPos(), 30);
  Render(500, &out);
  ASSERT_TRUE(WaitFor([&] { return !stream.IsPlay(); }));
  EXPECT_EQ(10002, stream.GetCurrentPos());  // at its end
  Render(500, &out);
  for (size_t i = 0; i < src.frames; ++i) ASSERT_EQ(i, FrameAt(out, i)) << "frame " << i;
  for (size_t i = src.frames; i < out.size() / 2; ++i) ASSERT_EQ(0u, FrameAt(out, i)) << "frame " << i;
}

TEST_F(CStreamSoundTest, DelayedFeederStillGivesAnUnbrokenRamp) {
  src.frames = kRate * 12;
  ASSERT_TRUE(stream.Open("ramp", false));
  ASSERT_TRUE(stream.Play());
  std::vector<int16_t> out;
  for (int round = 0; round < 3; ++round) {
    // The feeder stalls in the reader while 3 s play (less than the 3.5 s it had queued).
    src.Hold(true);
    Render(3000, &out);
    src.Hold(false);
    Render(1, &out);
  }
  for (int i = 0; i < 4; ++i) Render(1000, &out);
  ASSERT_TRUE(WaitFor([&] { return !stream.IsPlay(); }));
  for (size_t i = 0; i < src.frames; ++i) ASSERT_EQ(i, FrameAt(out, i)) << "frame " << i;
  for (size_t i = src.frames; i < out.size() / 2; ++i) ASSERT_EQ(0u, FrameAt(out, i)) << "frame " << i;
}

TEST_F(CStreamSoundTest, LoopingStreamWrapsSeamlesslyAndPositionStaysInside) {
  loop = true;
  src.frames = kRate * 3 / 2;  // 1.5 s, shorter than the ring
  ASSERT_TRUE(stream.Open("ramp", true));
  ASSERT_TRUE(stream.Play());
  std::vector<int16_t> out;
  for (int i = 0; i < 14; ++i) {
    Render(700, &out);
    long pos = stream.GetCurrentPos();
    EXPECT_GE(pos, 0);
    EXPECT_LT(pos, 1500);
    EXPECT_NEAR((double)((uint64_t)rendered * 1000 / kRate % 1500), pos, 30.0);
  }
  EXPECT_TRUE(stream.IsPlay());
  for (size_t i = 0; i < out.size() / 2; ++i) ASSERT_EQ(i % src.frames, FrameAt(out, i)) << "frame " << i;
  EXPECT_TRUE(stream.Stop());
  EXPECT_FALSE(stream.IsPlay());
  for (short s : testing_hooks::RenderAudio(kRate / 5)) ASSERT_EQ(0, s);
}

TEST_F(CStreamSoundTest, PlayAfterTheEndStartsAgainFromTheStartPosition) {
  src.frames = kRate / 2;
  ASSERT_TRUE(stream.Open("ramp", false));
  ASSERT_TRUE(stream.Play());
  std::vector<int16_t> out;
  Render(700, &out);
  ASSERT_TRUE(WaitFor([&] { return !stream.IsPlay(); }));
  stream.SetStartPos(0);
  ASSERT_TRUE(stream.Play());
  EXPECT_TRUE(stream.IsPlay());
  rendered = 0;
  std::vector<int16_t> again;
  Render(100, &again);
  for (size_t i = 0; i < again.size() / 2; ++i) ASSERT_EQ(i, FrameAt(again, i));
}

TEST_F(CStreamSoundTest, StopWhilePlayingEndsTheThreadAndTheOutput) {
  src.frames = kRate * 20;
  ASSERT_TRUE(stream.Open("ramp", false));
  ASSERT_TRUE(stream.Play());
  src.Hold(true);  // the feeder is inside the reader when Stop comes
  std::vector<int16_t> out;
  Render(100, &out);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    src.Hold(false);
  });
  EXPECT_TRUE(stream.Stop());  // waits for the feeder, then nothing it uses is freed early
  release.join();
  EXPECT_FALSE(stream.IsPlay());
  EXPECT_EQ(0, stream.Release());
  for (short s : testing_hooks::RenderAudio(kRate / 10)) ASSERT_EQ(0, s);
}

// Start, stop, play again while playing, release and destroy in quick turns, with another
// thread asking for the state meanwhile: every start-up handshake and every feeder ends
// cleanly (the sanitizers watch the event and the buffers).
TEST_F(CStreamSoundTest, StartStopAndReleaseInQuickTurns) {
  src.frames = kRate / 4;
  std::atomic<bool> done{false};
  std::thread watcher([&] {
    while (!done.load()) {
      stream.IsPlay();
      stream.GetCurrentPos();
      std::this_thread::yield();
    }
  });
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(stream.Open("ramp", round % 2 == 0)) << round;
    ASSERT_TRUE(stream.Play()) << round;
    if (round % 3 == 0) {
      testing_hooks::RenderAudio(64);
      ASSERT_TRUE(stream.Play()) << round;  // again while playing: the feeder starts anew
    }
    if (round % 4 != 1) EXPECT_TRUE(stream.Stop()) << round;
    EXPECT_EQ(0, stream.Release()) << round;
  }
  done.store(true);
  watcher.join();
  for (int round = 0; round < 10; ++round) {
    CStreamSound other;
    other.SetReaderFactory(CRingPtr<CPCMReaderFactory>(new RampFactory(&src)));
    ASSERT_TRUE(other.Open("ramp", true));
    ASSERT_TRUE(other.Play());  // destroyed while it plays
  }
  EXPECT_FALSE(stream.IsPlay());
}

TEST_F(CStreamSoundTest, RefusalsAndClosedState) {
  EXPECT_FALSE(stream.Stop());  // never opened
  EXPECT_FALSE(stream.Play());
  EXPECT_FALSE(stream.Open("", true));
  EXPECT_FALSE(stream.Open("missing", true));
  EXPECT_FALSE(stream.IsPlay());
  EXPECT_EQ(0, stream.GetLength());
  EXPECT_EQ(nullptr, stream.GetFormat());
  EXPECT_EQ(1, stream.SetVolume(-500));  // no buffer yet: kept for the next play
  EXPECT_EQ(-500, stream.GetVolume());
  stream.SetStartPos(1234);
  EXPECT_EQ(1234, stream.GetCurrentPos());
}

}  // namespace

namespace {

TEST_F(CStreamSoundTest, StartPositionIsExactToTheMillisecond) {
  src.frames = kRate * 3;
  ASSERT_TRUE(stream.Open("ramp", false));
  stream.SetStartPos(1500);
  ASSERT_TRUE(stream.Play());
  EXPECT_EQ(1500, stream.GetCurrentPos());
  std::vector<short> v = testing_hooks::RenderAudio(100);
  EXPECT_EQ(kRate * 3 / 2, (DWORD)(uint16_t)v[0] | ((DWORD)(uint16_t)v[1] << 16));
}

}  // namespace
