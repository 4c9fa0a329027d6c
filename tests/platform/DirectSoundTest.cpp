/*
 * Tests a DirectSound-style buffer layer on top of an audio core. Manual mode makes the core mix
 * only inside testing_hooks::RenderAudio, which returns interleaved stereo 16-bit samples for a
 * frame count, so each test can compare output sample by sample. The fixture opens the device at
 * normal cooperation and sets every line to full volume. It builds buffers by locking, copying and
 * unlocking the source bytes, and keeps each one so TearDown releases it before the device. The
 * last test turns manual mode off to check that the real device callback moves the play cursor on
 * its own.
 */
#include "platform/dsound.h"
#include "platform/audio_sdl.h"
#include "platform/testing_audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <cstring>
#include <vector>

namespace {

// Block align is channels * bits / 8: 2 channels of 16 bits give 4 bytes per frame, and at 44100
// Hz that is 176400 bytes per second.
WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = (WORD)(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  return f;
}

class DirectSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set first, so nothing mixes behind the test's back between RenderAudio calls.
    testing_hooks::UseManualAudio(true);
    ASSERT_EQ(CreateDirectSoundObject(&ds), S_OK);
    ASSERT_EQ(ds->Initialize(nullptr), DS_OK);
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    for (int l = 0; l < 4; ++l) audio::Core::Get().SetLineVolume(l, 0xFFFF, 0xFFFF);
  }
  void TearDown() override {
    // Buffers go before the device that created them.
    for (auto* b : buffers) b->Release();
    ds->Release();
  }

  // A buffer holding the given bytes.
  IDirectSoundBuffer* Make(const WAVEFORMATEX& fmt, const void* bytes, DWORD size,
                           DWORD flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN) {
    // The descriptor points at this local copy rather than at the caller's format.
    WAVEFORMATEX f = fmt;
    DSBUFFERDESC d{20, flags, size, 0, &f};
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    if (!b) return nullptr;
    void* p = nullptr;
    DWORD n = 0;
    // Copies the n bytes Lock actually granted, not the requested size.
    EXPECT_EQ(b->Lock(0, size, &p, &n, nullptr, nullptr, 0), DS_OK);
    std::memcpy(p, bytes, n);
    EXPECT_EQ(b->Unlock(p, n, nullptr, 0), DS_OK);
    // Recorded so TearDown releases it.
    buffers.push_back(b);
    return b;
  }

  static std::vector<int16_t> Ramp(int frames, int channels) {
    std::vector<int16_t> s((size_t)frames * channels);
    // The product is a size_t, so the modulo never sees a negative value and results span -30000
    // to 29999. For example, i = 1 gives 7919 - 30000 = -22081. Neighbouring samples differ a lot,
    // so a shifted or swapped sample shows up.
    for (size_t i = 0; i < s.size(); ++i) s[i] = (int16_t)((i * 7919 % 60000) - 30000);
    return s;
  }

  IDirectSound* ds = nullptr;
  std::vector<IDirectSoundBuffer*> buffers;
};

TEST_F(DirectSoundTest, FullVolumeStereoAtDeviceRateIsSampleExact) {
  const int frames = 1500;
  auto src = Ramp(frames, 2);
  // Size in bytes: two bytes per 16-bit sample.
  auto* b = Make(Pcm(2, AudioDeviceRate(), 16), src.data(), (DWORD)src.size() * 2);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  auto out = testing_hooks::RenderAudio(frames);
  ASSERT_EQ(out.size(), src.size());
  for (size_t i = 0; i < src.size(); ++i) ASSERT_EQ(out[i], src[i]) << i;
  DWORD status = 0;
  b->GetStatus(&status);
  // Played without DSBPLAY_LOOPING, the buffer stops once its last frame is mixed.
  EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u) << "a buffer that reached its end stops";
  DWORD play = 1, write = 1;
  b->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 0u);
  // The stopped buffer adds nothing further, so the mix is silent.
  auto after = testing_hooks::RenderAudio(10);
  for (short s : after) EXPECT_EQ(s, 0);
}

