/*
 * Drives the MCI CD audio device. Open opens the stored drive and reads the track count, the disc
 * length into entry 0, and each track's start and length into tables indexed from 1. Play turns a
 * track range into MSF positions and plays with notification to the application window. HookProc
 * catches the end notification, and OnPlayEnd then either plays the stored range again or stops.
 * Play opens the device itself when it is closed.
 */
#include "engine/sound/CCDDA.h"

#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstring>

CCDDA::CCDDA()
    : m_nTrackCount(0),
      m_hNotifyWnd(nullptr),
      m_uDeviceID(kNoDevice),
      m_bOpen(false),
      m_bLoop(false),
      m_dwRangeStart(0),
      m_dwRangeEnd(0),
      m_bPlaying(false) {
  // Cleared, so that no path reads an entry that Open did not fill.
  std::memset(m_adwLength, 0, sizeof m_adwLength);
  std::memset(m_adwStart, 0, sizeof m_adwStart);
  // Registered as a window hook so that MM_MCINOTIFY messages for the device reach HookProc. The
  // notify window is taken once, here.
  AddWindowHook(this);
  m_hNotifyWnd = GetAppHWnd();
}

CCDDA::~CCDDA() {
  if (m_bOpen) Close();
  RemoveWindowHook(this);
}

MCIERROR CCDDA::OpenDevice() {
  MCI_OPEN_PARMS p{};
  // With MCI_OPEN_TYPE_ID the device type is an integer ID passed through the string pointer.
  p.lpstrDeviceType = reinterpret_cast<LPCSTR>((DWORD_PTR)MCI_DEVTYPE_CD_AUDIO);
  DWORD flags = MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_SHAREABLE;
  char element[8];
  if (!m_strDrive.empty()) {
    // Only the first character is used. Example: drive "E:\" becomes the element "E:".
    std::snprintf(element, sizeof element, "%c:", m_strDrive[0]);
    p.lpstrElementName = element;
    flags |= MCI_OPEN_ELEMENT;
  }
  MCIERROR err = mciSendCommandA(0, MCI_OPEN, flags, (DWORD_PTR)&p);
  if (err == 0) m_uDeviceID = p.wDeviceID;
  return err;
}

bool CCDDA::StatusItem(DWORD item, DWORD track, DWORD* value) {
  MCI_STATUS_PARMS s{};
  s.dwItem = item;
  s.dwTrack = track;
  DWORD flags = MCI_STATUS_ITEM | (track ? MCI_TRACK : 0);
  if (mciSendCommandA(m_uDeviceID, MCI_STATUS, flags, (DWORD_PTR)&s) != 0) return false;
  *value = (DWORD)s.dwReturn;
  return true;
}

int CCDDA::Open(std::string drive) {
  m_strDrive = drive;
  bool wasOpen = m_bOpen;
  if (wasOpen) Close();
  if (OpenDevice() != 0) {
    // A player that was not open tries once more after closing whatever may be open.
    if (wasOpen || (Close(), OpenDevice() != 0)) {
      // Without a device the player is not open: a later Play tries to open again.
      m_bOpen = false;
      ErrorLog.Out(SJ("CCDDA::OpenでMCI_OPENに失敗"));
      return 1;
    }
  }
  m_bOpen = true;
  DWORD value = 0;
  if (!StatusItem(MCI_STATUS_NUMBER_OF_TRACKS, 0, &value)) {
    ErrorLog.Out(SJ("CCDDA::OpenでMCI_STATUS_ITEM(MCI_STATUS_NUMBER_OF_TRACKS)に失敗"));
    Close();
    return 2;
  }
  // The tables hold 99 tracks, the most an audio CD has.
  m_nTrackCount = value > (DWORD)kMaxTracks ? kMaxTracks : (int)value;
  // A length query with no track gives the whole disc, kept in entry 0.
  if (!StatusItem(MCI_STATUS_LENGTH, 0, &m_adwLength[0])) {
    ErrorLog.Out(SJ("CCDDA::OpenでMCI_STATUS_ITEM(MCI_STATUS_LENGTH)に失敗"));
    Close();
    return 3;
  }
  for (int i = 1; i <= m_nTrackCount; ++i) {
    if (!StatusItem(MCI_STATUS_POSITION, (DWORD)i, &m_adwStart[i])) {
      ErrorLog.Out(SJ("CCDDA::OpenでMCI_STATUS(MCI_STATUS_POSITION)に失敗"));
      Close();
      return 4;
    }
    if (!StatusItem(MCI_STATUS_LENGTH, (DWORD)i, &m_adwLength[i])) {
      ErrorLog.Out(SJ("CCDDA::OpenでMCI_STATUS(MCI_STATUS_LENGTH)に失敗"));
      Close();
      return 5;
    }
  }
  return 0;
}

int CCDDA::Close() {
  if (!m_bOpen) return 0;
  if (m_bPlaying) Stop();
  if (m_uDeviceID == kNoDevice) return 1;
  mciSendCommandA(m_uDeviceID, MCI_CLOSE, 0, 0);
  m_uDeviceID = kNoDevice;
  m_bOpen = false;
  return 0;
}

