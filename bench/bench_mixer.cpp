// The software mixer's cost per audio period, and ADPCM decoding speed.
#include "platform/acm.h"
#include "platform/dsound.h"
#include "platform/testing.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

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
void BM_MixPeriod(benchmark::State& state) {
  testing_hooks::UseManualAudio(true);
  IDirectSound* ds = nullptr;
  CreateDirectSoundObject(&ds);
  ds->Initialize(nullptr);
  const int voices = (int)state.range(0);
  const DWORD rate = (DWORD)state.range(1);
  std::vector<IDirectSoundBuffer*> buffers;
  for (int i = 0; i < voices; ++i) {
    WAVEFORMATEX f = Pcm(2, rate);
    DSBUFFERDESC d{20, DSBCAPS_CTRLVOLUME, rate * 4, 0, &f};
    IDirectSoundBuffer* b = nullptr;
    ds->CreateSoundBuffer(&d, &b, nullptr);
    b->SetVolume(-600);
    b->Play(0, 0, DSBPLAY_LOOPING);
    buffers.push_back(b);
  }
  for (auto _ : state) benchmark::DoNotOptimize(testing_hooks::RenderAudio(1024));
  state.SetItemsProcessed(state.iterations() * 1024 * voices);
  for (auto* b : buffers) b->Release();
  ds->Release();
}
BENCHMARK(BM_MixPeriod)->Args({1, 44100})->Args({16, 44100})->Args({16, 22050});

// memcpy of one period's output, the floor for comparison.
void BM_CopyPeriod(benchmark::State& state) {
  std::vector<short> a(2048), b(2048);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 2);
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_CopyPeriod);

void BM_ImaAdpcmDecode(benchmark::State& state) {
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
  acmFormatSuggest(nullptr, &f, &pcm, sizeof(pcm), ACM_FORMATSUGGESTF_WFORMATTAG);
  HACMSTREAM s = nullptr;
  acmStreamOpen(&s, nullptr, reinterpret_cast<WAVEFORMATEX*>(fmt.data()), &pcm, nullptr, 0, 0, 0);
  std::vector<BYTE> src(2048 * 16, 0x37), dst;
  DWORD out = 0;
  acmStreamSize(s, (DWORD)src.size(), &out, ACM_STREAMSIZEF_SOURCE);
  dst.resize(out);
  for (auto _ : state) {
    ACMSTREAMHEADER h{};
    h.cbStruct = sizeof(h);
    h.pbSrc = src.data();
    h.cbSrcLength = (DWORD)src.size();
    h.pbDst = dst.data();
    h.cbDstLength = (DWORD)dst.size();
    acmStreamPrepareHeader(s, &h, 0);
    acmStreamConvert(s, &h, ACM_STREAMCONVERTF_BLOCKALIGN);
    acmStreamUnprepareHeader(s, &h, 0);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)dst.size());
  acmStreamClose(s, 0);
}
BENCHMARK(BM_ImaAdpcmDecode);

}  // namespace

BENCHMARK_MAIN();
