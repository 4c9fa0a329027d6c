/*
 * Implements the MCI command interface and MIDI output over the layer's MIDI synthesizer.
 * mciSendCommandA runs every command under one recursive lock, opens devices into a map under ids
 * that only grow, and hands every other command to the device's Command. The sequencer device
 * plays a parsed song and reports the end of play with MM_MCINOTIFY; a second lock guards the
 * notification state it shares with the rendering thread. Per-device counts of posted and
 * superseded success messages let mciNotifyIsCurrent tell a current message from one a later
 * command made stale.
 */
#include "platform/mci.h"

#include "platform/dsound.h"
#include "platform/midisynth.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/winuser.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace {

std::recursive_mutex& Lock() { return mci_internal::CommandLock(); }

// Example: a play ends and posts success (posted 1); a new play marks it stale (stale 1) and later
// posts its own (posted 2). The first query then returns FALSE and leaves 1 and 0; the second
// returns TRUE.
struct NotifyCount {
  int posted = 0;  // successful-end messages posted and not yet asked about
  int stale = 0;   // of those, how many a later command made stale
};

struct State {
  std::map<MCIDEVICEID, std::unique_ptr<mci_internal::Device>> devices;
  std::map<MCIDEVICEID, NotifyCount> notifies;
  MCIDEVICEID nextId = 1;  // ids are never reused, so a late message never hits a newer device
  std::function<void(HWND, UINT, WPARAM, LPARAM)> sink;
  int midiOutOpens = 0;
  int synthSource = 0;
};

State& S() {
  // Allocated once and never destroyed, so calls made while statics are torn down still find it.
  static State* s = new State;
  return *s;
}

void SynthMixSource(void*, float* out, int frames) {
  // Stereo interleaved, two floats per frame; the thread_local buffer is reused between callbacks.
  static thread_local std::vector<float> scratch;
  scratch.resize((size_t)frames * 2);
  MidiSynthRender(scratch.data(), frames, AudioDeviceRate());
  // Adds into the mix instead of overwriting the other sources.
  for (int i = 0; i < frames * 2; ++i) out[i] += scratch[i];
}

// The synthesizer joins the mixer's synthesizer line once, for the rest of the process.
void EnsureSynthSource() {
  State& s = S();
  if (s.synthSource == 0) s.synthSource = AudioAddMixSource(&SynthMixSource, nullptr, AUDIO_LINE_SYNTH);
}

// The sequencer: one MIDI file, positions in milliseconds.
class SequencerDevice : public mci_internal::Device {
 public:
  SequencerDevice(std::shared_ptr<MidiSong> song) : m_seq(song) {}
  // Stops the sequence when the device is destroyed, after MCI_CLOSE has already aborted any
  // pending notification.
  ~SequencerDevice() override { m_seq.Stop(); }

