// Media Control Interface: the MIDI sequencer (FluidSynth) and the CD audio device, with
// MM_MCINOTIFY posted to the window named at play; and the one-shot MIDI output probe.
#pragma once

#include "platform/win32types.h"

#include <functional>
#include <memory>
#include <mutex>

typedef UINT MCIDEVICEID;
typedef DWORD MCIERROR;
#ifndef MMRESULT_DEFINED
#define MMRESULT_DEFINED
typedef UINT MMRESULT;
#endif

// Commands.
#define MCI_OPEN 0x0803u
#define MCI_CLOSE 0x0804u
#define MCI_PLAY 0x0806u
#define MCI_SEEK 0x0807u
#define MCI_STOP 0x0808u
#define MCI_PAUSE 0x0809u
#define MCI_SET 0x080Du
#define MCI_STATUS 0x0814u

// Flags common to the commands.
#define MCI_NOTIFY 0x00000001u
#define MCI_WAIT 0x00000002u
#define MCI_FROM 0x00000004u
#define MCI_TO 0x00000008u
#define MCI_TRACK 0x00000010u

// MCI_OPEN flags.
#define MCI_OPEN_SHAREABLE 0x00000100u
#define MCI_OPEN_ELEMENT 0x00000200u
#define MCI_OPEN_ALIAS 0x00000400u
#define MCI_OPEN_TYPE_ID 0x00001000u
#define MCI_OPEN_TYPE 0x00002000u

// MCI_STATUS flag and items.
#define MCI_STATUS_ITEM 0x00000100u
#define MCI_STATUS_LENGTH 0x00000001u
#define MCI_STATUS_POSITION 0x00000002u
#define MCI_STATUS_NUMBER_OF_TRACKS 0x00000003u
#define MCI_STATUS_MODE 0x00000004u
#define MCI_STATUS_MEDIA_PRESENT 0x00000005u
#define MCI_STATUS_TIME_FORMAT 0x00000006u
#define MCI_STATUS_READY 0x00000007u
#define MCI_STATUS_CURRENT_TRACK 0x00000008u

// MCI_SET flag and time formats.
#define MCI_SET_TIME_FORMAT 0x00000400u
#define MCI_FORMAT_MILLISECONDS 0u
#define MCI_FORMAT_MSF 2u
#define MCI_FORMAT_TMSF 10u

// MCI_SEEK flag.
#define MCI_SEEK_TO_START 0x00000100u

// Modes reported by MCI_STATUS_MODE.
#define MCI_MODE_NOT_READY 524u
#define MCI_MODE_STOP 525u
#define MCI_MODE_PLAY 526u
#define MCI_MODE_PAUSE 529u
#define MCI_MODE_OPEN 530u

// Device types given by id with MCI_OPEN_TYPE_ID.
#define MCI_DEVTYPE_CD_AUDIO 0x0204u
#define MCI_DEVTYPE_SEQUENCER 0x020Bu

// Notification message and its codes (wParam); lParam is the device id.
#ifndef MM_MCINOTIFY
#define MM_MCINOTIFY 0x03B9
#endif
#define MCI_NOTIFY_SUCCESSFUL 0x0001u
#define MCI_NOTIFY_SUPERSEDED 0x0002u
#define MCI_NOTIFY_ABORTED 0x0004u
#define MCI_NOTIFY_FAILURE 0x0008u

// Errors.
#define MCIERR_BASE 256u
#define MCIERR_INVALID_DEVICE_ID (MCIERR_BASE + 1)
#define MCIERR_UNRECOGNIZED_COMMAND (MCIERR_BASE + 5)
#define MCIERR_HARDWARE (MCIERR_BASE + 6)
#define MCIERR_INVALID_DEVICE_NAME (MCIERR_BASE + 7)
#define MCIERR_OUT_OF_MEMORY (MCIERR_BASE + 8)
#define MCIERR_DEVICE_OPEN (MCIERR_BASE + 9)
#define MCIERR_MISSING_PARAMETER (MCIERR_BASE + 17)
#define MCIERR_UNSUPPORTED_FUNCTION (MCIERR_BASE + 18)
#define MCIERR_FILE_NOT_FOUND (MCIERR_BASE + 19)
#define MCIERR_DEVICE_NOT_READY (MCIERR_BASE + 20)
#define MCIERR_OUTOFRANGE (MCIERR_BASE + 26)
#define MCIERR_BAD_INTEGER (MCIERR_BASE + 30)
#define MCIERR_INVALID_FILE (MCIERR_BASE + 40)
#define MCIERR_NULL_PARAMETER_BLOCK (MCIERR_BASE + 41)
#define MCIERR_BAD_TIME_FORMAT (MCIERR_BASE + 37)
#define MCIERR_NO_WINDOW (MCIERR_BASE + 46)
#define MCIERR_DEVICE_TYPE_REQUIRED (MCIERR_BASE + 31)
#define MCIERR_SEQ_NOMIDIPRESENT (MCIERR_BASE + 87)