// Volume and pan are hundredths of a decibel, so the gain is 10^(value/2000). For example, -600
// gives about 0.501, and a pan of -2000 leaves the left channel whole and cuts the right to 0.1.
TEST_F(DirectSoundTest, VolumeAndPanScaleByDecibels) {
  const int frames = 400;
  auto src = Ramp(frames, 2);
  struct Case {
    LONG volume, pan;
    double left, right;
  } cases[] = {
      {-600, 0, std::pow(10.0, -600 / 2000.0), std::pow(10.0, -600 / 2000.0)},
      {0, -2000, 1.0, 0.1},
      {0, 2000, 0.1, 1.0},
      {-10000, 0, 0.0, 0.0},
      {-20000, 0, 0.0, 0.0},  // clamped to -10000
      {500, 0, 1.0, 1.0},     // clamped to 0
  };
  for (const Case& c : cases) {
    auto* b = Make(Pcm(2, AudioDeviceRate(), 16), src.data(), (DWORD)src.size() * 2);
    ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(b->SetPan(c.pan), DS_OK);
    LONG v = 1;
    b->GetVolume(&v);
    // GetVolume reports the clamped value, not the one passed in.
    EXPECT_EQ(v, std::max<LONG>(-10000, std::min<LONG>(0, c.volume)));
    b->Play(0, 0, 0);
    auto out = testing_hooks::RenderAudio(frames);
    // Stopped so it cannot add to the next case's output.
    b->Stop();
    for (int i = 0; i < frames; ++i) {
      // A tolerance of 1 absorbs rounding of the scaled sample.
      ASSERT_NEAR(out[2 * i], src[2 * i] * c.left, 1.0) << c.volume << " " << c.pan << " " << i;
      ASSERT_NEAR(out[2 * i + 1], src[2 * i + 1] * c.right, 1.0) << c.volume << " " << c.pan;
    }
  }
}

