#pragma once

// Any playable sound: a whole sound in a buffer, a streamed sound or MIDI.
// Volumes are in hundredths of a decibel, 0 (full) down to -10000 (silent); times in ms.
class ISound {
 public:
  virtual ~ISound() {}
  virtual int Open(const char* fileName) = 0;
  virtual int Close() = 0;
  virtual int Play() = 0;      // from the start; clears the pause count
  virtual int Replay() = 0;    // undoes one Pause
  virtual int Stop() = 0;      // stops and rewinds
  virtual int Pause() = 0;     // nesting; keeps the position
  virtual bool IsPlay() = 0;
  virtual bool GetLoopMode() = 0;
  virtual int SetLoopMode(bool loop) = 0;  // takes effect at the next Play or Replay
  virtual long GetCurrentPos() = 0;        // -1 when it cannot be told
  virtual int SetCurrentPos(long ms) = 0;
  virtual long GetLength() = 0;
  virtual int SetVolume(long volume) = 0;
  virtual long GetVolume() = 0;

  // 0, or -1 for a negative time (the outputs are then left alone). Hours are not reduced.
  virtual int ConvertToHMS(long ms, long& hours, long& minutes, long& seconds, long& milliseconds);
  // 0, or -1 when a part is negative or the total does not fit in 32 bits.
  virtual int ConvertFromHMS(long& ms, long hours, long minutes, long seconds, long milliseconds);
};