struct MCI_GENERIC_PARMS {
  DWORD_PTR dwCallback;
};
struct MCI_OPEN_PARMSA {
  DWORD_PTR dwCallback;
  MCIDEVICEID wDeviceID;
  LPCSTR lpstrDeviceType;  // with MCI_OPEN_TYPE_ID: the device type number
  LPCSTR lpstrElementName;
  LPCSTR lpstrAlias;
};
typedef MCI_OPEN_PARMSA MCI_OPEN_PARMS;
struct MCI_PLAY_PARMS {
  DWORD_PTR dwCallback;
  DWORD dwFrom;
  DWORD dwTo;
};
struct MCI_SEEK_PARMS {
  DWORD_PTR dwCallback;
  DWORD dwTo;
};
struct MCI_SET_PARMS {
  DWORD_PTR dwCallback;
  DWORD dwTimeFormat;
  DWORD dwAudio;
};
struct MCI_STATUS_PARMS {
  DWORD_PTR dwCallback;
  DWORD_PTR dwReturn;
  DWORD dwItem;
  DWORD dwTrack;
};

// The MSF packing of CD positions: minutes in the low byte, then seconds, then frames.
inline DWORD MCI_MAKE_MSF(BYTE m, BYTE s, BYTE f) { return (DWORD)m | ((DWORD)s << 8) | ((DWORD)f << 16); }
inline BYTE MCI_MSF_MINUTE(DWORD msf) { return (BYTE)(msf & 0xFF); }
inline BYTE MCI_MSF_SECOND(DWORD msf) { return (BYTE)((msf >> 8) & 0xFF); }
inline BYTE MCI_MSF_FRAME(DWORD msf) { return (BYTE)((msf >> 16) & 0xFF); }

// 0 for success, else an MCIERR_* value. param points at the command's parameter block.
MCIERROR mciSendCommandA(MCIDEVICEID id, UINT msg, DWORD_PTR flags, DWORD_PTR param);

// A successful-end notification can already sit in the window's queue when a newer
// command (play, stop, seek, close) makes it stale. The hook that receives
// MM_MCINOTIFY / MCI_NOTIFY_SUCCESSFUL asks here whether it still reports the device's
// latest play; every such message must be asked about exactly once.
BOOL mciNotifyIsCurrent(MCIDEVICEID id);

// MIDI output: only the probe of the mapper is served.
struct HMIDIOUT__;
typedef HMIDIOUT__* HMIDIOUT;
#define MIDI_MAPPER ((UINT)-1)
#define CALLBACK_NULL 0x00000000u
#define MMSYSERR_NOERROR 0u
#define MMSYSERR_ERROR 1u
#define MMSYSERR_BADDEVICEID 2u
#define MMSYSERR_INVALHANDLE 5u
#define MMSYSERR_NODRIVER 6u
MMRESULT midiOutOpen(HMIDIOUT* out, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT midiOutClose(HMIDIOUT h);

namespace mci_internal {

// One open MCI device. Commands arrive under the MCI lock.
class Device {
 public:
  virtual ~Device() = default;
  virtual MCIERROR Command(UINT msg, DWORD_PTR flags, DWORD_PTR param) = 0;
  MCIDEVICEID id = 0;
};

// Serialises every command (mciSendCommandA holds it around each call).
std::recursive_mutex& CommandLock();
// Guards notification state; a leaf lock (the rendering thread takes it to post an end).
std::mutex& NotifyLock();
// Posts MM_MCINOTIFY for a device to a window (0 = no window); SUCCESSFUL ones are counted
// for mciNotifyIsCurrent. Both calls need NotifyLock held.
void PostNotify(HWND window, MCIDEVICEID id, WPARAM code);
// Marks every successful-end notification already posted for the device as stale.
void MarkNotifiesStale(MCIDEVICEID id);

// Makes the CD audio device (cdaudio.cpp); null with *error set when there is no disc.
std::unique_ptr<Device> OpenCdAudio(const char* element, MCIERROR* error);

}  // namespace mci_internal

namespace testing_hooks {
// Receives every MM_MCINOTIFY instead of the window's queue while set (empty to restore).
void SetMciNotifySink(std::function<void(HWND, UINT, WPARAM, LPARAM)> sink);
// Number of midiOutOpen calls so far.
int MidiOutOpenCount();
}  // namespace testing_hooks
