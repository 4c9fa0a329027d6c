// The layer's software mixer: the voices of all DirectSound buffers, the extra sources and
// the mixer-line gains, run by the SDL2 audio callback or by the test hook.
#pragma once

#include "platform/dsound.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace audio {

// Sample bytes of one buffer, shared by its duplicates.
struct SoundData {
  std::vector<BYTE> bytes;
  WAVEFORMATEX format{};
  bool lost = false;  // only a test hook sets it
};

// Playback state of one buffer; read and written under Core::Mutex().
struct Voice {
  std::shared_ptr<SoundData> data;
  bool playing = false;
  bool looping = false;
  uint64_t pos = 0;     // frames, 32.32 fixed point
  DWORD frequency = 0;  // 0: the data's own rate
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
};

class Core {
 public:
  static Core& Get();

  std::mutex& Mutex() { return m_mutex; }

  // Reference-counted output device. Never fails: without a real device SDL's dummy
  // driver runs the mix; in the manual test mode no callback runs at all.
  void OpenDevice();
  void CloseDevice();

  void AddVoice(Voice* v);     // under the lock
  void RemoveVoice(Voice* v);  // under the lock

  int AddSource(AudioMixSourceFn fn, void* user, int line);
  void RemoveSource(int id);

  // Mixer-line channel volumes 0..0xFFFF (lines 0 to 3).
  void SetLineVolume(int line, DWORD left, DWORD right);
  void GetLineVolume(int line, DWORD* left, DWORD* right);

  int Rate() const { return m_rate; }
  int PeriodFrames() const { return m_periodFrames; }

  // Mixes frames of interleaved stereo 16-bit into out (takes the lock).
  void Mix(int16_t* out, int frames);

  void MarkAllLost();
  void SetManual(bool manual);
  bool Manual() const { return m_manual; }

 private:
  Core();
  void MixLocked(int16_t* out, int frames);
  void OpenSdl();
  void CloseSdl();

  struct Source {
    int id;
    AudioMixSourceFn fn;
    void* user;
    int line;
  };

  std::mutex m_mutex;
  std::mutex m_deviceMutex;  // device open/close; never held by the callback
  std::vector<Voice*> m_voices;
  std::vector<Source> m_sources;
  std::vector<float> m_accum;
  std::vector<float> m_scratch;
  DWORD m_line[4][2];
  int m_nextSourceId = 1;
  int m_rate = 44100;
  int m_periodFrames = 1024;
  int m_deviceRefs = 0;
  unsigned m_sdlDevice = 0;
  bool m_manual = false;
};

// Gain of a DirectSound volume in hundredths of a decibel (-10000 is exact silence).
float VolumeToGain(LONG volume);

}  // namespace audio