int CCDDA::Play(int firstTrack, int lastTrack) {
  if (!m_bOpen) {
    std::string drive = m_strDrive;
    if (Open(drive) != 0) {
      ErrorLog.Out(SJ("CCDDA::Playで、Openに失敗。"));
      return 1;
    }
  }
  // A first track outside 1..last would read a start that no disc gave.
  if (lastTrack > m_nTrackCount || firstTrack < 1 || firstTrack > lastTrack) {
    ErrorLog.Out(SJ("CCDDA::Playで再生トラックが最大トラック数を超えています"));
    return 2;
  }
  MCI_PLAY_PARMS p{};
  p.dwCallback = (DWORD_PTR)m_hNotifyWnd;
  DWORD flags = MCI_NOTIFY | MCI_FROM;
  m_dwRangeStart = m_adwStart[firstTrack];
  p.dwFrom = m_dwRangeStart;
  // When the range ends before the last track, play stops at the start of the next track.
  // Otherwise no end is given and the disc plays out, marked by -1. Example: tracks 2..3 on a
  // 5-track disc play from start[2] to start[4].
  if (firstTrack < m_nTrackCount && lastTrack < m_nTrackCount) {
    m_dwRangeEnd = m_adwStart[lastTrack + 1];
    p.dwTo = m_dwRangeEnd;
    flags |= MCI_TO;
  } else {
    m_dwRangeEnd = (DWORD)-1;
  }
  if (mciSendCommandA(m_uDeviceID, MCI_PLAY, flags, (DWORD_PTR)&p) != 0) {
    ErrorLog.Out(SJ("CCDDA::PlayでMCI_PLAYに失敗"));
    return 3;
  }
  m_bPlaying = true;
  return 0;
}

// keepRangeStart leaves the loop start as it was, so a play resumed inside a range still loops
// back to the range's beginning.
int CCDDA::PlayDW(DWORD from, DWORD to, bool keepRangeStart) {
  if (!m_bOpen) {
    ErrorLog.Out(SJ("CCDDA::PlayDWが、Openされていないのに呼び出されました"));
    return 1;
  }
  if (m_uDeviceID == kNoDevice) return 1;
  // An empty range sends nothing and counts as success.
  if (from == to) return 0;
  if (!keepRangeStart) m_dwRangeStart = from;
  m_dwRangeEnd = to;
  MCI_PLAY_PARMS p{};
  p.dwCallback = (DWORD_PTR)m_hNotifyWnd;
  p.dwFrom = from;
  p.dwTo = to;
  // A to of -1 sends no MCI_TO, so play runs to the end of the disc.
  DWORD flags = MCI_NOTIFY | MCI_FROM | (to != (DWORD)-1 ? MCI_TO : 0);
  if (mciSendCommandA(m_uDeviceID, MCI_PLAY, flags, (DWORD_PTR)&p) != 0) {
    ErrorLog.Out(SJ("CCDDA::PlayDWでMCI_PLAYに失敗"));
    return 2;
  }
  m_bPlaying = true;
  return 0;
}

int CCDDA::Stop() {
  if (!m_bOpen) {
    ErrorLog.Out(SJ("CCDDA::Stopが、Openされていないのに呼び出されました"));
    return 1;
  }
  if (!m_bPlaying) return 2;
  // Marked stopped before the device check, so a later end notification is not acted on.
  m_bPlaying = false;
  if (m_uDeviceID == kNoDevice) return 1;
  mciSendCommandA(m_uDeviceID, MCI_STOP, 0, 0);
  return 0;
}

// Frames are dropped, so positions within the same second compare equal.
int CCDDA::MSFToSec(DWORD msf) { return MCI_MSF_MINUTE(msf) * 60 + MCI_MSF_SECOND(msf); }

int CCDDA::ConvertToTrackTime(DWORD pos, int* track, int* hours, int* minutes, int* seconds, int* ms) {
  if (!m_bOpen) return -1;
  int t = 0;
  // The last track whose start second is at or before pos is taken; the result is 0 when pos lies
  // before track 1.
  for (int i = 1; i <= m_nTrackCount; ++i)
    if (MSFToSec(m_adwStart[i]) <= MSFToSec(pos)) t = i;
  if (track) *track = t;
  // MSF holds no hours, so minutes above 59 are split into hours. Milliseconds are always 0.
  if (hours) *hours = MCI_MSF_MINUTE(pos) / 60;
  if (minutes) *minutes = MCI_MSF_MINUTE(pos) % 60;
  if (seconds) *seconds = MCI_MSF_SECOND(pos);
  if (ms) *ms = 0;
  return 0;
}

int CCDDA::ConvertFromTrackTime(DWORD* pos, int track, int hours, int minutes, int seconds, int ms) {
  if (!m_bOpen || track < 1 || track > m_nTrackCount) return -1;
  if (hours < 0 || minutes < 0 || seconds < 0) return -1;
  long long offset = (long long)hours * 3600 + (long long)minutes * 60 + seconds;
  // An offset past the track's length is refused; an offset equal to it is allowed. Example: a
  // track starting at 2:30 plus 1 min 15 s gives 225 s, stored as MSF 3:45:00.
  if (offset > MSFToSec(m_adwLength[track])) return -1;
  long long total = MSFToSec(m_adwStart[track]) + offset;
  if (pos) *pos = MCI_MAKE_MSF((BYTE)((total / 60) & 0xFF), (BYTE)(total % 60), 0);
  return 0;
}

// Returns 1 for a successful completion of this device and 0 for every other message.
LRESULT CCDDA::HookProc(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != MM_MCINOTIFY || wParam != MCI_NOTIFY_SUCCESSFUL || m_uDeviceID == kNoDevice ||
      lParam != (LPARAM)m_uDeviceID)
    return 0;
  // The end of a play that a stop or a newer play already replaced is not acted on.
  if (mciNotifyIsCurrent(m_uDeviceID) && m_bPlaying) OnPlayEnd();
  return 1;
}

// In loop mode the stored range plays again from m_dwRangeStart, up to m_dwRangeEnd or to the end
// of the disc.
void CCDDA::OnPlayEnd() {
  if (m_bLoop)
    PlayDW(m_dwRangeStart, m_dwRangeEnd, false);
  else
    Stop();
}
