/*
 * Simulates an audio CD drive for MCI. The test hooks set one process-wide FakeDisc under the MCI
 * command lock, with track starts and lengths in 75-per-second frames after a two-second lead-in.
 * Each open gets a CdDevice holding a copy of that disc. No thread advances the play position; it
 * is computed from timeGetTime. Poll ends a finished play and posts its notification, either at
 * the next command or when tests call PollFakeCd. The drive functions report Z: as fixed and the
 * fake disc's letter as a CD-ROM drive.
 */
#include "platform/cdaudio.h"

#include "platform/kernel.h"
#include "platform/mci.h"
#include "platform/testing.h"

#include <cstring>
#include <set>
#include <string>

namespace {

const DWORD kFramesPerSecond = 75;
// The lead-in is 150 frames, so track 1 starts at 00:02:00.
const DWORD kLeadInFrames = 2 * kFramesPerSecond;

// Each CdDevice copies this at open, so a later eject or insert does not change devices already
// open.
struct FakeDisc {
  bool present = false;
  char drive = 0;
  std::vector<DWORD> trackStart;  // frames from the start of the disc, per track
  std::vector<DWORD> trackLength; // frames
  DWORD end = 0;                  // frame after the last track
};

FakeDisc& Disc() {
  static FakeDisc* d = new FakeDisc;
  return *d;
}

// Converts minutes:seconds:frames to frames. For example, 01:02:03 gives 62*75+3 = 4653.
DWORD MsfToFrames(DWORD msf) {
  return (MCI_MSF_MINUTE(msf) * 60u + MCI_MSF_SECOND(msf)) * kFramesPerSecond + MCI_MSF_FRAME(msf);
}

// Does the inverse: 4653 frames is 62 seconds and 3 frames, which gives minute 1, second 2, frame
// 3.
DWORD FramesToMsf(DWORD frames) {
  DWORD seconds = frames / kFramesPerSecond;
  return MCI_MAKE_MSF((BYTE)(seconds / 60), (BYTE)(seconds % 60), (BYTE)(frames % kFramesPerSecond));
}

// Needs a letter and a colon, ignores what follows, and returns the letter in upper case, or 0
// otherwise.
char DriveLetter(LPCSTR root) {
  if (!root || !root[0] || root[1] != ':') return 0;
  char c = root[0];
  if (c >= 'a' && c <= 'z') c = (char)(c - 32);
  return (c >= 'A' && c <= 'Z') ? c : 0;
}

class CdDevice;
// Each CdDevice adds itself here on construction and removes itself on destruction, so PollFakeCd
// can reach every open device.
std::set<CdDevice*>& Devices() {
  static std::set<CdDevice*>* s = new std::set<CdDevice*>;
  return *s;
}

// Plays the fake disc in MSF time; the position follows the layer's clock.
class CdDevice : public mci_internal::Device {
 public:
  explicit CdDevice(const FakeDisc& disc) : m_disc(disc) { Devices().insert(this); }
  ~CdDevice() override { Devices().erase(this); }

