/*
 * Implements DirectSound device and secondary-buffer objects on top of audio::Core, the shared
 * software mixer. CreateDirectSoundObject makes an uninitialised DirectSound, and Initialize opens
 * the mixer device. After that, CreateSoundBuffer and DuplicateSoundBuffer hand out
 * DirectSoundBuffer objects, each of which registers one audio::Voice with the mixer for its whole
 * lifetime. Buffer calls that read or change voice or sample state take the mixer's mutex first.
 * Sample bytes and the lost flag live in a SoundData shared by a buffer and its duplicates, while
 * cursor, gains and frequency belong to each voice. The testing_hooks functions drive the mixer by
 * hand and record volume calls.
 */
#include "platform/dsound.h"

#include "platform/audio_sdl.h"
#include "platform/testing_audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

// Counts every DirectSound ever constructed; nothing decrements it, so DirectSoundObjectsCreated
// reports a running total.
std::atomic<int> g_objectsCreated{0};
// Guards g_recordVolumes and g_volumeCalls; it is separate from the mixer's mutex, and SetVolume
// takes it without holding any mixer lock.
std::mutex g_recordMutex;
bool g_recordVolumes = false;
std::vector<LONG> g_volumeCalls;

class DirectSoundBuffer : public IDirectSoundBuffer {
 public:
  // Registers the voice under the mixer lock; only Release removes it, right before the object
  // deletes itself, so the mixer is never left holding a freed voice.
  DirectSoundBuffer(std::shared_ptr<audio::SoundData> data, DWORD flags) : m_flags(flags) {
    m_voice.data = std::move(data);
    std::lock_guard<std::mutex> lock(Core().Mutex());
    Core().AddVoice(&m_voice);
  }

  ULONG AddRef() override { return ++m_refs; }
  // The count starts at 1 from creation; at zero the voice leaves the mixer under its lock before
  // delete, and 0 is returned.
  ULONG Release() override {
    ULONG r = --m_refs;
    if (r == 0) {
      {
        std::lock_guard<std::mutex> lock(Core().Mutex());
        Core().RemoveVoice(&m_voice);
      }
      delete this;
    }
    return r;
  }

  // The voice position is fixed point with the whole frame in the upper 32 bits, so the play
  // cursor is frame times block align: pos = 100 << 32 with 4-byte frames gives 400. A cursor at
  // or past the end reads as 0. While playing, the write cursor is LeadBytes ahead, wrapping
  // modulo the size; when stopped, both cursors are equal.
  HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override {
    std::lock_guard<std::mutex> lock(Core().Mutex());
    const DWORD size = Size();
    const DWORD align = Format().nBlockAlign;
    DWORD p = (DWORD)((m_voice.pos >> 32) * align);
    if (p >= size) p = 0;
    DWORD w = p;
    if (m_voice.playing) w = (DWORD)(((uint64_t)p + LeadBytes()) % size);
    if (play) *play = p;
    if (write) *write = w;
    return DS_OK;
  }

