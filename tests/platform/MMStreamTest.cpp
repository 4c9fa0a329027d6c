/*
 * Tests the multimedia stream layer by opening a wave file through the chain of calls the engine's
 * reader uses, then checking the reported format, duration, decoded data, seek, end of stream and
 * stop, the errors for missing or unknown files, and failures injected into single calls. The
 * Opened helper keeps every interface it gets from that chain in its fields; Read points the audio
 * data at a fresh buffer and updates the sample into it, and the destructor releases whatever was
 * obtained.
 */
#include "platform/mmstream.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A stream opened the way the engine's reader opens one.
struct Opened {
  IAMMultiMediaStream* am = nullptr;
  IMultiMediaStream* mm = nullptr;
  IMediaStream* primary = nullptr;
  IAudioMediaStream* audio = nullptr;
  IAudioData* data = nullptr;
  IAudioStreamSample* sample = nullptr;
  WAVEFORMATEX format{};

  // Returns the first failing HRESULT, leaving whatever was already obtained in the fields for the
  // destructor. The format comes from the stream before the audio data is given it, and the sample
  // is created from that data.
  HRESULT Open(const std::string& name) {
    HRESULT hr = CreateAMMultiMediaStream(&am);
    if (FAILED(hr)) return hr;
    if (FAILED(hr = am->Initialize(STREAMTYPE_READ, AMMSF_NOGRAPHTHREAD, nullptr))) return hr;
    if (FAILED(hr = am->AddMediaStream(nullptr, &MSPID_PrimaryAudio, 0, nullptr))) return hr;
    if (FAILED(hr = am->QueryInterface(IID_IMultiMediaStream, (void**)&mm))) return hr;
    if (FAILED(hr = am->OpenFile(name.c_str(), AMMSF_NOCLOCK | AMMSF_RUN))) return hr;
    if (FAILED(hr = mm->GetMediaStream(MSPID_PrimaryAudio, &primary))) return hr;
    if (FAILED(hr = primary->QueryInterface(IID_IAudioMediaStream, (void**)&audio))) return hr;
    if (FAILED(hr = audio->GetFormat(&format))) return hr;
    if (FAILED(hr = CreateAMAudioData(&data))) return hr;
    if (FAILED(hr = data->SetFormat(&format))) return hr;
    return audio->CreateSample(data, 0, &sample);
  }
  // Reads up to n bytes; the update's result in *hr.
  std::vector<int16_t> Read(DWORD n, HRESULT* hr) {
    std::vector<int16_t> buf(n / 2);
    data->SetBuffer(n, (BYTE*)buf.data(), 0);
    *hr = sample->Update(0, nullptr, nullptr, 0);
    // The byte count actually delivered comes back through GetInfo, and the buffer is cut to that
    // many 16-bit samples.
    DWORD actual = 0;
    data->GetInfo(nullptr, nullptr, &actual);
    buf.resize(actual / 2);
    return buf;
  }
  // Releases the sample first and the stream object last, skipping any pointer still null because
  // Open stopped early.
  ~Opened() {
    for (IMMUnknown* p : std::initializer_list<IMMUnknown*>{sample, data, audio, primary, mm, am})
      if (p) p->Release();
  }
};

TEST(MMStreamTest, DecodesWaveExactlyWithLengthSeekAndEnd) {
  TempDir dir;
  std::vector<int16_t> ramp = Ramp(2 * 8000);  // 1 s of stereo at 8000 Hz
  dir.write("a.wav", Wave16(ramp, 2, 8000));
  Opened s;
  ASSERT_EQ(S_OK, s.Open(dir.file("a.wav")));
  EXPECT_EQ(WAVE_FORMAT_PCM, s.format.wFormatTag);
  EXPECT_EQ(2, s.format.nChannels);
  EXPECT_EQ(8000u, s.format.nSamplesPerSec);
  EXPECT_EQ(16, s.format.wBitsPerSample);
  EXPECT_EQ(4, s.format.nBlockAlign);
  EXPECT_EQ(32000u, s.format.nAvgBytesPerSec);
  STREAM_TIME duration = 0;
  ASSERT_EQ(S_OK, s.mm->GetDuration(&duration));
  // Times are in 100 ns units, so 1 s is 10000000.
  EXPECT_EQ(10000000, duration);

  // Read in odd-sized pieces: whole frames only, the data exactly, then the end.
  std::vector<int16_t> all;
  HRESULT hr;
  for (;;) {
    // 2009 bytes is not a multiple of the 4-byte frame, so each piece must still come back as
    // whole stereo frames.
    std::vector<int16_t> part = s.Read(1003 * 2 + 3, &hr);
    if (hr == MS_S_ENDOFSTREAM) break;
    ASSERT_EQ(S_OK, hr);
    EXPECT_EQ(0u, part.size() % 2);
    all.insert(all.end(), part.begin(), part.end());
  }
  EXPECT_EQ(ramp, all);
  STREAM_TIME start, end, current;
  ASSERT_EQ(S_OK, s.sample->GetSampleTimes(&start, &end, &current));
  EXPECT_EQ(10000000, end);

  // Seek to 0.25 s and read the frame there.
  ASSERT_EQ(S_OK, s.mm->Seek(2500000));
  std::vector<int16_t> at = s.Read(4, &hr);
  ASSERT_EQ(S_OK, hr);
  ASSERT_EQ(2u, at.size());
  EXPECT_EQ(ramp[2 * 2000], at[0]);
  ASSERT_EQ(S_OK, s.sample->GetSampleTimes(&start, &end, &current));
  EXPECT_EQ(2500000, start);
  EXPECT_EQ(2501250, end);

  // A stopped stream delivers nothing more.
  ASSERT_EQ(S_OK, s.mm->SetState(STREAMSTATE_STOP));
  s.Read(400, &hr);
  EXPECT_EQ(MS_E_NOTRUNNING, hr);
}

TEST(MMStreamTest, RefusesMissingAndUnknownFiles) {
  TempDir dir;
  dir.write("junk.wav", "this is not audio at all, just some text bytes");
  Opened a, b;
  EXPECT_EQ(VFW_E_NOT_FOUND, a.Open(dir.file("missing.wav")));
  EXPECT_EQ(VFW_E_UNSUPPORTED_STREAM, b.Open(dir.file("junk.wav")));
}

TEST(MMStreamTest, InjectedFailuresHitTheNamedCall) {
  TempDir dir;
  dir.write("a.wav", Wave16(Ramp(200), 1, 8000));
  for (int c = testing_hooks::kMMCreateStream; c <= testing_hooks::kMMGetFilterGraph; ++c) {
    Opened s;
    testing_hooks::FailNextMMStreamCall((testing_hooks::MMStreamCall)c);
    HRESULT hr = s.Open(dir.file("a.wav"));
    if (c == testing_hooks::kMMGetFilterGraph) {
      // The engine asks for the graph last; the helper above does not.
      ASSERT_EQ(S_OK, hr);
      IGraphBuilder* g = nullptr;
      // The first call takes the injected failure and the next succeeds, so an injection hits one
      // call only.
      EXPECT_TRUE(FAILED(s.am->GetFilterGraph(&g)));
      EXPECT_EQ(S_OK, s.am->GetFilterGraph(&g));
      g->Release();
    } else {
      EXPECT_TRUE(FAILED(hr)) << "call " << c;
    }
  }
  testing_hooks::FailNextMMStreamCall(testing_hooks::kMMCallCount);
}

}  // namespace
