/*
 * Plays one MIDI file through the MCI sequencer. Open reads the file into m_File and makes a
 * temporary copy. The device opens lazily on the first Play and uses millisecond time format. Stop
 * and Replay nest through m_nPauseCount: a Stop during play saves the position and sets the count
 * to 1, later Stops raise it, and only the Replay that brings it back to 0 plays again from the
 * saved position. End notifications reach HookProc through the window hook and either restart the
 * file or stop it.
 */
#include "engine/sound/CMIDIOutputMCI.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CMissingFileLog.h"
#include "engine/foundation/FilePath.h"
#include "platform/sjis.h"

CMIDIOutputMCI::CMIDIOutputMCI()
    : m_dwSavedPos(0), m_uDeviceID(kNoDevice), m_nPauseCount(0), m_bLoop(false), m_bPlaying(false) {
  AddWindowHook(this);
}

CMIDIOutputMCI::~CMIDIOutputMCI() {
  CMIDIOutputMCI::Close();
  RemoveWindowHook(this);
}

int CMIDIOutputMCI::Open(const char* fileName) {
  // Closing first drops any device bound to the previous file, so the next Play opens the new
  // temporary copy.
  Close();
  std::string name = fileName ? fileName : "";
  m_strSourceName = name;
  if (m_File.Read(name) != 0) {
    if (CMissingFileLog::Report(name)) ErrorLog.Out(std::string(SJ("CMIDIOutputMCI::Openで読み込むファイルが無い")) + name);
    m_strSourceName.clear();
    return 1;
  }
  if (m_File.CreateTemporary() != 0) {
    ErrorLog.Out(SJ("CMIDIOutputMCI::OpenでCreateTemporaryに失敗"));
    return 2;
  }
  return 0;
}

int CMIDIOutputMCI::OpenDevice() {
  if (m_uDeviceID != kNoDevice) return 0;
  // No file was read: Open has said why, and every Play would say it again.
  if (m_strSourceName.empty()) return 1;
  std::string name = m_File.GetFileName();
  // The device opens the temporary copy made by CreateTemporary, given as a full path.
  std::string full = name.empty() ? std::string() : MakeFullPath(name);
  MCI_OPEN_PARMS p{};
  p.lpstrDeviceType = reinterpret_cast<LPCSTR>((DWORD_PTR)MCI_DEVTYPE_SEQUENCER);
  p.lpstrElementName = full.c_str();
  if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT, (DWORD_PTR)&p) != 0) {
    ErrorLog.Out(SJ("CMIDIOutput::MIDIデバイスがオープンできない。"));
    // The line above is the one the player knows; this one says which file it was.
    ErrorLog.Out(SJ("CMIDIOutputMCI::OpenDeviceで開けなかったファイル %s"), m_strSourceName.c_str());
    return 1;
  }
  m_uDeviceID = p.wDeviceID;
  MCI_SET_PARMS s{};
  s.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
  mciSendCommandA(m_uDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, (DWORD_PTR)&s);
  return 0;
}

int CMIDIOutputMCI::Play() {
  // A fresh Play cancels any pause nesting.
  m_nPauseCount = 0;
  if (OpenDevice() != 0) return 1;
  // Saves the position of any running play before playing again from 0.
  Stop();
  MCI_PLAY_PARMS p{};
  p.dwCallback = (DWORD_PTR)GetAppHWnd();
  p.dwFrom = 0;
  if (mciSendCommandA(m_uDeviceID, MCI_PLAY, MCI_NOTIFY | MCI_FROM, (DWORD_PTR)&p) != 0) return 2;
  m_bPlaying = true;
  return 0;
}

int CMIDIOutputMCI::Stop() {
  // A Stop during a pause only deepens the nesting. Example: Stop, Stop, Replay, Replay give
  // counts 1, 2, 1, 0, and only the last Replay plays.
  if (m_nPauseCount > 0) ++m_nPauseCount;
  if (m_uDeviceID == kNoDevice) return 1;
  if (!IsPlay()) return 0;
  m_nPauseCount = 1;
  MCI_STATUS_PARMS s{};
  s.dwItem = MCI_STATUS_POSITION;
  if (mciSendCommandA(m_uDeviceID, MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&s) == 0) {
    m_dwSavedPos = (DWORD)s.dwReturn;
    if (mciSendCommandA(m_uDeviceID, MCI_STOP, 0, 0) == 0) {
      m_bPlaying = false;
      return 0;
    }
    ErrorLog.Out(SJ("CMIDIOutput::MIDIデバイスが停止できない。"));
    return 2;
  }
  ErrorLog.Out(SJ("CMIDIOutput::MIDIデバイスステータスが読み出せない。"));
  // The position is lost, so a later Replay starts from the beginning.
  m_dwSavedPos = 0;
  if (mciSendCommandA(m_uDeviceID, MCI_STOP, 0, 0) != 0)
    ErrorLog.Out(SJ("CMIDIOutput::MIDIデバイスが停止できない。"));
  else
    m_bPlaying = false;  // stopped all the same, only the position was lost
  return 2;
}