  // With no format pointer only the needed size is reported; otherwise at most sizeAllocated bytes
  // are copied, and *sizeWritten says how many.
  HRESULT GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) override {
    const DWORD n = sizeof(WAVEFORMATEX);
    if (!format) {
      if (!sizeWritten) return DSERR_INVALIDPARAM;
      *sizeWritten = n;
      return DS_OK;
    }
    const DWORD copy = std::min(n, sizeAllocated);
    std::memcpy(format, &Format(), copy);
    if (sizeWritten) *sizeWritten = copy;
    return DS_OK;
  }

  HRESULT GetVolume(LPLONG volume) override {
    // Each getter and setter for a control fails unless the matching DSBCAPS_CTRL flag was given
    // when the buffer was created.
    if (!(m_flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (!volume) return DSERR_INVALIDPARAM;
    *volume = m_volume;
    return DS_OK;
  }

  HRESULT GetPan(LPLONG pan) override {
    if (!(m_flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (!pan) return DSERR_INVALIDPARAM;
    *pan = m_pan;
    return DS_OK;
  }

  HRESULT GetFrequency(LPDWORD frequency) override {
    if (!(m_flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    if (!frequency) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(Core().Mutex());
    *frequency = m_voice.frequency ? m_voice.frequency : Format().nSamplesPerSec;
    return DS_OK;
  }

  HRESULT GetStatus(LPDWORD status) override {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(Core().Mutex());
    DWORD s = 0;
    // LOOPING is reported only together with PLAYING. The lost flag comes from the shared data, so
    // a lost buffer shows as lost on its duplicates too.
    if (m_voice.playing) s |= DSBSTATUS_PLAYING | (m_voice.looping ? DSBSTATUS_LOOPING : 0);
    if (m_voice.data->lost) s |= DSBSTATUS_BUFFERLOST;
    *status = s;
    return DS_OK;
  }

  HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* ptr1, LPDWORD bytes1, LPVOID* ptr2,
               LPDWORD bytes2, DWORD flags) override {
    if (!ptr1 || !bytes1) return DSERR_INVALIDPARAM;
    const DWORD size = Size();
    // This must run before the mixer lock below is taken, because GetCurrentPosition takes the
    // same mutex itself.
    if (flags & DSBLOCK_FROMWRITECURSOR) GetCurrentPosition(nullptr, &offset);
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
    // The offset is checked after any replacement by the write cursor, and ENTIREBUFFER asks for
    // the full size.
    if (bytes == 0 || bytes > size || offset >= size) return DSERR_INVALIDPARAM;
    if (m_locked) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> lock(Core().Mutex());
    if (m_voice.data->lost) return DSERR_BUFFERLOST;
    // The region wraps. For example, size 1000, offset 900 and bytes 300 give n1 = 100 from the
    // tail and n2 = 200 from the start, copied one after the other into m_staging.
    DWORD n1 = std::min(bytes, size - offset);
    DWORD n2 = bytes - n1;
    if (!ptr2) n2 = 0;  // no room to hand out the wrapped part
    const BYTE* src = m_voice.data->bytes.data();
    m_staging.assign(src + offset, src + offset + n1);
    m_staging.insert(m_staging.end(), src, src + n2);
    // Remembered so that Unlock writes back to the same places and never more than was handed out.
    m_lockOffset = offset;
    m_lock1 = n1;
    m_lock2 = n2;
    m_locked = true;
    *ptr1 = m_staging.data();
    *bytes1 = n1;
    if (ptr2) *ptr2 = n2 ? m_staging.data() + n1 : nullptr;
    if (bytes2) *bytes2 = n2;
    return DS_OK;
  }

  HRESULT Unlock(LPVOID ptr1, DWORD bytes1, LPVOID ptr2, DWORD bytes2) override {
    // Only the pointer that Lock returned is accepted. Byte counts are clamped to the locked
    // sizes, so a caller can shorten the commit but not extend it.
    if (!m_locked || ptr1 != m_staging.data()) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(Core().Mutex());
    BYTE* dst = m_voice.data->bytes.data();
    const DWORD n1 = std::min(bytes1, m_lock1);
    std::memcpy(dst + m_lockOffset, m_staging.data(), n1);
    // The wrapped part goes to the start of the buffer, taken from the staging bytes right after
    // the first part.
    if (ptr2 && m_lock2) std::memcpy(dst, m_staging.data() + m_lock1, std::min(bytes2, m_lock2));
    m_locked = false;
    return DS_OK;
  }

  // Play keeps the current position and ignores reserved and priority; the looping flag is taken
  // afresh on every call.
  HRESULT Play(DWORD, DWORD, DWORD flags) override {
    std::lock_guard<std::mutex> lock(Core().Mutex());
    if (m_voice.data->lost) return DSERR_BUFFERLOST;
    m_voice.playing = true;
    m_voice.looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
  }

  HRESULT SetCurrentPosition(DWORD position) override {
    if (position >= Size()) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(Core().Mutex());
    // Rounds down to a whole frame and clears the fraction: position 7 with 4-byte frames gives
    // frame 1, which reads back as 4.
    m_voice.pos = (uint64_t)(position / Format().nBlockAlign) << 32;
    return DS_OK;
  }

  // The format is fixed when the buffer is created.
  HRESULT SetFormat(LPCWAVEFORMATEX) override { return DSERR_INVALIDCALL; }

  HRESULT SetVolume(LONG volume) override {
    if (!(m_flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    // The clamped value is both recorded and stored, so after SetVolume(-20000) GetVolume returns
    // DSBVOLUME_MIN.
    volume = std::clamp<LONG>(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
    {
      std::lock_guard<std::mutex> lock(g_recordMutex);
      if (g_recordVolumes) g_volumeCalls.push_back(volume);
    }
    m_volume = volume;
    UpdateGains();
    return DS_OK;
  }

  HRESULT SetPan(LONG pan) override {
    if (!(m_flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    m_pan = std::clamp<LONG>(pan, DSBPAN_LEFT, DSBPAN_RIGHT);
    UpdateGains();
    return DS_OK;
  }

  HRESULT SetFrequency(DWORD frequency) override {
    if (!(m_flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // DSBFREQUENCY_ORIGINAL is accepted and stored as 0, which GetFrequency and LeadBytes read as
    // the buffer's own rate.
    if (frequency != DSBFREQUENCY_ORIGINAL &&
        (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
      return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(Core().Mutex());
    m_voice.frequency = frequency;
    return DS_OK;
  }

  HRESULT Stop() override {
    std::lock_guard<std::mutex> lock(Core().Mutex());
    m_voice.playing = false;
    return DS_OK;
  }

  HRESULT Restore() override {
    std::lock_guard<std::mutex> lock(Core().Mutex());
    // Only the flag on the shared data is cleared; the sample bytes are left as they are.
    m_voice.data->lost = false;
    return DS_OK;
  }

  // The duplicate shares the data and copies volume, pan, frequency and gains; position and play
  // state are not copied. Its constructor registers the new voice before the mixer lock is taken
  // here.
  DirectSoundBuffer* Duplicate() {
    auto* dup = new DirectSoundBuffer(m_voice.data, m_flags);
    dup->m_volume = m_volume;
    dup->m_pan = m_pan;
    std::lock_guard<std::mutex> lock(Core().Mutex());
    dup->m_voice.frequency = m_voice.frequency;
    dup->m_voice.gainLeft = m_voice.gainLeft;
    dup->m_voice.gainRight = m_voice.gainRight;
    return dup;
  }

  void SetLost(bool lost) {
    std::lock_guard<std::mutex> lock(Core().Mutex());
    m_voice.data->lost = lost;
  }

 private:
  ~DirectSoundBuffer() override = default;

  static audio::Core& Core() { return audio::Core::Get(); }
  const WAVEFORMATEX& Format() const { return m_voice.data->format; }
  DWORD Size() const { return (DWORD)m_voice.data->bytes.size(); }

  // About one mix period ahead of the play cursor, in whole frames.
  DWORD LeadBytes() const {
    const WAVEFORMATEX& f = Format();
    const DWORD rate = m_voice.frequency ? m_voice.frequency : f.nSamplesPerSec;
    // Frames per mix period are scaled from the device rate to the buffer's rate, rounded up. A
    // 1024-frame period at 48000 Hz with a 22050 Hz buffer gives ceil(470.4) = 471 frames, or 942
    // bytes for 16-bit mono. A lead of the whole buffer or more is cut to one frame short of it,
    // so the write cursor stays apart from the play cursor; a one-frame buffer gets 0.
    uint64_t frames =
        ((uint64_t)Core().PeriodFrames() * rate + Core().Rate() - 1) / (uint64_t)Core().Rate();
    uint64_t bytes = frames * f.nBlockAlign;
    const DWORD size = Size();
    if (bytes >= size) bytes = size > f.nBlockAlign ? size - f.nBlockAlign : 0;
    return (DWORD)bytes;
  }

  // Pan lowers only the opposite side: a positive pan reduces the left gain through
  // VolumeToGain(-pan), and a negative pan reduces the right. Both sides also carry the volume
  // gain. The gains are computed outside the mixer lock and stored inside it.
  void UpdateGains() {
    const float g = audio::VolumeToGain(m_volume);
    const float left = m_pan > 0 ? audio::VolumeToGain(-m_pan) : 1.0f;
    const float right = m_pan < 0 ? audio::VolumeToGain(m_pan) : 1.0f;
    std::lock_guard<std::mutex> lock(Core().Mutex());
    m_voice.gainLeft = g * left;
    m_voice.gainRight = g * right;
  }

  std::atomic<ULONG> m_refs{1};
  audio::Voice m_voice;
  DWORD m_flags;
  LONG m_volume = 0;
  LONG m_pan = 0;
  // Holds Lock's copy of the region until Unlock. m_lockOffset is where the first part starts, and
  // m_lock1 and m_lock2 are the sizes of the two parts.
  std::vector<BYTE> m_staging;
  DWORD m_lockOffset = 0;
  DWORD m_lock1 = 0;
  DWORD m_lock2 = 0;
  bool m_locked = false;
};

// Accepts PCM, mono or stereo, 8 or 16 bits, a rate within the DSBFREQUENCY range, and a block
// align of exactly one frame (stereo 16-bit needs 4).
bool IsPlayableFormat(const WAVEFORMATEX* f) {
  if (!f || f->wFormatTag != WAVE_FORMAT_PCM) return false;
  if (f->nChannels < 1 || f->nChannels > 2) return false;
  if (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) return false;
  if (f->nSamplesPerSec < DSBFREQUENCY_MIN || f->nSamplesPerSec > DSBFREQUENCY_MAX) return false;
  return f->nBlockAlign == f->nChannels * f->wBitsPerSample / 8;
}

class DirectSound : public IDirectSound {
 public:
  DirectSound() { ++g_objectsCreated; }

  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG r = --m_refs;
    if (r == 0) {
      // Closes the mixer device only if Initialize opened it.
      if (m_initialized) audio::Core::Get().CloseDevice();
      delete this;
    }
    return r;
  }

  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, void*) override {
    if (!buffer || !desc) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (!m_initialized) return DSERR_UNINITIALIZED;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_UNSUPPORTED;
    if (!IsPlayableFormat(desc->lpwfxFormat)) return DSERR_BADFORMAT;
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
      return DSERR_INVALIDPARAM;
    auto data = std::make_shared<audio::SoundData>();
    data->format = *desc->lpwfxFormat;
    // Only the fixed header is kept, so no extra bytes are claimed.
    data->format.cbSize = 0;
    // The mixer goes by rate and block size; the stated byte rate is made to agree.
    data->format.nAvgBytesPerSec = data->format.nSamplesPerSec * data->format.nBlockAlign;
    // Buffers start silent: readers may leave the end unwritten.
    data->bytes.assign(desc->dwBufferBytes, data->format.wBitsPerSample == 8 ? 0x80 : 0);
    *buffer = new DirectSoundBuffer(std::move(data), desc->dwFlags);
    return DS_OK;
  }

  HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER source,
                               LPDIRECTSOUNDBUFFER* duplicate) override {
    if (!duplicate) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    // Null and any object not made here both fail the cast.
    auto* src = dynamic_cast<DirectSoundBuffer*>(source);
    if (!src) return DSERR_INVALIDPARAM;
    if (!m_initialized) return DSERR_UNINITIALIZED;
    *duplicate = src->Duplicate();
    return DS_OK;
  }

  HRESULT SetCooperativeLevel(HWND, DWORD level) override {
    if (!m_initialized) return DSERR_UNINITIALIZED;
    // Only the range NORMAL..EXCLUSIVE is checked; the window is ignored.
    return level >= DSSCL_NORMAL && level <= DSSCL_EXCLUSIVE ? DS_OK : DSERR_INVALIDPARAM;
  }

  HRESULT Initialize(const void*) override {
    if (m_initialized) return DSERR_ALREADYINITIALIZED;
    // A failure queued by FailNextDirectSoundInitialize is consumed here, once, and leaves the
    // object uninitialised.
    if (testing_hooks::TakeDirectSoundInitFailure()) return DSERR_NODRIVER;
    audio::Core::Get().OpenDevice();
    m_initialized = true;
    return DS_OK;
  }

 private:
  ~DirectSound() override = default;
  std::atomic<ULONG> m_refs{1};
  bool m_initialized = false;
};

bool g_failNextInit = false;

}  // namespace

HRESULT CreateDirectSoundObject(LPDIRECTSOUND* object) {
  if (!object) return E_POINTER;
  *object = new DirectSound();
  return S_OK;
}

namespace testing_hooks {

void UseManualAudio(bool on) { audio::Core::Get().SetManual(on); }

std::vector<short> RenderAudio(int frames) {
  // Two shorts per frame of interleaved stereo; a negative count gives an empty vector.
  std::vector<short> out((size_t)std::max(frames, 0) * 2);
  audio::Core::Get().Mix(out.data(), frames);
  return out;
}

void SetSoundBufferLost(IDirectSoundBuffer* buffer, bool lost) {
  if (auto* b = dynamic_cast<DirectSoundBuffer*>(buffer)) b->SetLost(lost);
}

void SetAllSoundBuffersLost() { audio::Core::Get().MarkAllLost(); }

void RecordSoundVolumes(bool on) {
  std::lock_guard<std::mutex> lock(g_recordMutex);
  // Turning recording on or off both drop any earlier entries.
  g_recordVolumes = on;
  g_volumeCalls.clear();
}

std::vector<LONG> TakeSoundVolumes() {
  std::lock_guard<std::mutex> lock(g_recordMutex);
  std::vector<LONG> v;
  // The swap hands back the list and leaves it empty; recording stays as it was set.
  v.swap(g_volumeCalls);
  return v;
}

int DirectSoundObjectsCreated() { return g_objectsCreated; }

void FailNextDirectSoundInitialize() { g_failNextInit = true; }

bool TakeDirectSoundInitFailure() {
  // Reads and clears the flag, so one request fails exactly one Initialize.
  bool f = g_failNextInit;
  g_failNextInit = false;
  return f;
}

}  // namespace testing_hooks
