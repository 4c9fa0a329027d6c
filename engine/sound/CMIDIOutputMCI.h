#pragma once

#include "engine/foundation/CFileObject.h"
#include "engine/foundation/CWindowHook.h"
#include "engine/sound/ISound.h"
#include "platform/mci.h"

// Plays a MIDI file through the MCI sequencer. The file is read through the file object, so
// it may sit in an archive; the sequencer then gets a temporary copy. The sequencer opens
// on the first play; its end notification reaches HookProc through the application window,
// where the music starts again (loop) or stops. Main thread only.
class CMIDIOutputMCI : public ISound, public CWindowHook {
 public:
  CMIDIOutputMCI();
  ~CMIDIOutputMCI() override;

  int Open(const char* fileName) override;
  int Close() override;
  int Play() override;
  int Replay() override;
  int Stop() override;
  int Pause() override { return Stop(); }
  bool IsPlay() override { return m_bPlaying; }
  bool GetLoopMode() override { return m_bLoop; }
  int SetLoopMode(bool loop) override {
    m_bLoop = loop;
    return 0;
  }
  long GetCurrentPos() override;
  int SetCurrentPos(long ms) override;
  long GetLength() override;
  int SetVolume(long) override { return -1; }
  long GetVolume() override { return 0; }

  LRESULT HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  // 0 a device is open; 1 MCI refused to open one.
  int OpenDevice();
  void OnPlayEnd();

 private:
  static const MCIDEVICEID kNoDevice = (MCIDEVICEID)-1;
  // MCI_STATUS of an item; -1 (after logging the message) on failure.
  long Status(DWORD item, const char* failure);

  CFileObject m_File;
  // The name the file was opened by (m_File may name a temporary copy), for the error log.
  std::string m_strSourceName;
  DWORD m_dwSavedPos;
  MCIDEVICEID m_uDeviceID;
  int m_nPauseCount;
  bool m_bLoop;
  bool m_bPlaying;
};
