#pragma once

#include "platform/mixerapi.h"

#include <vector>

// The first mixer device's lines: 0 speakers, 1 wave out, 2 synthesizer, 3 CD audio. Volumes
// are set relative to the ones found at opening, keeping their balance; closing puts the
// found volumes back.
class CAudioMixer {
 public:
  enum { LINE_SPEAKERS = 0, LINE_WAVEOUT = 1, LINE_SYNTHESIZER = 2, LINE_CDAUDIO = 3, LINE_COUNT = 4 };

  CAudioMixer();
  virtual ~CAudioMixer();
  // 0 done; 1 closing failed; 2 no mixer device; 3 mixerOpen failed; 4 lines not found.
  int Open();
  int Close();
  // level 0..1 of the saved volume; offset moves the saved balance.
  int SetVolume(int line, double level, int offset);
  // 0, or -1 when the line cannot be used.
  int SetVolumeRaw(int line, DWORD volume, int balance);
  int GetSavedVolume(int line, DWORD& left, DWORD& right);
  int RestoreVolume(int line);
  int CheckLine(int line);
  bool IsOpened() const { return m_bOpened; }

 private:
  bool FindLines();
  int GetMixerLineControl(const MIXERLINE& line);
  int WriteValues(const MIXERLINE& line);
  static void LogError(MMRESULT result, const char* step);

  bool m_bLineFound[LINE_COUNT];
  DWORD m_dwSavedLeft[LINE_COUNT];
  DWORD m_dwSavedRight[LINE_COUNT];
  HMIXER m_hMixer;
  UINT m_uMixerID;
  MIXERCAPS m_Caps;
  MIXERLINE m_Lines[LINE_COUNT];
  MIXERCONTROL m_Control;
  MIXERLINECONTROLS m_LineControls;
  MIXERCONTROLDETAILS m_Details;
  std::vector<DWORD> m_Values;
  bool m_bOpened;
};
