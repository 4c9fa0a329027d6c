/*
 * Each MIDI sound runs the once-per-process probe on construction, then gets an output for the
 * current mode and joins the set of live MIDI sounds, which it leaves on destruction.
 */
#include "engine/sound/CMIDISound.h"

#include "engine/sound/CMIDIOutputMCI.h"
#include "engine/sound/CMIDIOutputNull.h"
#include "platform/mci.h"

int g_nMIDIOutputMode = 2;
bool g_bMIDIProbePending = true;
std::set<CMIDISound*> s_MIDISoundSet;

void ProbeMIDIDevice() {
  if (!g_bMIDIProbePending) return;
  // Cleared before probing, so later sounds never retry after a failed open.
  g_bMIDIProbePending = false;
  HMIDIOUT h = nullptr;
  if (midiOutOpen(&h, MIDI_MAPPER, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR)
    midiOutClose(h);
  else
    g_nMIDIOutputMode = 0;
}

void CreateMIDIOutput(CMIDISound* sound) {
  ISound* output = nullptr;
  // Any mode other than 2 gets the silent output.
  if (g_nMIDIOutputMode == 2)
    output = new CMIDIOutputMCI;
  else
    output = new CMIDIOutputNull;
  sound->m_Output.Reset(output, true);
}

CMIDISound::CMIDISound() {
  ProbeMIDIDevice();
  CreateMIDIOutput(this);
  s_MIDISoundSet.insert(this);
}

CMIDISound::~CMIDISound() { s_MIDISoundSet.erase(this); }