TEST_F(DirectSoundTest, FrequencyChangeResamplesAndMovesTheCursor) {
  // 8-bit mono played at half the device rate: every source sample lands on an even
  // output frame, odd frames are the midpoints; mono goes to both channels.
  std::vector<BYTE> src(200);
  // Unsigned 8-bit samples centred on 0x80, alternating 40 below and 40 above.
  for (size_t i = 0; i < src.size(); ++i) src[i] = (BYTE)(i % 2 ? 0x80 + 40 : 0x80 - 40);
  auto* b = Make(Pcm(1, AudioDeviceRate(), 8), src.data(), (DWORD)src.size());
  ASSERT_EQ(b->SetFrequency(AudioDeviceRate() / 2), DS_OK);
  DWORD f = 0;
  b->GetFrequency(&f);
  EXPECT_EQ(f, (DWORD)AudioDeviceRate() / 2);
  b->Play(0, 0, 0);
  auto out = testing_hooks::RenderAudio(100);
  for (int i = 0; i < 50; ++i) {
    // 8-bit to 16-bit conversion: (88 - 128) * 256 = -10240.
    const int s = ((int)src[i] - 128) * 256;
    EXPECT_EQ(out[4 * i], s);
    EXPECT_EQ(out[4 * i + 1], s);
    EXPECT_EQ(out[4 * i + 2], 0);  // midpoint of +-40
  }
  DWORD play = 0, write = 0;
  b->GetCurrentPosition(&play, &write);
  // 100 output frames at half rate consume 50 one-byte source frames.
  EXPECT_EQ(play, 50u);
  EXPECT_NE(write, play) << "the write cursor leads while playing";

  // 50 and 100001 lie outside the accepted range; 0 restores the format's own rate.
  EXPECT_EQ(b->SetFrequency(50), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(100001), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(0), DS_OK);
  b->GetFrequency(&f);
  EXPECT_EQ(f, (DWORD)AudioDeviceRate());

  auto* fixed = Make(Pcm(1, AudioDeviceRate(), 8), src.data(), (DWORD)src.size(), DSBCAPS_CTRLVOLUME);
  // Without DSBCAPS_CTRLFREQUENCY the frequency cannot be changed.
  EXPECT_EQ(fixed->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
}

TEST_F(DirectSoundTest, LoopWrapsWithoutGap) {
  const int frames = 100;
  auto src = Ramp(frames, 1);
  auto* b = Make(Pcm(1, AudioDeviceRate(), 16), src.data(), (DWORD)src.size() * 2);
  // The position is a byte offset: frame 60 of 16-bit mono.
  b->SetCurrentPosition(60 * 2);
  b->Play(0, 0, DSBPLAY_LOOPING);
  auto out = testing_hooks::RenderAudio(350);
  // The left channel carries the mono sample; the index wraps from frame 99 back to 0.
  for (int i = 0; i < 350; ++i) ASSERT_EQ(out[2 * i], src[(60 + i) % frames]) << i;
  DWORD status = 0;
  b->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  DWORD play = 0;
  b->GetCurrentPosition(&play, nullptr);
  // (60 + 350) % 100 = frame 10, which is byte 20.
  EXPECT_EQ(play, (DWORD)((60 + 350) % frames) * 2);
}

TEST_F(DirectSoundTest, DuplicatesShareDataButNotState) {
  auto src = Ramp(64, 1);
  auto* a = Make(Pcm(1, AudioDeviceRate(), 16), src.data(), 128);
  IDirectSoundBuffer* b = nullptr;
  ASSERT_EQ(ds->DuplicateSoundBuffer(a, &b), DS_OK);
  buffers.push_back(b);
  EXPECT_EQ(ds->DuplicateSoundBuffer(nullptr, &b), DSERR_INVALIDPARAM);
  // Takes the duplicate back in case the refused call wrote to b.
  b = buffers.back();
  // A write through one is heard through the other.
  void* p = nullptr;
  DWORD n = 0;
  ASSERT_EQ(a->Lock(0, 2, &p, &n, nullptr, nullptr, 0), DS_OK);
  const int16_t v = 1234;
  std::memcpy(p, &v, 2);
  a->Unlock(p, n, nullptr, 0);
  // The duplicate is muted, so the first render must be silent even though it plays.
  b->SetVolume(-10000);
  b->Play(0, 0, 0);
  auto out = testing_hooks::RenderAudio(1);
  EXPECT_EQ(out[0], 0);
  DWORD st = 0;
  a->GetStatus(&st);
  // Playing the duplicate does not set the original's status.
  EXPECT_EQ(st, 0u);
  b->SetVolume(0);
  b->Stop();
  b->SetCurrentPosition(0);
  b->Play(0, 0, 0);
  out = testing_hooks::RenderAudio(1);
  // The sample written through a is heard through the unmuted duplicate.
  EXPECT_EQ(out[0], 1234);
}

TEST_F(DirectSoundTest, RefusesBadRequests) {
  auto src = Ramp(16, 1);
  auto* b = Make(Pcm(1, 22050, 16), src.data(), 32);
  void* p = nullptr;
  DWORD n = 0;
  // A zero-length lock and a lock starting at the buffer size (32) are both refused.
  EXPECT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Lock(32, 2, &p, &n, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetCurrentPosition(32), DSERR_INVALIDPARAM);
  // A lock across the end without a second region gets the first part only.
  ASSERT_EQ(b->Lock(28, 8, &p, &n, nullptr, nullptr, 0), DS_OK);
  // 32 - 28 = 4 bytes remain before the end.
  EXPECT_EQ(n, 4u);
  b->Unlock(p, n, nullptr, 0);

  struct Bad {
    WORD tag, ch;
    DWORD rate;
    WORD bits, align;
    DWORD size;
  } bad[] = {{2, 1, 22050, 4, 256, 1024}, {1, 3, 22050, 16, 6, 1024},  {1, 1, 22050, 24, 3, 1024},
             {1, 1, 50, 16, 2, 1024},     {1, 1, 22050, 16, 4, 1024}, {1, 1, 22050, 16, 2, 2}};
  for (const Bad& c : bad) {
    // Fields in WAVEFORMATEX order: tag, channels, rate, bytes per second, block align, bits,
    // extra size.
    WAVEFORMATEX f{c.tag, c.ch, c.rate, c.rate * c.align, c.align, c.bits, 0};
    DSBUFFERDESC d{20, DSBCAPS_CTRLVOLUME, c.size, 0, &f};
    IDirectSoundBuffer* out = nullptr;
    EXPECT_TRUE(FAILED(ds->CreateSoundBuffer(&d, &out, nullptr))) << c.tag << " " << c.ch;
    // A failed creation leaves the out pointer null.
    EXPECT_EQ(out, nullptr);
  }
}

TEST_F(DirectSoundTest, LostBufferFailsUntilRestored) {
  auto src = Ramp(16, 1);
  auto* b = Make(Pcm(1, 22050, 16), src.data(), 32);
  // The hook marks the buffer lost as the device would.
  testing_hooks::SetSoundBufferLost(b, true);
  DWORD st = 0;
  b->GetStatus(&st);
  EXPECT_EQ(st, DSBSTATUS_BUFFERLOST);
  EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
  void* p = nullptr;
  DWORD n = 0;
  EXPECT_EQ(b->Lock(0, 32, &p, &n, nullptr, nullptr, 0), DSERR_BUFFERLOST);
  // Restore clears the lost state, after which Play succeeds again.
  EXPECT_EQ(b->Restore(), DS_OK);
  EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
}

// A mix source adds into the float buffer of frames * 2 interleaved samples instead of overwriting
// it, so sources sum.
void AddConstant(void* user, float* out, int frames) {
  const float v = *static_cast<float*>(user);
  for (int i = 0; i < frames * 2; ++i) out[i] += v;
}

TEST_F(DirectSoundTest, MixSourceIsScaledByItsLine) {
  float level = 0.5f;
  const int id = AudioAddMixSource(AddConstant, &level, AUDIO_LINE_SYNTH);
  ASSERT_GT(id, 0);
  auto out = testing_hooks::RenderAudio(4);
  // A float of 0.5 becomes 16384, so 1.0 corresponds to 32768.
  EXPECT_EQ(out[0], 16384);
  audio::Core::Get().SetLineVolume(AUDIO_LINE_SYNTH, 0x8000, 0);
  out = testing_hooks::RenderAudio(4);
  // The left side is scaled by 0x8000 / 0xFFFF, about 0.50001, and the right side is muted.
  EXPECT_NEAR(out[0], 16384.0 * 0x8000 / 0xFFFF, 1.0);
  EXPECT_EQ(out[1], 0);
  // The wave line does not touch the synthesizer.
  audio::Core::Get().SetLineVolume(AUDIO_LINE_SYNTH, 0xFFFF, 0xFFFF);
  audio::Core::Get().SetLineVolume(AUDIO_LINE_WAVEOUT, 0, 0);
  out = testing_hooks::RenderAudio(4);
  EXPECT_EQ(out[0], 16384);
  AudioRemoveMixSource(id);
  out = testing_hooks::RenderAudio(4);
  // Once removed, the source no longer contributes.
  EXPECT_EQ(out[0], 0);
}

TEST_F(DirectSoundTest, FeederThreadWritesAreNeverTorn) {
  // The feeder fills the buffer with samples whose two bytes are equal; a half-committed
  // write would show as a sample whose bytes differ.
  std::vector<int16_t> zero(4096, 0);
  auto* b = Make(Pcm(1, AudioDeviceRate(), 16), zero.data(), 8192);
  b->Play(0, 0, DSBPLAY_LOOPING);
  std::atomic<bool> stop{false};
  std::thread feeder([&] {
    // k cycles from 1 to 100. memset puts k into every byte, so each finished sample has equal
    // high and low bytes.
    for (int k = 1; !stop; k = k % 100 + 1) {
      void* p = nullptr;
      DWORD n = 0;
      // A refused lock is simply retried.
      if (b->Lock(0, 8192, &p, &n, nullptr, nullptr, 0) != DS_OK) continue;
      std::memset(p, k, n);
      b->Unlock(p, n, nullptr, 0);
    }
  });
  for (int i = 0; i < 200; ++i) {
    auto out = testing_hooks::RenderAudio(256);
    // Compares the low byte of each mixed sample with its high byte.
    for (short v : out) ASSERT_EQ(v & 0xFF, (v >> 8) & 0xFF) << v;
  }
  stop = true;
  feeder.join();
}

// Uses the real device path with no fixture.
TEST(DirectSoundDeviceTest, DummyDriverStillAdvancesCursors) {
  // Without the manual test mode the SDL callback mixes; with SDL_AUDIODRIVER=dummy (or no
  // sound card) nothing is heard but the play cursor moves in real time.
  testing_hooks::UseManualAudio(false);
  IDirectSound* ds = nullptr;
  ASSERT_EQ(CreateDirectSoundObject(&ds), S_OK);
  ASSERT_EQ(ds->Initialize(nullptr), DS_OK);
  WAVEFORMATEX f = Pcm(1, 44100, 16);
  DSBUFFERDESC d{20, DSBCAPS_CTRLVOLUME, 88200, 0, &f};
  IDirectSoundBuffer* b = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
  b->Play(0, 0, DSBPLAY_LOOPING);
  DWORD play = 0;
  const auto start = std::chrono::steady_clock::now();
  // Polls every 2 ms for up to 3 seconds until the play cursor leaves 0.
  while (play == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    b->GetCurrentPosition(&play, nullptr);
  }
  EXPECT_GT(play, 0u);
  b->Release();
  ds->Release();
  // Manual mode is restored for the tests that follow.
  testing_hooks::UseManualAudio(true);
}

}  // namespace
