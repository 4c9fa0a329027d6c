// The software mixer's cost per audio period, against a plain float mix loop of the same
// voices (looped 16-bit stereo, linear interpolation between frames, a gain per side, clamped
// to 16 bits); and ADPCM decoding speed.
#include "platform/acm.h"
#include "platform/dsound.h"
#include "platform/testing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// For 16-bit PCM the block is 2 bytes per channel, and the byte rate follows from it: 2 channels
// at 44100 Hz give a 4-byte block and 176400 bytes per second.
WAVEFORMATEX Pcm(WORD channels, DWORD rate) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = 16;
  f.nBlockAlign = (WORD)(channels * 2);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  return f;
}

// voices playing looped 16-bit stereo buffers at the given rate, 1024 frames per period.
std::string MixName(const benchmark::State& state) {
  return "mixer, " + std::to_string(state.range(0)) + " voices at " + std::to_string(state.range(1)) + " Hz";
}

void BM_MixPeriod(benchmark::State& state) {
  state.SetLabel("ours:" + MixName(state));
  testing_hooks::UseManualAudio(true);
  IDirectSound* ds = nullptr;
  CreateDirectSoundObject(&ds);
  ds->Initialize(nullptr);
  const int voices = (int)state.range(0);
  const DWORD rate = (DWORD)state.range(1);
  std::vector<IDirectSoundBuffer*> buffers;
  for (int i = 0; i < voices; ++i) {
    WAVEFORMATEX f = Pcm(2, rate);
    // rate × 4 bytes is one second of 16-bit stereo, the same length as each voice in
    // BM_PlainMixPeriod.
    DSBUFFERDESC d{20, DSBCAPS_CTRLVOLUME, rate * 4, 0, &f};
    IDirectSoundBuffer* b = nullptr;
    ds->CreateSoundBuffer(&d, &b, nullptr);
    // DirectSound volume is in hundredths of a decibel: -600 is -6 dB, close to the 0.5 gain the
    // plain loop applies.
    b->SetVolume(-600);
    // Looping keeps every voice playing for however many periods the timer asks for.
    b->Play(0, 0, DSBPLAY_LOOPING);
    buffers.push_back(b);
  }
  for (auto _ : state) benchmark::DoNotOptimize(testing_hooks::RenderAudio(1024));
  // Items are voice-frames (1024 × voices per period). BM_PlainMixPeriod counts them the same way,
  // so the two rates compare directly.
  state.SetItemsProcessed(state.iterations() * 1024 * voices);
  // The buffers are released before the device that created them.
  for (auto* b : buffers) b->Release();
  ds->Release();
}
BENCHMARK(BM_MixPeriod)->Args({1, 44100})->Args({16, 44100})->Args({16, 22050});

