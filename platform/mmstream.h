// The multimedia-stream audio reader (the DirectShow shape the engine uses): a read-only
// stream with one primary audio stream that decodes a file from disk into 16-bit PCM at
// the file's own rate and channel count (1 or 2). libmpg123 reads MPEG audio, libsndfile
// everything else it knows (WAVE with PCM, ADPCM or float data, AIFF, FLAC, Ogg Vorbis...).
// Lengths are exact (MPEG files are scanned once) and seeks land on the exact frame.
#pragma once

#include "platform/waveformat.h"
#include "platform/win32types.h"

typedef LONGLONG STREAM_TIME;  // 100 ns units

enum STREAM_TYPE { STREAMTYPE_READ = 0, STREAMTYPE_WRITE = 1, STREAMTYPE_TRANSFORM = 2 };
enum STREAM_STATE { STREAMSTATE_STOP = 0, STREAMSTATE_RUN = 1 };

// IAMMultiMediaStream::Initialize flags.
#define AMMSF_NOGRAPHTHREAD 0x00000001u
// IAMMultiMediaStream::OpenFile flags.
#define AMMSF_RENDERTOEXISTING 0x00000000u
#define AMMSF_RENDERALLSTREAMS 0x00000001u
#define AMMSF_NORENDER 0x00000002u
#define AMMSF_NOCLOCK 0x00000004u
#define AMMSF_RUN 0x00000008u

#define MS_S_PENDING ((HRESULT)0x00040001L)
#define MS_S_NOUPDATE ((HRESULT)0x00040002L)
#define MS_S_ENDOFSTREAM ((HRESULT)0x00040003L)
#define MS_E_SAMPLEALLOC ((HRESULT)0x80040401L)
#define MS_E_PURPOSEID ((HRESULT)0x80040402L)
#define MS_E_NOSTREAM ((HRESULT)0x80040403L)
#define MS_E_NOTINIT ((HRESULT)0x80040406L)
#define MS_E_INCOMPATIBLE ((HRESULT)0x8004040BL)
#define MS_E_NOTRUNNING ((HRESULT)0x80040413L)
#define VFW_E_NOT_FOUND ((HRESULT)0x80040216L)
#define VFW_E_UNSUPPORTED_STREAM ((HRESULT)0x80040265L)
#define VFW_E_CANNOT_RENDER ((HRESULT)0x80040218L)
#define VFW_E_INVALIDMEDIATYPE ((HRESULT)0x80040200L)

extern const GUID MSPID_PrimaryAudio;
extern const IID IID_IMultiMediaStream;
extern const IID IID_IAMMultiMediaStream;
extern const IID IID_IMediaStream;
extern const IID IID_IAudioMediaStream;
extern const IID IID_IAudioData;
extern const IID IID_IStreamSample;
extern const IID IID_IAudioStreamSample;
extern const IID IID_IGraphBuilder;

// Reference-counted base of the stream objects.
class IMMUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IMMUnknown() = default;
};

class IGraphBuilder : public IMMUnknown {};

class IMediaStream : public IMMUnknown {};

class IStreamSample : public IMMUnknown {
 public:
  // Fills the bound buffer. S_OK with data (a short fill only at the end),
  // MS_S_ENDOFSTREAM when nothing is left, MS_E_NOTRUNNING once the stream is stopped.
  virtual HRESULT Update(DWORD flags, HANDLE event, void* apc, DWORD_PTR apcData) = 0;
  // Times of the last update: its first sample, the end of its last sample, the stream time.
  virtual HRESULT GetSampleTimes(STREAM_TIME* start, STREAM_TIME* end, STREAM_TIME* current) = 0;
};

class IAudioData : public IMMUnknown {
 public:
  // Binds the caller's memory; the sample writes straight into it.
  virtual HRESULT SetBuffer(DWORD size, BYTE* data, DWORD flags) = 0;
  virtual HRESULT GetInfo(DWORD* length, BYTE** data, DWORD* actual) = 0;
  virtual HRESULT SetActual(DWORD actual) = 0;
  virtual HRESULT GetFormat(WAVEFORMATEX* format) = 0;
  // Only the stream's own PCM format is accepted.
  virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
};

class IAudioStreamSample : public IStreamSample {
 public:
  virtual HRESULT GetAudioData(IAudioData** data) = 0;
};

class IAudioMediaStream : public IMediaStream {
 public:
  virtual HRESULT GetFormat(WAVEFORMATEX* format) = 0;
  virtual HRESULT CreateSample(IAudioData* data, DWORD flags, IAudioStreamSample** sample) = 0;
};

class IMultiMediaStream : public IMMUnknown {
 public:
  virtual HRESULT GetMediaStream(REFGUID purposeId, IMediaStream** stream) = 0;
  virtual HRESULT GetState(STREAM_STATE* state) = 0;
  virtual HRESULT SetState(STREAM_STATE state) = 0;
  virtual HRESULT GetDuration(STREAM_TIME* duration) = 0;
  virtual HRESULT Seek(STREAM_TIME time) = 0;
};

class IAMMultiMediaStream : public IMultiMediaStream {
 public:
  virtual HRESULT Initialize(STREAM_TYPE type, DWORD flags, IGraphBuilder* graph) = 0;
  virtual HRESULT AddMediaStream(IMMUnknown* streamObject, const GUID* purposeId, DWORD flags,
                                 IMediaStream** added) = 0;
  // The name is the program's own (Shift-JIS, "\" or "/" separators), resolved on disk.
  virtual HRESULT OpenFile(LPCSTR fileName, DWORD flags) = 0;
  virtual HRESULT GetFilterGraph(IGraphBuilder** graph) = 0;
};

// Stand in for CoCreateInstance of CLSID_AMMultiMediaStream and CLSID_AMAudioData.
HRESULT CreateAMMultiMediaStream(IAMMultiMediaStream** object);
HRESULT CreateAMAudioData(IAudioData** object);

namespace testing_hooks {
// The calls of the stream set-up, in the order the reader makes them.
enum MMStreamCall {
  kMMCreateStream, kMMInitialize, kMMAddMediaStream, kMMQueryMultiMediaStream, kMMOpenFile,
  kMMGetMediaStream, kMMQueryAudioMediaStream, kMMGetFormat, kMMCreateAudioData,
  kMMSetFormat, kMMCreateSample, kMMGetFilterGraph, kMMUpdate, kMMCallCount
};
// The next call of that kind fails with E_FAIL (kMMCallCount clears the request).
void FailNextMMStreamCall(MMStreamCall call);
}  // namespace testing_hooks
