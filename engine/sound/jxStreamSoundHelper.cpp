/*
 * Streams PCM from a reader into a DirectSound ring buffer. CreateDirectSoundBuffer sizes the ring
 * from a number of seconds and fills it with silence. UpdateDirectSound then copies reader data in
 * at the write cursor, wrapping by modulo, and carries any bytes it could not deliver in
 * m_dwPending to the next call. FillSilence writes silence at the same cursor, and Seek rewinds
 * the cursor and moves the reader. Each helper holds one count on the shared sound device from
 * construction to destruction.
 */
#include "engine/sound/jxStreamSoundHelper.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/sound/CDirectSound.h"
#include "platform/sjis.h"

#include <cstring>

// Returns null instead of building a helper whose later calls would go through a null device or
// reader.
jxStreamSoundHelper* CreateStreamSoundHelper(IDirectSound* device, IPCMReader* reader) {
  if (!device || !reader) return nullptr;
  return new jxStreamSoundHelper(device, reader);
}

jxStreamSoundHelper::jxStreamSoundHelper(IDirectSound* device, IPCMReader* reader)
    : m_lpDirectSound(device),
      m_lpDSBuffer(nullptr),
      m_lpReader(reader),
      m_dwPending(0),
      m_dwWrite(0),
      m_dwReserved(0),
      m_dwBufferSize(0),
      m_lSeconds(0) {
  CDirectSound::AddSoundRef();
}

jxStreamSoundHelper::~jxStreamSoundHelper() {
  if (m_lpDSBuffer) {
    m_lpDSBuffer->Stop();
    m_lpDSBuffer->Release();
    m_lpDSBuffer = nullptr;
  }
  CDirectSound::ReleaseSoundRef();
}

// Keeps the buffer and the reader position. With m_dwBufferSize at 0, UpdateDirectSound and
// FillSilence return 0 until a new buffer is created.
void jxStreamSoundHelper::Reset() {
  m_dwPending = 0;
  m_dwWrite = 0;
  m_dwReserved = 0;
  m_dwBufferSize = 0;
}

IDirectSoundBuffer* jxStreamSoundHelper::CreateDirectSoundBuffer(long seconds) {
  WAVEFORMATEX* format = m_lpReader->GetFormat();
  m_lSeconds = seconds;
  m_dwBufferSize = m_lpReader->SecToByte(seconds);
  DSBUFFERDESC desc{};
  desc.dwSize = 20;
  desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE;
  desc.dwBufferBytes = m_dwBufferSize;
  desc.lpwfxFormat = format;
  IDirectSoundBuffer* buffer = nullptr;
  // A null format skips the device call and is reported as DSERR_BADFORMAT.
  HRESULT hr = format ? m_lpDirectSound->CreateSoundBuffer(&desc, &buffer, nullptr) : DSERR_BADFORMAT;
  if (FAILED(hr) || !buffer) {
    ErrorLog.Out(SJ("jxStreamSoundHelper::CreateDirectSoundBufferのCreateSoundBuffer()で失敗！:%x"), (unsigned)hr);
    return nullptr;
  }
  // The old buffer is released only after the new one exists, so a failed create leaves the
  // previous buffer in place.
  if (m_lpDSBuffer) m_lpDSBuffer->Release();
  m_lpDSBuffer = buffer;
  ClearBuffer();
  return m_lpDSBuffer;
}

BYTE jxStreamSoundHelper::SilenceByte() const {
  WAVEFORMATEX* f = m_lpReader->GetFormat();
  // 8-bit PCM is unsigned, so its silence is 0x80; wider samples are signed, so their silence is
  // 0.
  return (f && f->wBitsPerSample == 8) ? 0x80 : 0x00;
}

int jxStreamSoundHelper::ClearBuffer() {
  if (!m_lpDSBuffer) return 1;
  void* p = nullptr;
  DWORD n = 0;
  // Locks the whole ring from offset 0. The result is 1 when there is no buffer or the lock fails,
  // 2 when the unlock fails, and 0 when the ring is filled.
  HRESULT hr = CDirectSound::LockRestoring(m_lpDSBuffer, 0, m_dwBufferSize, &p, &n);
  if (FAILED(hr)) {
    m_lpDSBuffer->Stop();
    ErrorLog.Out(SJ("jxStreamSoundHelper::CreateDirectSoundBufferのm_lpDSBuffer->Lockに失敗！%x"), (unsigned)hr);
    return 1;
  }
  std::memset(p, SilenceByte(), n);
  hr = m_lpDSBuffer->Unlock(p, n, nullptr, 0);
  if (FAILED(hr)) {
    ErrorLog.Out(SJ("jxStreamSoundHelper::CreateDirectSoundBufferのm_lpDSBuffer->Unlockに失敗！%x"), (unsigned)hr);
    return 2;
  }
  return 0;
}

