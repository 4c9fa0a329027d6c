/*
 * Implements the software mixer. A single Core, created on first use and never freed, holds the
 * voice list, the callback sources and four mixer-line volume pairs, all guarded by m_mutex.
 * OpenDevice and CloseDevice reference-count one SDL device. Its callback calls Mix, or writes
 * silence in manual mode, where tests call Mix themselves. MixLocked sums voices and sources in
 * float, then rounds and clamps to 16-bit. The Audio* functions at the end forward to the same
 * Core.
 */
#include "platform/audio_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

// Converts hundredths of a decibel to linear gain as 10^(volume/2000), so -2000 gives 0.1 and -600
// about 0.5. DSBVOLUME_MIN and below give exact silence, and zero or above gives unity.
float VolumeToGain(LONG volume) {
  if (volume <= DSBVOLUME_MIN) return 0.0f;
  if (volume >= 0) return 1.0f;
  return (float)std::pow(10.0, volume / 2000.0);
}

Core& Core::Get() {
  static Core* core = new Core();  // never destroyed: the audio thread may outlive statics
  return *core;
}

Core::Core() {
  // All four lines start at full volume on both channels, which MixLocked turns into a gain of
  // 1.0.
  for (auto& l : m_line) l[0] = l[1] = 0xFFFF;
}

void Core::SetManual(bool manual) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_manual = manual;
}

static void SdlCallback(void* user, Uint8* stream, int len) {
  Core* core = static_cast<Core*>(user);
  // A frame is 4 bytes: two channels of 16-bit, as requested in OpenSdl. The device is opened with
  // no allowed changes, so SDL delivers exactly that format.
  int frames = len / 4;
  if (core->Manual()) {
    std::memset(stream, 0, len);
    return;
  }
  core->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

void Core::OpenSdl() {
  SDL_AudioSpec want{};
  want.freq = m_rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = (Uint16)m_periodFrames;
  want.callback = SdlCallback;
  want.userdata = this;
  for (int attempt = 0; attempt < 2 && !m_sdlDevice; ++attempt) {
    if (attempt == 1) {
      // No usable device: run on the dummy driver so that cursors still advance.
      SDL_SetHint("SDL_AUDIODRIVER", "dummy");
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) continue;
    SDL_AudioSpec have{};
    m_sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // Quitting the subsystem after a failed open lets the second attempt initialise it again with
    // the dummy hint in effect.
    if (!m_sdlDevice) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // SDL devices open paused, so nothing mixes until this call.
  if (m_sdlDevice) SDL_PauseAudioDevice(m_sdlDevice, 0);
}

void Core::CloseSdl() {
  if (!m_sdlDevice) return;
  SDL_CloseAudioDevice(m_sdlDevice);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m_sdlDevice = 0;
}

void Core::OpenDevice() {
  std::lock_guard<std::mutex> lock(m_deviceMutex);
  // Only the first reference opens SDL, and only outside manual mode; later references just count.
  if (m_deviceRefs++ == 0 && !m_manual) OpenSdl();
}

void Core::CloseDevice() {
  std::lock_guard<std::mutex> lock(m_deviceMutex);
  // A close at a count of zero is ignored, so the count never goes negative.
  if (m_deviceRefs > 0 && --m_deviceRefs == 0) CloseSdl();
}

void Core::MarkAllLost() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The flag is set on the shared SoundData, so duplicate buffers sharing it see the loss too.
  for (Voice* v : m_voices)
    if (v->data) v->data->lost = true;
}

// Takes no lock itself; the caller must already hold Mutex().
void Core::AddVoice(Voice* v) { m_voices.push_back(v); }

void Core::RemoveVoice(Voice* v) {
  m_voices.erase(std::remove(m_voices.begin(), m_voices.end(), v), m_voices.end());
}

int Core::AddSource(AudioMixSourceFn fn, void* user, int line) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!fn) return 0;
  // Out-of-range lines fall back to AUDIO_LINE_SYNTH. Because ids start at 1, the 0 returned for a
  // null fn is never a real id.
  if (line < 0 || line > 3) line = AUDIO_LINE_SYNTH;
  int id = m_nextSourceId++;
  m_sources.push_back({id, fn, user, line});
  return id;
}

void Core::RemoveSource(int id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sources.erase(std::remove_if(m_sources.begin(), m_sources.end(),
                                 [id](const Source& s) { return s.id == id; }),
                  m_sources.end());
}

void Core::SetLineVolume(int line, DWORD left, DWORD right) {
  if (line < 0 || line > 3) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  // Clamping to 0xFFFF keeps the gain that MixLocked derives at no more than 1.0.
  m_line[line][0] = std::min<DWORD>(left, 0xFFFF);
  m_line[line][1] = std::min<DWORD>(right, 0xFFFF);
}

void Core::GetLineVolume(int line, DWORD* left, DWORD* right) {
  if (line < 0 || line > 3) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (left) *left = m_line[line][0];
  if (right) *right = m_line[line][1];
}

void Core::Mix(int16_t* out, int frames) {
  std::lock_guard<std::mutex> lock(m_mutex);
  MixLocked(out, frames);
}

