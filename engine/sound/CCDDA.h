#pragma once

#include "engine/foundation/CWindowHook.h"
#include "platform/mci.h"

#include <string>

// Plays audio CD tracks through the MCI CD audio device, with looping on the end
// notification. Positions and lengths are MCI MSF values (minutes, seconds, frames from
// the low byte up). Main thread only.
class CCDDA : public CWindowHook {
 public:
  CCDDA();
  virtual ~CCDDA();

  LRESULT HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  virtual int ConvertToTrackTime(DWORD pos, int* track, int* hours, int* minutes, int* seconds, int* ms);
  virtual int ConvertFromTrackTime(DWORD* pos, int track, int hours, int minutes, int seconds, int ms);

  // The drive's letter as the first character; empty for the default CD drive. 0 to 5.
  int Open(std::string drive);
  int Close();
  int PlayTrack(int track) { return Play(track, track); }
  int Play(int firstTrack, int lastTrack);
  // to = -1 plays to the end of the disc.
  int PlayDW(DWORD from, DWORD to, bool keepRangeStart);
  int Stop();
  int Replay() { return m_bOpen ? 0 : 1; }
  void SetLoopMode(bool loop) { m_bLoop = loop; }
  bool IsPlay() const { return m_bPlaying; }
  static int MSFToSec(DWORD msf);
  void OnPlayEnd();

  int GetTrackCount() const { return m_nTrackCount; }
  MCIDEVICEID GetDeviceID() const { return m_uDeviceID; }

  // Tracks 1 to 99; entry 0 of the length table is the whole disc.
  static const int kMaxTracks = 99;

 private:
  static const MCIDEVICEID kNoDevice = (MCIDEVICEID)-1;
  // MCI_OPEN of the stored drive; 0 or the MCI error.
  MCIERROR OpenDevice();
  bool StatusItem(DWORD item, DWORD track, DWORD* value);

  int m_nTrackCount;
  DWORD m_adwLength[kMaxTracks + 1];
  DWORD m_adwStart[kMaxTracks + 1];
  HWND m_hNotifyWnd;
  MCIDEVICEID m_uDeviceID;
  bool m_bOpen;
  bool m_bLoop;
  DWORD m_dwRangeStart;
  DWORD m_dwRangeEnd;
  bool m_bPlaying;
  std::string m_strDrive;
};
