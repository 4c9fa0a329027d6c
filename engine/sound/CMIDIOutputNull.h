/*
 * Stands in when the system has no MIDI output: opening, playing, pausing and stopping return 0
 * and do nothing, IsPlay is always false, and the loop flag is only stored and read back.
 * Position, length and volume calls return fixed values.
 */
#pragma once

#include "engine/sound/ISound.h"

// The silent MIDI output for a system without one: accepts every call, plays nothing.
class CMIDIOutputNull : public ISound {
 public:
  CMIDIOutputNull() : m_bLoop(false) {}
  ~CMIDIOutputNull() override {}
  int Open(const char*) override { return 0; }
  int Close() override { return 0; }
  int Play() override { return 0; }
  int Replay() override { return 0; }
  int Stop() override { return 0; }
  int Pause() override { return 0; }
  bool IsPlay() override { return false; }
  bool GetLoopMode() override { return m_bLoop; }
  int SetLoopMode(bool loop) override {
    m_bLoop = loop;
    return 0;
  }
  long GetCurrentPos() override { return -1; }
  int SetCurrentPos(long) override { return -1; }
  long GetLength() override { return -1; }
  int SetVolume(long) override { return -1; }
  long GetVolume() override { return -10000; }

 private:
  bool m_bLoop;
};