BYTE* jxStreamSoundHelper::LockAt(DWORD bytes) {
  void* p = nullptr;
  DWORD n = 0;
  HRESULT hr = CDirectSound::LockRestoring(m_lpDSBuffer, m_dwWrite, bytes, &p, &n);
  // A lock that returns fewer bytes than asked for counts as a failure. It is unlocked with
  // nothing written, so callers never write past what was locked.
  if (FAILED(hr) || n != bytes) {
    if (SUCCEEDED(hr)) m_lpDSBuffer->Unlock(p, 0, nullptr, 0);
    m_lpDSBuffer->Stop();
    return nullptr;
  }
  return static_cast<BYTE*>(p);
}

DWORD jxStreamSoundHelper::UpdateDirectSound(DWORD bytes, int* result) {
  if (result) *result = 0;
  // Bytes still owed from earlier calls join this request. For example, 1000 requested with 200
  // pending asks for 1200.
  DWORD b = bytes + m_dwPending;
  m_dwPending = 0;
  // Nothing owed: a zero-byte lock would fail and stop the stream.
  if (b == 0 || !m_lpDSBuffer || m_dwBufferSize == 0) return 0;
  if (b > m_dwBufferSize) b = m_dwBufferSize;
  DWORD rest = 0;
  // Only the span up to the ring's end is locked. With a ring of 4000, cursor 3500 and b 1200,
  // rest is 700 and b becomes 500.
  if (m_dwWrite + b > m_dwBufferSize) {
    rest = m_dwWrite + b - m_dwBufferSize;
    b = m_dwBufferSize - m_dwWrite;
  }
  BYTE* p = LockAt(b);
  if (!p) {
    // When the lock fails, everything asked for stays owed.
    m_dwPending = b + rest;
    if (result) *result = 8;
    return 0;
  }
  DWORD r = m_lpReader->Read(p, b);
  if (r > b) r = b;  // a reader may not write past what it was given
  // The whole locked span is unlocked, but the cursor moves only by r. After a short read, the
  // unread tail is overwritten on the next call.
  HRESULT hr = m_lpDSBuffer->Unlock(p, b, nullptr, 0);
  if (FAILED(hr)) {
    ErrorLog.Out(SJ("jxStreamSoundHelper::UpdateDirectSoundのm_lpDSBuffer->Unlockに失敗！%x"), (unsigned)hr);
    m_dwPending = b + rest;
    if (result) *result = 10;
    return 0;
  }
  // With a ring of 4000, cursor 3500 and r 500, the cursor becomes 0.
  m_dwWrite = (m_dwWrite + r) % m_dwBufferSize;
  // Both what the ring's end cut off and what the reader did not give are still owed.
  m_dwPending = rest + (b - r);
  return r;
}

DWORD jxStreamSoundHelper::FillSilence(DWORD bytes) {
  if (!m_lpDSBuffer || m_dwBufferSize == 0) return 0;
  DWORD done = 0;
  // Each pass writes up to the ring's end. With a ring of 4000, cursor 3500 and 1200 bytes, it
  // writes 500 and then 700. A failed lock or unlock stops the loop, and the bytes written so far
  // are returned.
  while (done < bytes) {
    DWORD b = bytes - done;
    if (b > m_dwBufferSize - m_dwWrite) b = m_dwBufferSize - m_dwWrite;
    BYTE* p = LockAt(b);
    if (!p) break;
    std::memset(p, SilenceByte(), b);
    if (FAILED(m_lpDSBuffer->Unlock(p, b, nullptr, 0))) break;
    m_dwWrite = (m_dwWrite + b) % m_dwBufferSize;
    done += b;
  }
  return done;
}

// Drops what was owed and restarts at offset 0 without clearing the ring. Unlike Reset, it keeps
// the buffer size.
void jxStreamSoundHelper::Seek(DWORD pcmBytes) {
  m_dwPending = 0;
  m_dwWrite = 0;
  m_dwReserved = 0;
  m_lpReader->SetCurrentPos(pcmBytes);
}
