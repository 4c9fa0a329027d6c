// DirectSound-shaped device and buffers over the layer's software mixer.
//
// Secondary buffers hold 8-bit (unsigned) or 16-bit (signed) PCM, mono or stereo, at any
// rate from 100 to 100000 Hz; the mixer resamples them to the device rate. Every method may
// be called from any thread; the mixer runs in the audio callback (or in the test hook
// testing_hooks::RenderAudio, see platform/testing.h).
#pragma once

#include "platform/waveformat.h"
#include "platform/win32types.h"

#define DS_OK ((HRESULT)0)
#define DSERR_ALLOCATED ((HRESULT)0x8878000AL)
#define DSERR_CONTROLUNAVAIL ((HRESULT)0x8878001EL)
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_INVALIDCALL ((HRESULT)0x88780032L)
#define DSERR_GENERIC E_FAIL
#define DSERR_PRIOLEVELNEEDED ((HRESULT)0x88780046L)
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_BADFORMAT ((HRESULT)0x88780064L)
#define DSERR_UNSUPPORTED E_NOTIMPL
#define DSERR_NODRIVER ((HRESULT)0x88780078L)
#define DSERR_ALREADYINITIALIZED ((HRESULT)0x88780082L)
#define DSERR_BUFFERLOST ((HRESULT)0x88780096L)
#define DSERR_UNINITIALIZED ((HRESULT)0x887800AAL)

#define DSSCL_NORMAL 0x00000001u
#define DSSCL_PRIORITY 0x00000002u
#define DSSCL_EXCLUSIVE 0x00000003u

#define DSBCAPS_PRIMARYBUFFER 0x00000001u
#define DSBCAPS_STATIC 0x00000002u
#define DSBCAPS_LOCHARDWARE 0x00000004u
#define DSBCAPS_LOCSOFTWARE 0x00000008u
#define DSBCAPS_CTRLFREQUENCY 0x00000020u
#define DSBCAPS_CTRLPAN 0x00000040u
#define DSBCAPS_CTRLVOLUME 0x00000080u
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100u
#define DSBCAPS_STICKYFOCUS 0x00004000u
#define DSBCAPS_GLOBALFOCUS 0x00008000u
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000u

#define DSBPLAY_LOOPING 0x00000001u

#define DSBSTATUS_PLAYING 0x00000001u
#define DSBSTATUS_BUFFERLOST 0x00000002u
#define DSBSTATUS_LOOPING 0x00000004u

#define DSBLOCK_FROMWRITECURSOR 0x00000001u
#define DSBLOCK_ENTIREBUFFER 0x00000002u

#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000
#define DSBFREQUENCY_ORIGINAL 0u
#define DSBFREQUENCY_MIN 100u
#define DSBFREQUENCY_MAX 100000u
#define DSBSIZE_MIN 4u
#define DSBSIZE_MAX 0x0FFFFFFFu

struct DSBUFFERDESC {
  DWORD dwSize;  // 20 in the engine's calls; not checked
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  LPWAVEFORMATEX lpwfxFormat;
};
typedef DSBUFFERDESC* LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

class IDirectSoundBuffer {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Play and write cursors in bytes. Both advance once per mix period, not continuously;
  // while playing, write = play + about one period (mod size).
  virtual HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) = 0;
  virtual HRESULT GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) = 0;
  virtual HRESULT GetVolume(LPLONG volume) = 0;
  virtual HRESULT GetPan(LPLONG pan) = 0;
  virtual HRESULT GetFrequency(LPDWORD frequency) = 0;
  virtual HRESULT GetStatus(LPDWORD status) = 0;
  // One region only (the second is always null/0); 0 bytes fails with DSERR_INVALIDPARAM.
  // The region is a staging copy that Unlock commits under the mixer's lock.
  virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* ptr1, LPDWORD bytes1, LPVOID* ptr2,
                       LPDWORD bytes2, DWORD flags) = 0;
  virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
  virtual HRESULT SetCurrentPosition(DWORD position) = 0;
  virtual HRESULT SetFormat(LPCWAVEFORMATEX format) = 0;
  // Hundredths of a decibel, DSBVOLUME_MIN..DSBVOLUME_MAX (values outside are clamped);
  // DSBVOLUME_MIN is exact silence.
  virtual HRESULT SetVolume(LONG volume) = 0;
  virtual HRESULT SetPan(LONG pan) = 0;
  // 0 (the buffer's own rate) or DSBFREQUENCY_MIN..DSBFREQUENCY_MAX.
  virtual HRESULT SetFrequency(DWORD frequency) = 0;
  virtual HRESULT Stop() = 0;  // keeps the position
  virtual HRESULT Unlock(LPVOID ptr1, DWORD bytes1, LPVOID ptr2, DWORD bytes2) = 0;
  virtual HRESULT Restore() = 0;

 protected:
  virtual ~IDirectSoundBuffer() = default;
};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

class IDirectSound {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer,
                                    void* outer) = 0;
  // The duplicate shares the source's data and has its own cursor, volume, pan,
  // frequency and status. A null source fails.
  virtual HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER source,
                                       LPDIRECTSOUNDBUFFER* duplicate) = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
  // Opens the output device (null = the default one). Falls back to SDL's dummy driver
  // when no real device opens, so buffers still play silently and cursors advance.
  virtual HRESULT Initialize(const void* deviceGuid) = 0;

 protected:
  virtual ~IDirectSound() = default;
};
typedef IDirectSound* LPDIRECTSOUND;

// Stands in for CoCreateInstance(CLSID_DirectSound): a new, not yet initialised device object.
HRESULT CreateDirectSoundObject(LPDIRECTSOUND* object);

// Extra sources rendered into the mix (the MIDI synthesizer). The callback runs in the
// audio thread with the mixer locked: it must ADD interleaved stereo float samples
// (full scale +-1.0) at AudioDeviceRate() into `out` for `frames` frames. The source is
// scaled by the gain of its mixer line (AUDIO_LINE_SYNTH for MIDI) and the speakers line.
enum { AUDIO_LINE_SPEAKERS = 0, AUDIO_LINE_WAVEOUT = 1, AUDIO_LINE_SYNTH = 2, AUDIO_LINE_CD = 3 };
typedef void (*AudioMixSourceFn)(void* user, float* out, int frames);
int AudioAddMixSource(AudioMixSourceFn fn, void* user, int line);  // returns an id > 0
// After this returns, the callback is not running and will not run again.
void AudioRemoveMixSource(int id);
// Sample rate of the mix (the device's output rate).
int AudioDeviceRate();
