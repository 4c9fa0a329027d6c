/*
 * Wraps a multimedia stream as a PCM reader. InitDirectShow builds a read stream with a primary
 * audio stream. Open opens the file, and OpenStreams then gets the audio stream, its format, an
 * audio data object and a sample bound to that object. Read points the audio data at the caller's
 * buffer and updates the sample, so the decoded PCM lands there directly. Lengths and positions
 * come from the stream's times, which are in 100-nanosecond units, so dividing by 10000 gives
 * milliseconds.
 */
#include "engine/sound/dreoPcmDirectShow.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CMissingFileLog.h"
#include "engine/foundation/FilePath.h"
#include "platform/sjis.h"

namespace {
const char kName[] = "dreoPcmDirectShow";
// Stands in as the result for paths outside the program directory, so they take the same logging
// path as a failed OpenFile.
const HRESULT kAccessDenied = (HRESULT)0x80070005L;

// Nulls the pointer after releasing it, so the ReleaseAll in CreateDirectShowReader's failure path
// and the one the destructor then runs never release an interface twice.
template <class T>
void ReleaseIf(T*& p) {
  if (p) p->Release();
  p = nullptr;
}
}  // namespace

dreoPcmDirectShow::dreoPcmDirectShow()
    : m_Format(),
      m_pAMStream(nullptr),
      m_pMMStream(nullptr),
      m_pPrimaryStream(nullptr),
      m_pSample(nullptr),
      m_pAudioStream(nullptr),
      m_pAudioData(nullptr),
      m_pGraphBuilder(nullptr),
      m_bLoop(true) {}

dreoPcmDirectShow::~dreoPcmDirectShow() {
  // The stream is stopped before its interfaces are released.
  if (m_pMMStream) m_pMMStream->SetState(STREAMSTATE_STOP);
  ReleaseAll();
}

void dreoPcmDirectShow::ReleaseAll() {
  ReleaseIf(m_pAMStream);
  ReleaseIf(m_pMMStream);
  ReleaseIf(m_pPrimaryStream);
  ReleaseIf(m_pAudioStream);
  ReleaseIf(m_pAudioData);
  ReleaseIf(m_pSample);
  ReleaseIf(m_pGraphBuilder);
}

// The step number only tags the log line, telling which call failed.
bool dreoPcmDirectShow::Check(HRESULT hr, int step) {
  if (SUCCEEDED(hr)) return true;
  ErrorLog.Out("%s(%d) : %x", kName, step, (unsigned)hr);
  return false;
}

bool dreoPcmDirectShow::InitDirectShow() {
  if (!Check(CreateAMMultiMediaStream(&m_pAMStream), 212)) return false;
  if (!Check(m_pAMStream->Initialize(STREAMTYPE_READ, AMMSF_NOGRAPHTHREAD, nullptr), 217)) return false;
  if (!Check(m_pAMStream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, 0, nullptr), 220)) return false;
  return Check(m_pAMStream->QueryInterface(IID_IMultiMediaStream, (void**)&m_pMMStream), 223);
}

bool dreoPcmDirectShow::Open(const char* fileName) {
  if (!m_pAMStream) return false;
  // Names come from data files: only files inside the program's directory are opened.
  std::string full = MakeFullPath(fileName ? fileName : "");
  // The check runs on the resolved full path, and a null name is treated as an empty one.
  HRESULT hr = IsInsideProgramDir(full) ? m_pAMStream->OpenFile(full.c_str(), AMMSF_NOCLOCK | AMMSF_RUN)
                                        : kAccessDenied;
  if (FAILED(hr)) {
    // Both lines belong to one failure; a file that is not there gives them once a run.
    if (hr != VFW_E_NOT_FOUND || CMissingFileLog::Report(fileName ? fileName : "")) {
      ErrorLog.Out("%s:File OpenError.", fileName ? fileName : "");
      Check(hr, 241);
    }
    return false;
  }
  return OpenStreams();
}

bool dreoPcmDirectShow::OpenStreams() {
  if (!m_pMMStream) return false;
  if (!Check(m_pMMStream->GetMediaStream(MSPID_PrimaryAudio, &m_pPrimaryStream), 246)) return false;
  if (!Check(m_pPrimaryStream->QueryInterface(IID_IAudioMediaStream, (void**)&m_pAudioStream), 249)) return false;
  if (!Check(m_pAudioStream->GetFormat(&m_Format), 252)) return false;
  if (!Check(CreateAMAudioData(&m_pAudioData), 256)) return false;
  if (!Check(m_pAudioData->SetFormat(&m_Format), 259)) return false;
  if (!Check(m_pAudioStream->CreateSample(m_pAudioData, 0, &m_pSample), 262)) return false;
  if (!m_pAMStream) return true;  // a stream given from outside may lack the graph interface
  return Check(m_pAMStream->GetFilterGraph(&m_pGraphBuilder), 265);
}

DWORD dreoPcmDirectShow::Read(void* dest, DWORD bytes) { return ReadOnce(dest, bytes, true); }