  MCIERROR Command(UINT msg, DWORD_PTR flags, DWORD_PTR param) override {
    // A play that has run out since the last command completes, and posts its notification, before
    // this command acts.
    Poll();
    switch (msg) {
      case MCI_CLOSE:
      case MCI_STOP:
      case MCI_PAUSE:
        Halt(MCI_NOTIFY_ABORTED);
        return 0;
      case MCI_SET: {
        auto* p = reinterpret_cast<MCI_SET_PARMS*>(param);
        // Only the MSF time format is accepted; other set flags succeed without doing anything.
        if ((flags & MCI_SET_TIME_FORMAT) && (!p || p->dwTimeFormat != MCI_FORMAT_MSF)) return MCIERR_BAD_TIME_FORMAT;
        return 0;
      }
      case MCI_PLAY: {
        auto* p = reinterpret_cast<MCI_PLAY_PARMS*>(param);
        // p is read only when one of these flags is set. Without them, play runs from the current
        // position to the disc end.
        if ((flags & (MCI_FROM | MCI_TO | MCI_NOTIFY)) && !p) return MCIERR_NULL_PARAMETER_BLOCK;
        DWORD from = (flags & MCI_FROM) ? MsfToFrames(p->dwFrom) : Position();
        DWORD to = (flags & MCI_TO) ? MsfToFrames(p->dwTo) : m_disc.end;
        // from must lie between the lead-in and the disc end, and to must not pass the end or come
        // before from. from equal to to is allowed.
        if (from < kLeadInFrames || from > m_disc.end || to > m_disc.end || to < from) return MCIERR_OUTOFRANGE;
        // Halting first posts any pending notify of the previous play as superseded.
        Halt(MCI_NOTIFY_SUPERSEDED);
        m_from = from;
        m_to = to;
        m_startTime = timeGetTime();
        m_playing = true;
        m_notify = (flags & MCI_NOTIFY) != 0;
        m_window = m_notify ? (HWND)p->dwCallback : nullptr;
        // An empty range (from == to) finishes and notifies here, at once.
        Poll();
        return 0;
      }
      case MCI_SEEK: {
        auto* p = reinterpret_cast<MCI_SEEK_PARMS*>(param);
        // A seek stops play even when the target is then rejected as out of range.
        Halt(MCI_NOTIFY_ABORTED);
        if (flags & MCI_TO) {
          if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
          DWORD to = MsfToFrames(p->dwTo);
          if (to > m_disc.end) return MCIERR_OUTOFRANGE;
          m_from = to;
        } else {
          // Without a target, the seek goes to the lead-in frame with SEEK_TO_START, otherwise to
          // the disc end.
          m_from = (flags & MCI_SEEK_TO_START) ? kLeadInFrames : m_disc.end;
        }
        return 0;
      }
      case MCI_STATUS: {
        auto* p = reinterpret_cast<MCI_STATUS_PARMS*>(param);
        if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
        if (!(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
        DWORD tracks = (DWORD)m_disc.trackStart.size();
        bool byTrack = (flags & MCI_TRACK) != 0;
        // Track numbers are 1-based.
        if (byTrack && (p->dwTrack < 1 || p->dwTrack > tracks)) return MCIERR_OUTOFRANGE;
        switch (p->dwItem) {
          case MCI_STATUS_NUMBER_OF_TRACKS: p->dwReturn = tracks; return 0;
          case MCI_STATUS_LENGTH:
            // Disc length leaves out the lead-in.
            p->dwReturn = FramesToMsf(byTrack ? m_disc.trackLength[p->dwTrack - 1] : m_disc.end - kLeadInFrames);
            return 0;
          case MCI_STATUS_POSITION:
            p->dwReturn = FramesToMsf(byTrack ? m_disc.trackStart[p->dwTrack - 1] : Position());
            return 0;
          case MCI_STATUS_MODE: p->dwReturn = m_playing ? MCI_MODE_PLAY : MCI_MODE_STOP; return 0;
          case MCI_STATUS_MEDIA_PRESENT:
          case MCI_STATUS_READY: p->dwReturn = TRUE; return 0;
          case MCI_STATUS_TIME_FORMAT: p->dwReturn = MCI_FORMAT_MSF; return 0;
          case MCI_STATUS_CURRENT_TRACK: {
            // The current track is the last one starting at or before the position; it stays 1
            // when the position precedes every start.
            DWORD pos = Position(), t = 1;
            for (DWORD i = 0; i < tracks; ++i)
              if (m_disc.trackStart[i] <= pos) t = i + 1;
            p->dwReturn = t;
            return 0;
          }
        }
        return MCIERR_UNSUPPORTED_FUNCTION;
      }
    }
    return MCIERR_UNRECOGNIZED_COMMAND;
  }

  // Ends a play whose time is up, posting its notification.
  void Poll() {
    if (!m_playing) return;
    if (m_from + Elapsed() < m_to) return;
    m_playing = false;
    // The position parks at the end of the range.
    m_from = m_to;
    if (m_notify) {
      m_notify = false;
      std::lock_guard<std::mutex> g(mci_internal::NotifyLock());
      mci_internal::PostNotify(m_window, id, MCI_NOTIFY_SUCCESSFUL);
    }
  }

 private:
  // The 64-bit product avoids overflow, and unsigned subtraction stays right when timeGetTime
  // wraps. For example, 2000 ms gives 150 frames.
  DWORD Elapsed() const { return (DWORD)((uint64_t)(timeGetTime() - m_startTime) * kFramesPerSecond / 1000); }
  DWORD Position() const {
    if (!m_playing) return m_from;
    DWORD p = m_from + Elapsed();
    return p < m_to ? p : m_to;
  }
  void Halt(WPARAM code) {
    // The position must be frozen before m_playing is cleared, because Position reads that flag.
    if (m_playing) m_from = Position();
    m_playing = false;
    std::lock_guard<std::mutex> g(mci_internal::NotifyLock());
    // Under the notify lock, this device's older notifications are marked stale before the abort
    // or supersede code is posted.
    mci_internal::MarkNotifiesStale(id);
    if (m_notify) mci_internal::PostNotify(m_window, id, code);
    m_notify = false;
  }

  FakeDisc m_disc;
  DWORD m_from = kLeadInFrames;
  DWORD m_to = 0;
  DWORD m_startTime = 0;
  bool m_playing = false;
  bool m_notify = false;
  HWND m_window = nullptr;
};

}  // namespace

namespace mci_internal {

std::unique_ptr<Device> OpenCdAudio(const char* element, MCIERROR* error) {
  const FakeDisc& d = Disc();
  char want = 0;
  // A null or empty element opens whichever drive holds the disc.
  if (element && *element) {
    want = DriveLetter(element);
    if (!want) {
      *error = MCIERR_INVALID_DEVICE_NAME;
      return nullptr;
    }
  }
  // Fails as not ready when no disc is present or the named drive is not the fake disc's drive.
  if (!d.present || (want && want != d.drive)) {
    *error = MCIERR_DEVICE_NOT_READY;
    return nullptr;
  }
  *error = 0;
  return std::make_unique<CdDevice>(d);
}

}  // namespace mci_internal

DWORD GetLogicalDriveStringsA(DWORD bufferLength, LPSTR buffer) {
  std::string list;
  std::lock_guard<std::recursive_mutex> g(mci_internal::CommandLock());
  const FakeDisc& d = Disc();
  // With a disc in D, the list is "D:\", NUL, "Z:\", NUL: 8 bytes, so 9 are needed and 8 is
  // returned.
  if (d.present && d.drive < 'Z') list += std::string(1, d.drive) + ":\\" + '\0';
  list += std::string("Z:\\") + '\0';
  DWORD needed = (DWORD)list.size() + 1;
  // A null or too small buffer is left untouched, and only the needed size is returned.
  if (!buffer || bufferLength < needed) return needed;
  std::memcpy(buffer, list.data(), list.size());
  buffer[list.size()] = 0;
  return (DWORD)list.size();
}

UINT GetDriveTypeA(LPCSTR rootPath) {
  char c = DriveLetter(rootPath);
  if (!c) return DRIVE_NO_ROOT_DIR;
  // Z is always the fixed host drive, whether or not a disc is present.
  if (c == 'Z') return DRIVE_FIXED;
  std::lock_guard<std::recursive_mutex> g(mci_internal::CommandLock());
  const FakeDisc& d = Disc();
  return (d.present && d.drive == c) ? DRIVE_CDROM : DRIVE_NO_ROOT_DIR;
}

BOOL GetVolumeInformationA(LPCSTR rootPath, LPSTR volumeName, DWORD volumeNameSize,
                           LPDWORD serialNumber, LPDWORD maxComponentLength,
                           LPDWORD fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize) {
  UINT type = GetDriveTypeA(rootPath);
  if (type != DRIVE_FIXED && type != DRIVE_CDROM) return FALSE;
  const char* label = type == DRIVE_CDROM ? "AUDIO_CD" : "";
  const char* fs = type == DRIVE_CDROM ? "CDFS" : "POSIX";
  // Truncates to fit and always terminates when size is above zero.
  auto copy = [](LPSTR dst, DWORD size, const char* src) {
    if (!dst || size == 0) return;
    size_t n = std::strlen(src);
    if (n >= size) n = size - 1;
    std::memcpy(dst, src, n);
    dst[n] = 0;
  };
  copy(volumeName, volumeNameSize, label);
  copy(fileSystemName, fileSystemNameSize, fs);
  if (serialNumber) *serialNumber = type == DRIVE_CDROM ? 0x0CDA0001u : 0x00000001u;
  if (maxComponentLength) *maxComponentLength = 255;
  if (fileSystemFlags) *fileSystemFlags = 0;
  return TRUE;
}

namespace testing_hooks {

void InsertFakeCd(char drive, const std::vector<DWORD>& trackMs) {
  std::lock_guard<std::recursive_mutex> g(mci_internal::CommandLock());
  FakeDisc& d = Disc();
  d = FakeDisc();
  if (drive >= 'a' && drive <= 'z') drive = (char)(drive - 32);
  // The disc is cleared first, so an invalid drive (only A to Y) or a track count outside 1 to 99
  // acts like an eject.
  if (drive < 'A' || drive > 'Y' || trackMs.empty() || trackMs.size() > 99) return;
  d.present = true;
  d.drive = drive;
  DWORD at = kLeadInFrames;
  for (DWORD ms : trackMs) {
    // Tracks are laid end to end from frame 150. For example, 3000 ms gives 225 frames, so a
    // single such track ends at 375.
    DWORD frames = (DWORD)((uint64_t)ms * kFramesPerSecond / 1000);
    d.trackStart.push_back(at);
    d.trackLength.push_back(frames);
    at += frames;
  }
  d.end = at;
}

void EjectFakeCd() {
  std::lock_guard<std::recursive_mutex> g(mci_internal::CommandLock());
  Disc() = FakeDisc();
}

void PollFakeCd() {
  std::lock_guard<std::recursive_mutex> g(mci_internal::CommandLock());
  // Lets tests finish plays and deliver their notifications without issuing an MCI command.
  for (CdDevice* dev : Devices()) dev->Poll();
}

}  // namespace testing_hooks