  MCIERROR Command(UINT msg, DWORD_PTR flags, DWORD_PTR param) override {
    switch (msg) {
      case MCI_CLOSE:
        // Posts ABORTED to a pending notify; mciSendCommandA destroys the device afterwards.
        Abort();
        return 0;
      case MCI_SET: {
        // A set without a time format is accepted and ignored; only milliseconds are allowed.
        if (!(flags & MCI_SET_TIME_FORMAT)) return 0;
        auto* p = reinterpret_cast<MCI_SET_PARMS*>(param);
        if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
        return p->dwTimeFormat == MCI_FORMAT_MILLISECONDS ? 0 : MCIERR_BAD_TIME_FORMAT;
      }
      case MCI_PLAY: {
        auto* p = reinterpret_cast<MCI_PLAY_PARMS*>(param);
        // The parameter block is needed only when one of these flags is set; a plain play from the
        // current position may pass null.
        if ((flags & (MCI_FROM | MCI_TO | MCI_NOTIFY)) && !p) return MCIERR_NULL_PARAMETER_BLOCK;
        DWORD from = (flags & MCI_FROM) ? p->dwFrom : m_seq.PositionMs();
        // A start equal to the length is allowed and plays nothing.
        if (from > m_seq.LengthMs()) return MCIERR_OUTOFRANGE;
        // The previous play's notify gets SUPERSEDED, and the generation bump disarms its end
        // callback before the new play starts.
        Supersede(MCI_NOTIFY_SUPERSEDED);
        unsigned generation;
        {
          std::lock_guard<std::mutex> g(mci_internal::NotifyLock());
          m_ns->id = id;
          m_ns->notify = (flags & MCI_NOTIFY) != 0;
          m_ns->window = m_ns->notify ? (HWND)p->dwCallback : nullptr;
          generation = m_ns->generation;
        }
        // The callback holds its own reference, so the state outlives the device if the song ends
        // after closing.
        std::shared_ptr<NotifyState> ns = m_ns;
        m_seq.Play(from, [ns, generation]() { OnEnd(ns, generation); });
        return 0;
      }
      case MCI_STOP:
      case MCI_PAUSE:
        Abort();
        m_seq.Stop();
        return 0;
      case MCI_SEEK: {
        auto* p = reinterpret_cast<MCI_SEEK_PARMS*>(param);
        // Without a flag the seek goes to the end; MCI_SEEK_TO_START gives 0, and only MCI_TO
        // needs the block.
        DWORD to = 0;
        if (flags & MCI_TO) {
          if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
          to = p->dwTo;
        } else if (!(flags & MCI_SEEK_TO_START)) {
          to = m_seq.LengthMs();
        }
        // Checked before the abort, so an out-of-range seek leaves playback and its notify
        // untouched.
        if (to > m_seq.LengthMs()) return MCIERR_OUTOFRANGE;
        // A seek stops the sequencer, as on the system's device.
        Abort();
        m_seq.Stop();
        m_seq.Seek(to);
        return 0;
      }
      case MCI_STATUS: {
        auto* p = reinterpret_cast<MCI_STATUS_PARMS*>(param);
        if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
        if (!(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
        switch (p->dwItem) {
          case MCI_STATUS_LENGTH: p->dwReturn = m_seq.LengthMs(); return 0;
          case MCI_STATUS_POSITION: p->dwReturn = m_seq.PositionMs(); return 0;
          case MCI_STATUS_MODE: p->dwReturn = m_seq.IsPlaying() ? MCI_MODE_PLAY : MCI_MODE_STOP; return 0;
          case MCI_STATUS_NUMBER_OF_TRACKS: p->dwReturn = 1; return 0;
          case MCI_STATUS_TIME_FORMAT: p->dwReturn = MCI_FORMAT_MILLISECONDS; return 0;
          case MCI_STATUS_READY:
          case MCI_STATUS_MEDIA_PRESENT: p->dwReturn = TRUE; return 0;
        }
        // Any item not listed here, with the block left unchanged.
        return MCIERR_UNSUPPORTED_FUNCTION;
      }
    }
    return MCIERR_UNRECOGNIZED_COMMAND;
  }

 private:
  // Shared with the end callback, which may still run in the rendering thread after the
  // device has gone. Guarded by the notification lock.
  struct NotifyState {
    MCIDEVICEID id = 0;
    bool notify = false;
    HWND window = nullptr;
    unsigned generation = 0;
  };

  // The rendering thread reached the end of the song; a play that a later command
  // replaced posts nothing more.
  static void OnEnd(const std::shared_ptr<NotifyState>& ns, unsigned generation) {
    std::lock_guard<std::mutex> g(mci_internal::NotifyLock());
    // A callback from a replaced play, or one whose notify was already sent, posts nothing;
    // clearing notify keeps the end to one message.
    if (generation != ns->generation || !ns->notify) return;
    ns->notify = false;
    mci_internal::PostNotify(ns->window, ns->id, MCI_NOTIFY_SUCCESSFUL);
  }
  // A new command ends the pending notification of the previous play.
  void Supersede(WPARAM code) {
    std::lock_guard<std::mutex> g(mci_internal::NotifyLock());
    // After the bump any end callback of the earlier play finds a mismatch, and success messages
    // already posted become stale before the new code goes out.
    ++m_ns->generation;
    mci_internal::MarkNotifiesStale(id);
    if (m_ns->notify) mci_internal::PostNotify(m_ns->window, id, code);
    m_ns->notify = false;
  }
  void Abort() { Supersede(MCI_NOTIFY_ABORTED); }

  MidiSequence m_seq;
  std::shared_ptr<NotifyState> m_ns = std::make_shared<NotifyState>();
};

MCIERROR OpenSequencer(const char* element, std::unique_ptr<mci_internal::Device>* out) {
  if (!MidiSynthAvailable()) return MCIERR_SEQ_NOMIDIPRESENT;
  if (!element || !*element) return MCIERR_FILE_NOT_FOUND;
  // An empty host path counts as a missing file.
  std::string host = MapToHostPath(element);
  if (host.empty()) return MCIERR_FILE_NOT_FOUND;
  FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return MCIERR_FILE_NOT_FOUND;
  std::vector<BYTE> bytes;
  BYTE chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + n);
    // Reading stops past 64 MiB, and the check below then rejects the file.
    if (bytes.size() > (64u << 20)) break;  // no MIDI file is this large
  }
  std::fclose(f);
  auto song = std::make_shared<MidiSong>();
  std::string why;
  if (bytes.size() > (64u << 20) || !song->Parse(bytes.data(), bytes.size(), &why)) return MCIERR_INVALID_FILE;
  // The synthesizer joins the mix only after a file parses.
  EnsureSynthSource();
  *out = std::make_unique<SequencerDevice>(std::move(song));
  return 0;
}

}  // namespace

namespace mci_internal {

std::recursive_mutex& CommandLock() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

std::mutex& NotifyLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}

// Callers hold the notification lock, which guards the notify counts and the sink.
void PostNotify(HWND window, MCIDEVICEID id, WPARAM code) {
  State& s = S();
  bool posted;
  // A test sink stands in for the window, and its messages always count as posted.
  if (s.sink) {
    s.sink(window, MM_MCINOTIFY, code, (LPARAM)id);
    posted = true;
  } else {
    posted = window && PostMessageA(window, MM_MCINOTIFY, code, (LPARAM)id);
  }
  // Only messages that can arrive are counted, so that a lost one never makes a later
  // one look stale.
  if (posted && code == MCI_NOTIFY_SUCCESSFUL) s.notifies[id].posted++;
}