// An end of stream rewinds a looping reader once per call: a stream that is empty from
// its start gives 0 instead of rewinding forever.
DWORD dreoPcmDirectShow::ReadOnce(void* dest, DWORD bytes, bool mayRewind) {
  if (!m_pAudioData || !m_pSample || !m_pMMStream || !dest || bytes == 0) return 0;
  // The sample's Update decodes into whatever buffer the audio data points at, here the caller's
  // memory.
  m_pAudioData->SetBuffer(bytes, static_cast<BYTE*>(dest), 0);
  HRESULT hr = m_pSample->Update(0, nullptr, nullptr, 0);
  if (hr == MS_S_ENDOFSTREAM) {
    if (!m_bLoop || !mayRewind) return 0;
    // Rewinds and reads once more with mayRewind false: a looping stream that hits its end
    // mid-call goes on from its start, while a stream empty from the start gives 0 on the second
    // end.
    m_pMMStream->Seek(0);
    return ReadOnce(dest, bytes, false);
  }
  if (FAILED(hr)) {
    // A failed update stops the stream and reports nothing read.
    m_pMMStream->SetState(STREAMSTATE_STOP);
    return 0;
  }
  DWORD actual = 0;
  m_pAudioData->GetInfo(nullptr, nullptr, &actual);
  // The byte count reported by the audio data is clamped to the request.
  return actual < bytes ? actual : bytes;
}

long dreoPcmDirectShow::GetLength() {
  STREAM_TIME duration = 0;
  if (!m_pMMStream || FAILED(m_pMMStream->GetDuration(&duration))) return 0;
  // For example, a duration of 30,000,000 units gives 3000 ms.
  return (long)(duration / 10000);
}

long dreoPcmDirectShow::GetCurrentPos() {
  if (!m_pSample) return -1;
  STREAM_TIME start = 0, end = 0, current = 0;
  if (FAILED(m_pSample->GetSampleTimes(&start, &end, &current))) return -1;
  // The end time of the last updated sample is the position just after the audio read so far; -1
  // means no sample or no times.
  return (long)(end / 10000);
}

bool dreoPcmDirectShow::SetCurrentPos(DWORD pcmBytes) {
  if (!m_pMMStream || m_Format.nAvgBytesPerSec == 0) return false;
  // Bytes are turned into stream time: 176400 bytes at 176400 bytes per second give 10,000,000
  // units, one second.
  LONGLONG t = (LONGLONG)pcmBytes * 10000000 / (LONGLONG)m_Format.nAvgBytesPerSec;
  return SUCCEEDED(m_pMMStream->Seek(t));
}

bool dreoPcmDirectShow::SetLoopMode(bool loop) {
  bool old = m_bLoop;
  m_bLoop = loop;
  return old;
}

DWORD dreoPcmDirectShow::GetPCMLength() {
  STREAM_TIME duration = 0;
  if (!m_pMMStream || FAILED(m_pMMStream->GetDuration(&duration))) return 0;
  LONGLONG align = m_Format.nBlockAlign;
  // Block align times sample rate times duration, divided by 10,000,000, gives bytes; the result
  // is then rounded up to whole blocks. With 4-byte blocks at 44100 Hz and 15,000,000 units, this
  // gives 264600.
  LONGLONG e = align * (LONGLONG)m_Format.nSamplesPerSec * duration / 1000 / 1000 / 10;
  if (align != 0) e = (e + align - 1) / align * align;
  return (DWORD)e;
}

DWORD dreoPcmDirectShow::SecToByte(long seconds) {
  return (DWORD)m_Format.nBlockAlign * m_Format.nSamplesPerSec * (DWORD)seconds;
}

// The milliseconds are cut to whole seconds first, so 1500 ms gives one second's worth of bytes.
DWORD dreoPcmDirectShow::MsToByte(long ms) { return (DWORD)(ms / 1000) * m_Format.nAvgBytesPerSec; }

long dreoPcmDirectShow::ByteToMs(DWORD bytes) {
  if (m_Format.nAvgBytesPerSec == 0) return 0;
  // The product is formed in 64 bits before the division.
  return (long)((LONGLONG)bytes * 1000 / m_Format.nAvgBytesPerSec);
}

IPCMReader* CreateDirectShowReader(IMultiMediaStream* existing) {
  dreoPcmDirectShow* r = new dreoPcmDirectShow;
  if (existing) {
    // If this query fails, m_pAMStream stays null and OpenStreams skips the filter graph.
    existing->QueryInterface(IID_IAMMultiMediaStream, (void**)&r->m_pAMStream);
    // The reader takes its own reference to the given stream, and ReleaseAll drops it.
    existing->AddRef();
    r->m_pMMStream = existing;
    r->OpenStreams();
  } else if (!r->InitDirectShow()) {
    r->ReleaseAll();
    delete r;
    return nullptr;
  }
  r->m_bLoop = true;
  return r;
}