// The same voices mixed by a plain loop into 44100 Hz stereo: the work the mixer cannot avoid.
void BM_PlainMixPeriod(benchmark::State& state) {
  state.SetLabel("peer:" + MixName(state));
  const int voices = (int)state.range(0);
  const uint32_t rate = (uint32_t)state.range(1);
  const size_t frames = rate;  // one second per looped buffer
  std::vector<std::vector<int16_t>> data(voices, std::vector<int16_t>(frames * 2));
  for (int v = 0; v < voices; ++v)
    for (size_t i = 0; i < data[v].size(); ++i) data[v][i] = int16_t((i * 7919 + v * 104729) & 0x3FFF);
  std::vector<uint64_t> pos(voices, 0);
  // The step is in 32.32 fixed-point frames per output frame. At 44100 Hz it is 1 << 32, one whole
  // frame per step; at 22050 Hz it is 1 << 31, half a frame, so the interpolation does real work.
  const uint64_t step = (uint64_t(rate) << 32) / 44100;
  const uint64_t end = uint64_t(frames) << 32;
  const float gain = 0.5f;
  std::vector<float> acc(2048);
  std::vector<int16_t> out(2048);
  for (auto _ : state) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (int v = 0; v < voices; ++v) {
      const int16_t* d = data[v].data();
      // Positions carry over between iterations, as they would for a voice that keeps playing.
      uint64_t p = pos[v];
      for (int i = 0; i < 1024; ++i) {
        // At the last frame, f1 wraps to frame 0 so the loop point interpolates into the start of
        // the buffer.
        const size_t f0 = size_t(p >> 32), f1 = f0 + 1 < frames ? f0 + 1 : 0;
        const float frac = float(uint32_t(p)) * (1.0f / 4294967296.0f);
        const float l0 = d[2 * f0], l1 = d[2 * f1], r0 = d[2 * f0 + 1], r1 = d[2 * f1 + 1];
        acc[2 * i] += (l0 + (l1 - l0) * frac) * gain;
        acc[2 * i + 1] += (r0 + (r1 - r0) * frac) * gain;
        p += step;
        // Subtracting end keeps the fractional part, which resetting to zero would lose.
        if (p >= end) p -= end;
      }
      pos[v] = p;
    }
    for (int i = 0; i < 2048; ++i) out[i] = int16_t(std::clamp(acc[i], -32768.0f, 32767.0f));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * voices);
}
BENCHMARK(BM_PlainMixPeriod)->Args({1, 44100})->Args({16, 44100})->Args({16, 22050});

void BM_ImaAdpcmDecode(benchmark::State& state) {
  // Sized for the WAVEFORMATEX copied below plus the cbSize = 2 extra bytes; any byte not copied
  // stays zero.
  std::vector<BYTE> fmt(20, 0);
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_IMA_ADPCM;
  f.nChannels = 2;
  f.nSamplesPerSec = 44100;
  f.nBlockAlign = 2048;
  f.wBitsPerSample = 4;
  f.cbSize = 2;
  f.nAvgBytesPerSec = 44100;
  std::memcpy(fmt.data(), &f, sizeof(f));
  WAVEFORMATEX pcm{};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  // Asks the codec for a PCM format to decode into, keeping the wFormatTag set above.
  acmFormatSuggest(nullptr, &f, &pcm, sizeof(pcm), ACM_FORMATSUGGESTF_WFORMATTAG);
  HACMSTREAM s = nullptr;
  acmStreamOpen(&s, nullptr, reinterpret_cast<WAVEFORMATEX*>(fmt.data()), &pcm, nullptr, 0, 0, 0);
  // The source is 16 blocks of nBlockAlign 2048 bytes, so ACM_STREAMCONVERTF_BLOCKALIGN converts
  // all of it.
  std::vector<BYTE> src(2048 * 16, 0x37), dst;
  DWORD out = 0;
  // Sizes the destination for the whole source once, so the timed loop never reallocates.
  acmStreamSize(s, (DWORD)src.size(), &out, ACM_STREAMSIZEF_SOURCE);
  dst.resize(out);
  for (auto _ : state) {
    ACMSTREAMHEADER h{};
    h.cbStruct = sizeof(h);
    h.pbSrc = src.data();
    h.cbSrcLength = (DWORD)src.size();
    h.pbDst = dst.data();
    h.cbDstLength = (DWORD)dst.size();
    // Prepare and unprepare run inside the timed loop, so their cost counts as part of the decode.
    acmStreamPrepareHeader(s, &h, 0);
    acmStreamConvert(s, &h, ACM_STREAMCONVERTF_BLOCKALIGN);
    acmStreamUnprepareHeader(s, &h, 0);
    benchmark::DoNotOptimize(dst.data());
  }
  // Counts decoded PCM bytes, not compressed input.
  state.SetBytesProcessed(state.iterations() * (int64_t)dst.size());
  acmStreamClose(s, 0);
}
BENCHMARK(BM_ImaAdpcmDecode);

}  // namespace

BENCHMARK_MAIN();