namespace {

// Sample of one channel in 16-bit scale.
inline float SampleAt(const BYTE* frame, int bits, int channel) {
  // 8-bit data is unsigned around 128, so 255 becomes 127*256 = 32512 and 0 becomes -32768. The
  // memcpy reads 16-bit samples at any alignment.
  if (bits == 8) return (float)((int)frame[channel] - 128) * 256.0f;
  int16_t s;
  std::memcpy(&s, frame + channel * 2, 2);
  return (float)s;
}

}  // namespace

void Core::MixLocked(int16_t* out, int frames) {
  if (frames <= 0) return;
  // Sums are kept in float, so they may exceed the 16-bit range until the final clamp.
  m_accum.assign((size_t)frames * 2, 0.0f);
  float* acc = m_accum.data();
  const float lineGain[4][2] = {
      {m_line[0][0] / 65535.0f, m_line[0][1] / 65535.0f},
      {m_line[1][0] / 65535.0f, m_line[1][1] / 65535.0f},
      {m_line[2][0] / 65535.0f, m_line[2][1] / 65535.0f},
      {m_line[3][0] / 65535.0f, m_line[3][1] / 65535.0f}};

  for (Voice* v : m_voices) {
    if (!v->playing || !v->data) continue;
    const SoundData& d = *v->data;
    const int align = d.format.nBlockAlign;
    const int channels = d.format.nChannels;
    const int bits = d.format.wBitsPerSample;
    // A zero block align or empty data gives no frames, and the voice stops.
    const uint64_t count = align ? d.bytes.size() / align : 0;
    if (count == 0) {
      v->playing = false;
      v->pos = 0;
      continue;
    }
    const DWORD rate = v->frequency ? v->frequency : d.format.nSamplesPerSec;
    // The step is a 32.32 fixed-point number of source frames per output frame. For example, 22050
    // Hz data at 44100 Hz output gives 0x80000000, which is half a frame.
    const uint64_t step = ((uint64_t)rate << 32) / (uint64_t)m_rate;
    const uint64_t end = count << 32;
    const float gl = v->gainLeft * lineGain[1][0] * lineGain[0][0];
    const float gr = v->gainRight * lineGain[1][1] * lineGain[0][1];
    const BYTE* base = d.bytes.data();
    for (int i = 0; i < frames; ++i) {
      if (v->pos >= end) {
        if (!v->looping) {
          v->playing = false;
          v->pos = 0;
          break;
        }
        v->pos %= end;
      }
      const uint64_t idx = v->pos >> 32;
      uint64_t next = idx + 1;
      // This is the neighbour frame for linear interpolation. It wraps to frame 0 when looping;
      // otherwise it repeats the last frame.
      if (next >= count) next = v->looping ? 0 : idx;
      // The low 32 bits of pos are the fraction between the two frames.
      const float frac = (float)(uint32_t)v->pos * (1.0f / 4294967296.0f);
      const BYTE* f0 = base + idx * align;
      const BYTE* f1 = base + next * align;
      float l0 = SampleAt(f0, bits, 0), l1 = SampleAt(f1, bits, 0);
      float r0 = channels > 1 ? SampleAt(f0, bits, 1) : l0;
      float r1 = channels > 1 ? SampleAt(f1, bits, 1) : l1;
      acc[2 * i] += (l0 + (l1 - l0) * frac) * gl;
      acc[2 * i + 1] += (r0 + (r1 - r0) * frac) * gr;
      v->pos += step;
    }
    // A voice that reaches the end exactly at the end of this period stops or wraps now rather
    // than on the next call.
    if (v->playing && v->pos >= end) {
      if (v->looping) {
        v->pos %= end;
      } else {
        v->playing = false;
        v->pos = 0;
      }
    }
  }

  for (const Source& s : m_sources) {
    m_scratch.assign((size_t)frames * 2, 0.0f);
    s.fn(s.user, m_scratch.data(), frames);
    // Source samples are treated as ±1.0 full scale and lifted to 16-bit scale here.
    const float gl = lineGain[s.line][0] * lineGain[0][0] * 32768.0f;
    const float gr = lineGain[s.line][1] * lineGain[0][1] * 32768.0f;
    for (int i = 0; i < frames; ++i) {
      acc[2 * i] += m_scratch[2 * i] * gl;
      acc[2 * i + 1] += m_scratch[2 * i + 1] * gr;
    }
  }

  for (int i = 0; i < frames * 2; ++i) {
    // Each sample is rounded to the nearest integer and saturated, so 40000.4 becomes 32767.
    float s = std::nearbyint(acc[i]);
    out[i] = (int16_t)std::clamp(s, -32768.0f, 32767.0f);
  }
}

}  // namespace audio

int AudioAddMixSource(AudioMixSourceFn fn, void* user, int line) {
  return audio::Core::Get().AddSource(fn, user, line);
}

void AudioRemoveMixSource(int id) { audio::Core::Get().RemoveSource(id); }

int AudioDeviceRate() { return audio::Core::Get().Rate(); }
