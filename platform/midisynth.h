// Standard MIDI file sequencing onto one process-wide FluidSynth synthesizer.
// The synth has no audio driver of its own: whoever mixes the synthesizer line pulls
// samples with MidiSynthRender, and the songs advance by exactly the frames rendered.
#pragma once

#include "platform/win32types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Milliseconds of a time in microseconds, held at the largest DWORD: a damaged file's tempo
// map can reach beyond it.
inline DWORD UsecToMs(double usec) {
  const double ms = usec / 1000.0;
  return ms <= 0 ? 0 : ms >= 4294967295.0 ? 0xFFFFFFFFu : (DWORD)ms;
}

// A parsed standard MIDI file (formats 0, 1 and 2): every event of every track merged in
// time order, with the tempo map that turns ticks into microseconds.
class MidiSong {
 public:
  struct Event {
    uint32_t tick;
    double usec;      // time from the start of the song
    BYTE status;      // 0x80..0xEF channel message, 0xF0/0xF7 sysex, 0xFF meta
    BYTE data1;
    BYTE data2;
    BYTE metaType;    // for 0xFF events
    uint32_t blobOffset;  // sysex or meta payload in the blob
    uint32_t blobSize;
  };

  // False with a reason in *error when the bytes are not a usable MIDI file.
  bool Parse(const BYTE* data, size_t size, std::string* error);

  const std::vector<Event>& Events() const { return m_events; }
  const BYTE* Blob(const Event& e) const { return m_blob.data() + e.blobOffset; }
  // Length of the song: the time of its last event (end-of-track included).
  double LengthUsec() const { return m_lengthUsec; }
  DWORD LengthMs() const { return UsecToMs(m_lengthUsec); }
  double TickToUsec(uint32_t tick) const;

 private:
  struct Tempo {
    uint32_t tick;
    double usec;          // time at that tick
    uint32_t usPerQuarter;
  };
  std::vector<Event> m_events;
  std::vector<BYTE> m_blob;
  std::vector<Tempo> m_tempo;
  uint16_t m_division = 96;
  double m_smpteTicksPerSecond = 0;  // non-zero for SMPTE time division
  double m_lengthUsec = 0;
};

// One playing position over a song. All calls are serialised by the synthesizer's lock.
class MidiSequence {
 public:
  // Called from the rendering thread, outside the synth lock, when a play reaches the end.
  using EndCallback = std::function<void()>;

  explicit MidiSequence(std::shared_ptr<const MidiSong> song);
  ~MidiSequence();

  // Starts from the given position; the end callback fires once when the song ends.
  void Play(DWORD fromMs, EndCallback onEnd);
  void Stop();
  // Moves the position; while playing the song goes on from there.
  void Seek(DWORD ms);
  bool IsPlaying() const;
  DWORD PositionMs() const;
  DWORD LengthMs() const { return m_song->LengthMs(); }

 private:
  friend class MidiSynthEngine;
  std::shared_ptr<const MidiSong> m_song;
  double m_posUsec = 0;
  size_t m_next = 0;
  bool m_playing = false;
  bool m_chase = false;  // controller state must be replayed up to the position
  EndCallback m_onEnd;
};

// True when FluidSynth starts and the General MIDI sound font loads (tried once per process).
bool MidiSynthAvailable();

// Renders frames of interleaved stereo float samples at the given rate, advancing every
// playing sequence. Without a synth the output is silence.
void MidiSynthRender(float* stereo, int frames, int sampleRate);

// Peak absolute sample value rendered so far (tests use it to see that notes sounded).
float MidiSynthPeak();

namespace testing_hooks {
// Replaces the sound font path (an empty string restores the default). Takes effect for
// the next MidiSynthAvailable of a process that has not yet tried to load it.
void SetSoundFontPath(const std::string& path);
}  // namespace testing_hooks