int CMIDIOutputMCI::Replay() {
  // With no pending Stop there is nothing to resume.
  if (m_nPauseCount == 0) return 0;
  if (--m_nPauseCount > 0) return 0;
  if (m_uDeviceID == kNoDevice) return 1;
  if (OpenDevice() != 0) return 1;
  if (IsPlay()) return 0;
  MCI_PLAY_PARMS p{};
  p.dwCallback = (DWORD_PTR)GetAppHWnd();
  p.dwFrom = m_dwSavedPos;
  if (mciSendCommandA(m_uDeviceID, MCI_PLAY, MCI_NOTIFY | MCI_FROM, (DWORD_PTR)&p) != 0) return 2;
  m_nPauseCount = 0;
  m_bPlaying = true;
  return 0;
}

int CMIDIOutputMCI::SetCurrentPos(long ms) {
  if (m_uDeviceID == kNoDevice) return -1;
  MCI_SEEK_PARMS s{};
  s.dwCallback = (DWORD_PTR)GetAppHWnd();
  // The seek waits for completion. A running play is then started again from the new position,
  // since MCI_PLAY without MCI_FROM plays from the current position.
  s.dwTo = (DWORD)ms;
  if (mciSendCommandA(m_uDeviceID, MCI_SEEK, MCI_WAIT | MCI_TO, (DWORD_PTR)&s) != 0) {
    ErrorLog.Out("Err SetCurrentPos");
    return -1;
  }
  if (m_bPlaying) {
    MCI_PLAY_PARMS p{};
    p.dwCallback = (DWORD_PTR)GetAppHWnd();
    if (mciSendCommandA(m_uDeviceID, MCI_PLAY, MCI_NOTIFY, (DWORD_PTR)&p) != 0) return 2;
  }
  return 0;
}

// Returns -1 without a device, or when the query fails after logging failure.
long CMIDIOutputMCI::Status(DWORD item, const char* failure) {
  if (m_uDeviceID == kNoDevice) return -1;
  MCI_STATUS_PARMS s{};
  s.dwItem = item;
  if (mciSendCommandA(m_uDeviceID, MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&s) != 0) {
    ErrorLog.Out(failure);
    return -1;
  }
  return (long)s.dwReturn;
}

long CMIDIOutputMCI::GetCurrentPos() {
  return Status(MCI_STATUS_POSITION, SJ("CMIDIOutputMCI::GetCurrentPosでMCI_STATUS(MCI_STATUS_POSITION)に失敗"));
}

long CMIDIOutputMCI::GetLength() {
  return Status(MCI_STATUS_LENGTH, SJ("CMIDIOutputMCI::GetCurrentPosでMCI_STATUS(MCI_STATUS_LENGTH)に失敗"));
}

int CMIDIOutputMCI::Close() {
  // The file is closed even when no device is open.
  m_File.Close();
  if (m_uDeviceID == kNoDevice) return 0;
  if (m_bPlaying) Stop();
  if (mciSendCommandA(m_uDeviceID, MCI_CLOSE, 0, 0) != 0) {
    ErrorLog.Out(SJ("CMIDIOutput::MIDIデバイスがクローズできない。"));
    return 1;
  }
  m_uDeviceID = kNoDevice;
  // The saved position is reset, so the next device starts from 0.
  m_dwSavedPos = 0;
  return 0;
}

LRESULT CMIDIOutputMCI::HookProc(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != MM_MCINOTIFY || wParam != MCI_NOTIFY_SUCCESSFUL || m_uDeviceID == kNoDevice ||
      lParam != (LPARAM)m_uDeviceID)
    return 0;
  // An end that was already queued when the music was stopped or started again belongs to
  // the older play: it must neither restart nor stop the music that plays now.
  if (mciNotifyIsCurrent(m_uDeviceID) && m_bPlaying) OnPlayEnd();
  return 1;
}

void CMIDIOutputMCI::OnPlayEnd() {
  // Looping restarts from the beginning of the file, not from a saved position.
  if (m_bLoop)
    Play();
  else
    Stop();
}