void MarkNotifiesStale(MCIDEVICEID id) {
  auto it = S().notifies.find(id);
  // Every message already posted and not yet asked about becomes stale.
  if (it != S().notifies.end()) it->second.stale = it->second.posted;
}

}  // namespace mci_internal

BOOL mciNotifyIsCurrent(MCIDEVICEID id) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  // Taken in the same order as a command that supersedes, command lock first, so the two cannot
  // deadlock.
  std::lock_guard<std::mutex> n(mci_internal::NotifyLock());
  State& s = S();
  auto it = s.notifies.find(id);
  // With no counted message outstanding, the answer is only whether the device is still open.
  if (it == s.notifies.end() || it->second.posted == 0) return s.devices.count(id) != 0;
  // Each query uses up one posted message, stale ones first, so these return FALSE.
  it->second.posted--;
  if (it->second.stale > 0) {
    it->second.stale--;
    return FALSE;
  }
  // A fresh message is current only while its device stays open.
  return s.devices.count(id) != 0;
}

MCIERROR mciSendCommandA(MCIDEVICEID id, UINT msg, DWORD_PTR flags, DWORD_PTR param) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  State& s = S();
  if (msg == MCI_OPEN) {
    auto* p = reinterpret_cast<MCI_OPEN_PARMSA*>(param);
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    if (!(flags & MCI_OPEN_TYPE)) return MCIERR_DEVICE_TYPE_REQUIRED;
    DWORD type = 0;
    if (flags & MCI_OPEN_TYPE_ID) {
      // With MCI_OPEN_TYPE_ID the type id sits in the low word of the name field.
      type = LOWORD((DWORD_PTR)p->lpstrDeviceType);
    } else {
      const char* name = p->lpstrDeviceType ? p->lpstrDeviceType : "";
      std::string lower;
      // ASCII lowering, so "Sequencer" and "CDAudio" match too.
      for (const char* c = name; *c; ++c) lower += (char)((*c >= 'A' && *c <= 'Z') ? *c + 32 : *c);
      if (lower == "sequencer") type = MCI_DEVTYPE_SEQUENCER;
      if (lower == "cdaudio") type = MCI_DEVTYPE_CD_AUDIO;
    }
    const char* element = (flags & MCI_OPEN_ELEMENT) ? p->lpstrElementName : nullptr;
    std::unique_ptr<mci_internal::Device> dev;
    MCIERROR err;
    if (type == MCI_DEVTYPE_SEQUENCER)
      err = OpenSequencer(element, &dev);
    else if (type == MCI_DEVTYPE_CD_AUDIO)
      dev = mci_internal::OpenCdAudio(element, &err);
    else
      err = MCIERR_INVALID_DEVICE_NAME;
    // A failed open that reported no error becomes MCIERR_HARDWARE.
    if (!dev) return err ? err : MCIERR_HARDWARE;
    dev->id = s.nextId++;
    p->wDeviceID = dev->id;
    s.devices[dev->id] = std::move(dev);
    return 0;
  }
  auto it = s.devices.find(id);
  if (it == s.devices.end()) return MCIERR_INVALID_DEVICE_ID;
  // Commands run under the command lock, so two commands never overlap on a device.
  MCIERROR err = it->second->Command(msg, flags, param);
  if (msg == MCI_CLOSE && err == 0) {
    // doomed is declared before the notification lock, so the device is destroyed only after that
    // lock is released; messages posted before the close turn stale.
    std::unique_ptr<mci_internal::Device> doomed = std::move(it->second);
    s.devices.erase(it);
    std::lock_guard<std::mutex> n(mci_internal::NotifyLock());
    mci_internal::MarkNotifiesStale(id);
  }
  return err;
}

MMRESULT midiOutOpen(HMIDIOUT* out, UINT deviceId, DWORD_PTR, DWORD_PTR, DWORD) {
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    // Counted before the argument checks, so failed opens count too.
    S().midiOutOpens++;
  }
  if (!out) return MMSYSERR_INVALHANDLE;
  *out = nullptr;
  if (deviceId != MIDI_MAPPER && deviceId != 0) return MMSYSERR_BADDEVICEID;
  if (!MidiSynthAvailable()) return MMSYSERR_NODRIVER;
  // Every handle is this token's address; midiOutClose accepts any non-null handle.
  static char token;
  *out = reinterpret_cast<HMIDIOUT>(&token);
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT h) { return h ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE; }

namespace testing_hooks {
void SetMciNotifySink(std::function<void(HWND, UINT, WPARAM, LPARAM)> sink) {
  // Replaced under the notification lock, which every caller of PostNotify holds.
  std::lock_guard<std::mutex> g(mci_internal::NotifyLock());
  S().sink = std::move(sink);
}
int MidiOutOpenCount() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return S().midiOutOpens;
}
}  // namespace testing_hooks
