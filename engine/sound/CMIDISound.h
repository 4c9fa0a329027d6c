#pragma once

#include "engine/foundation/COwnedPtr.h"
#include "engine/sound/ISound.h"

#include <set>

// The sound of a MIDI entry: a front that forwards every call to the output chosen once
// per process (the MCI sequencer, or silence when the system has no MIDI output).
class CMIDISound : public ISound {
 public:
  CMIDISound();
  ~CMIDISound() override;

  int Open(const char* fileName) override { return m_Output->Open(fileName); }
  int Close() override { return m_Output->Close(); }
  int Play() override { return m_Output->Play(); }
  int Replay() override { return m_Output->Replay(); }
  int Stop() override { return m_Output->Stop(); }
  int Pause() override { return m_Output->Pause(); }
  bool IsPlay() override { return m_Output->IsPlay(); }
  bool GetLoopMode() override { return m_Output->GetLoopMode(); }
  int SetLoopMode(bool loop) override { return m_Output->SetLoopMode(loop); }
  long GetCurrentPos() override { return m_Output->GetCurrentPos(); }
  int SetCurrentPos(long ms) override { return m_Output->SetCurrentPos(ms); }
  long GetLength() override { return m_Output->GetLength(); }
  int SetVolume(long volume) override { return m_Output->SetVolume(volume); }
  long GetVolume() override { return m_Output->GetVolume(); }

  // The output object (for tests and diagnostics).
  ISound* GetOutput() const { return m_Output.get(); }

 private:
  friend void CreateMIDIOutput(CMIDISound* sound);
  COwnedPtr<ISound> m_Output;
};

// Which output new MIDI sounds get: 2 the MCI sequencer (initially), 0 silence.
extern int g_nMIDIOutputMode;
// The one-time probe of the MIDI output has not run yet.
extern bool g_bMIDIProbePending;
// Every live MIDI sound.
extern std::set<CMIDISound*> s_MIDISoundSet;

// Opens and closes the MIDI mapper once per process; a failure selects the silent output.
void ProbeMIDIDevice();
// Gives the sound a new output of the current mode.
void CreateMIDIOutput(CMIDISound* sound);
