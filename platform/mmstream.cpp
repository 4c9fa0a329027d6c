/*
 * Implements a COM-shaped multimedia stream that decodes an audio file from disk into 16-bit
 * interleaved PCM. CreateAMMultiMediaStream makes the outer stream, whose Initialize,
 * AddMediaStream and OpenFile must be called in that order before a decoder exists. Every object
 * of one stream shares a StreamCore, guarded by one mutex, that holds the decoder, the PCM format,
 * the run state and the next frame. AudioStream::CreateSample binds an AudioData's caller buffer
 * to that core, and each AudioSample::Update decodes whole frames into the buffer and advances the
 * shared position. Objects are reference counted and deleted on their last Release.
 */
#include "platform/mmstream.h"

#include "platform/paths.h"

#include <mpg123.h>
#include <sndfile.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

const GUID MSPID_PrimaryAudio = {0xA35FF56B, 0x9FDA, 0x11D0, {0x8F, 0xDF, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0x9D}};
const IID IID_IMultiMediaStream = {0xB502D1BC, 0x9A57, 0x11D0, {0x8F, 0xDE, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0x9D}};
const IID IID_IAMMultiMediaStream = {0xBEBE595C, 0x9A6F, 0x11D0, {0x8F, 0xDE, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0x9D}};
const IID IID_IMediaStream = {0xB502D1BD, 0x9A57, 0x11D0, {0x8F, 0xDE, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0x9D}};
const IID IID_IAudioMediaStream = {0xF7537560, 0xA3BE, 0x11D0, {0x82, 0x12, 0x00, 0xC0, 0x4F, 0xC3, 0x2C, 0x45}};
const IID IID_IAudioData = {0x54C719C0, 0xAF60, 0x11D0, {0x82, 0x12, 0x00, 0xC0, 0x4F, 0xC3, 0x2C, 0x45}};
const IID IID_IStreamSample = {0xB502D1BE, 0x9A57, 0x11D0, {0x8F, 0xDE, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0x9D}};
const IID IID_IAudioStreamSample = {0x345FEE00, 0xABA5, 0x11D0, {0x82, 0x12, 0x00, 0xC0, 0x4F, 0xC3, 0x2C, 0x45}};
const IID IID_IGraphBuilder = {0x56A868A9, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

namespace {

// Holds the call that a test armed to fail; kMMCallCount means nothing is armed.
std::atomic<int> g_failNext{testing_hooks::kMMCallCount};

// True (once) when a test asked this call to fail.
bool Injected(testing_hooks::MMStreamCall call) {
  // The exchange succeeds only when this exact call is armed and resets the hook in the same step.
  // The failure therefore fires once, and calls of other kinds leave it armed.
  int expected = call;
  return g_failNext.compare_exchange_strong(expected, testing_hooks::kMMCallCount);
}

// ---- decoders: 16-bit interleaved PCM frames

class Decoder {
 public:
  virtual ~Decoder() = default;
  virtual bool Open(const std::string& path) = 0;
  // Frames read; fewer only at the end; -1 on a decoding error.
  virtual long Read(int16_t* out, long frames) = 0;
  virtual bool Seek(uint64_t frame) = 0;
  // Open fills these fields; frames is the total length, where one frame holds one 16-bit sample
  // per channel.
  int channels = 0;
  int rate = 0;
  uint64_t frames = 0;
};

class SndfileDecoder : public Decoder {
 public:
  ~SndfileDecoder() override {
    if (m_file) sf_close(m_file);
  }
  bool Open(const std::string& path) override {
    SF_INFO info{};
    m_file = sf_open(path.c_str(), SFM_READ, &info);
    if (!m_file) return false;
    // Rejects more than two channels, rates outside 100..100000 and empty or unseekable files,
    // because Seek relies on sf_seek. On rejection m_file stays set, so the destructor closes it.
    if (info.channels < 1 || info.channels > 2 || info.samplerate < 100 || info.samplerate > 100000 ||
        info.frames <= 0 || info.frames >= SF_COUNT_MAX || !info.seekable)
      return false;
    channels = info.channels;
    rate = info.samplerate;
    frames = (uint64_t)info.frames;
    return true;
  }
  long Read(int16_t* out, long n) override {
    sf_count_t got = sf_readf_short(m_file, out, n);
    if (got < 0) return -1;
    // A short read with an error returns the partial data if there is any, and -1 if there is
    // none. A short read without an error is the end of the file.
    if (got < n && sf_error(m_file) != SF_ERR_NO_ERROR) return got > 0 ? (long)got : -1;
    return (long)got;
  }
  bool Seek(uint64_t frame) override { return sf_seek(m_file, (sf_count_t)frame, SEEK_SET) >= 0; }

 private:
  SNDFILE* m_file = nullptr;
};

class Mpg123Decoder : public Decoder {
 public:
  ~Mpg123Decoder() override {
    if (m_h) {
      mpg123_close(m_h);
      mpg123_delete(m_h);
    }
  }
  bool Open(const std::string& path) override {
    static std::once_flag once;
    // call_once runs the library initialisation once per process, even when streams open on
    // several threads.
    std::call_once(once, [] { mpg123_init(); });
    int err = 0;
    m_h = mpg123_new(nullptr, &err);
    if (!m_h) return false;
    mpg123_param(m_h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // All formats are cleared first, then every supported rate is allowed in mono or stereo but
    // only as signed 16-bit, so the decoder's output bytes match the int16_t buffers.
    mpg123_format_none(m_h);
    const long* rates;
    size_t count;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(m_h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(m_h, path.c_str()) != MPG123_OK) return false;
    long r;
    int ch, enc;
    if (mpg123_getformat(m_h, &r, &ch, &enc) != MPG123_OK || enc != MPG123_ENC_SIGNED_16) return false;
    // The first frame decides the output format for the whole file.
    mpg123_format_none(m_h);
    mpg123_format(m_h, r, ch, enc);
    // The scan reads the whole file so that mpg123_length is exact rather than estimated. Because
    // the scan moves the read position, Open seeks back to frame 0 at the end.
    if (mpg123_scan(m_h) != MPG123_OK) return false;
    off_t len = mpg123_length(m_h);
    if (len <= 0 || ch < 1 || ch > 2) return false;
    channels = ch;
    rate = (int)r;
    frames = (uint64_t)len;
    return mpg123_seek(m_h, 0, SEEK_SET) >= 0;
  }
  long Read(int16_t* out, long n) override {
    // The wanted size is in bytes: 1024 stereo frames need 1024 * 2 * 2 = 4096 bytes.
    size_t want = (size_t)n * channels * 2, have = 0;
    while (have < want) {
      size_t done = 0;
      int rc = mpg123_read(m_h, (unsigned char*)out + have, want - have, &done);
      have += done;
      if (rc == MPG123_DONE) break;
      if (rc == MPG123_NEW_FORMAT) continue;
      // An error after some data returns the whole frames decoded so far; an error before any data
      // returns -1.
      if (rc != MPG123_OK) return have ? (long)(have / (channels * 2)) : -1;
      if (done == 0) break;
    }
    // Integer division drops a trailing partial frame.
    return (long)(have / (channels * 2));
  }
  bool Seek(uint64_t frame) override { return mpg123_seek(m_h, (off_t)frame, SEEK_SET) >= 0; }

 private:
  mpg123_handle* m_h = nullptr;
};

// MPEG audio is told by an ID3v2 tag or a frame sync at the start of the file.
bool LooksLikeMpeg(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char b[4] = {};
  size_t n = std::fread(b, 1, 4, f);
  std::fclose(f);
  if (n < 4) return false;
  if (b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
  // An MPEG frame sync has its first eleven bits set, and its two layer bits must not both be
  // zero.
  return b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) != 0;
}

// Anything not sniffed as MPEG goes to libsndfile. If Open fails, the unique_ptr destroys the
// half-opened decoder here.
std::unique_ptr<Decoder> OpenDecoder(const std::string& path) {
  std::unique_ptr<Decoder> d;
  if (LooksLikeMpeg(path))
    d = std::make_unique<Mpg123Decoder>();
  else
    d = std::make_unique<SndfileDecoder>();
  if (!d->Open(path)) return nullptr;
  return d;
}

// ---- COM-shaped objects

template <class Base>
class RefCounted : public Base {
 public:
  // The count starts at 1, so the creator owns the first reference; the last Release deletes the
  // object.
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
  }

 protected:
  std::atomic<ULONG> m_refs{1};
};

// What the stream and its sample share.
struct StreamCore {
  std::mutex lock;
  std::unique_ptr<Decoder> decoder;
  WAVEFORMATEX format{};
  STREAM_STATE state = STREAMSTATE_STOP;
  uint64_t pos = 0;  // next frame
  STREAM_TIME lastStart = 0, lastEnd = 0;

  // Converts a frame number to 100 ns units: 44100 frames at 44100 Hz give 10,000,000. A zero rate
  // yields 0 instead of dividing by zero.
  STREAM_TIME FrameTime(uint64_t frame) const {
    return format.nSamplesPerSec ? (STREAM_TIME)(frame * 10000000ull / format.nSamplesPerSec) : 0;
  }
};

class AudioData : public RefCounted<IAudioData> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IAudioData) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IAudioData*>(this);
    return S_OK;
  }
  // The buffer is borrowed, not owned, and it must outlive its use. A zero size with a null
  // pointer is allowed. Rebinding resets the filled length.
  HRESULT SetBuffer(DWORD size, BYTE* data, DWORD) override {
    if (size && !data) return E_POINTER;
    m_size = size;
    m_data = data;
    m_actual = 0;
    return S_OK;
  }
  HRESULT GetInfo(DWORD* length, BYTE** data, DWORD* actual) override {
    if (length) *length = m_size;
    if (data) *data = m_data;
    if (actual) *actual = m_actual;
    return S_OK;
  }
  HRESULT SetActual(DWORD actual) override {
    if (actual > m_size) return E_INVALIDARG;
    m_actual = actual;
    return S_OK;
  }
  HRESULT GetFormat(WAVEFORMATEX* format) override {
    if (!format) return E_POINTER;
    if (!m_hasFormat) return MS_E_NOTINIT;
    *format = m_format;
    return S_OK;
  }
  HRESULT SetFormat(const WAVEFORMATEX* format) override {
    if (Injected(testing_hooks::kMMSetFormat)) return E_FAIL;
    if (!format) return E_POINTER;
    if (format->wFormatTag != WAVE_FORMAT_PCM) return E_INVALIDARG;
    m_format = *format;
    // Only plain PCM is stored, so any extra format bytes are dropped.
    m_format.cbSize = 0;
    m_hasFormat = true;
    return S_OK;
  }

  DWORD m_size = 0;
  BYTE* m_data = nullptr;
  DWORD m_actual = 0;
  WAVEFORMATEX m_format{};
  bool m_hasFormat = false;
};

class AudioSample : public RefCounted<IAudioStreamSample> {
 public:
  // The sample holds a reference on its AudioData until it is destroyed. It shares the core
  // through shared_ptr, so the decoder stays alive even after the stream objects are released.
  AudioSample(std::shared_ptr<StreamCore> core, AudioData* data) : m_core(std::move(core)), m_data(data) {
    m_data->AddRef();
  }
  ~AudioSample() override { m_data->Release(); }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IAudioStreamSample && iid != IID_IStreamSample) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IAudioStreamSample*>(this);
    return S_OK;
  }
  HRESULT Update(DWORD, HANDLE, void*, DWORD_PTR) override {
    StreamCore& c = *m_core;
    std::lock_guard<std::mutex> g(c.lock);
    // The filled length is zeroed first, so every failure path leaves the buffer reported as
    // empty.
    m_data->m_actual = 0;
    if (Injected(testing_hooks::kMMUpdate)) return E_FAIL;
    if (c.state != STREAMSTATE_RUN || !c.decoder) return MS_E_NOTRUNNING;
    const DWORD align = c.format.nBlockAlign;
    // align is nonzero here because a decoder exists only after OpenFile set the format. Only
    // whole frames fit: with 4100 bytes and stereo alignment 4, want is 1025 and 0 bytes are left
    // over.
    long want = (long)(m_data->m_size / align);
    if (c.pos >= c.decoder->frames) return MS_S_ENDOFSTREAM;
    uint64_t left = c.decoder->frames - c.pos;
    // Capping the request at the announced length keeps the position from running past frames.
    if ((uint64_t)want > left) want = (long)left;
    // A buffer smaller than one frame gives want 0: the call returns S_OK with nothing filled and
    // never calls the decoder.
    long got = want ? c.decoder->Read(reinterpret_cast<int16_t*>(m_data->m_data), want) : 0;
    if (got < 0) return E_FAIL;
    if (got == 0 && want > 0) {
      // The decoder gave out before the length it announced.
      c.pos = c.decoder->frames;
      return MS_S_ENDOFSTREAM;
    }
    // Times use the position before and after the read. At 44100 Hz, from frame 0, reading 4410
    // frames gives a start of 0 and an end of 1,000,000.
    c.lastStart = c.FrameTime(c.pos);
    c.pos += (uint64_t)got;
    c.lastEnd = c.FrameTime(c.pos);
    m_data->m_actual = (DWORD)got * align;
    return S_OK;
  }
  HRESULT GetSampleTimes(STREAM_TIME* start, STREAM_TIME* end, STREAM_TIME* current) override {
    std::lock_guard<std::mutex> g(m_core->lock);
    if (start) *start = m_core->lastStart;
    if (end) *end = m_core->lastEnd;
    // current is the time of the next frame to be decoded.
    if (current) *current = m_core->FrameTime(m_core->pos);
    return S_OK;
  }
  HRESULT GetAudioData(IAudioData** data) override {
    if (!data) return E_POINTER;
    // The caller receives its own reference and must release it.
    m_data->AddRef();
    *data = m_data;
    return S_OK;
  }

 private:
  std::shared_ptr<StreamCore> m_core;
  AudioData* m_data;
};

class AudioStream : public RefCounted<IAudioMediaStream> {
 public:
  explicit AudioStream(std::shared_ptr<StreamCore> core) : m_core(std::move(core)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IAudioMediaStream && Injected(testing_hooks::kMMQueryAudioMediaStream)) return E_NOINTERFACE;
    if (iid != IID_IAudioMediaStream && iid != IID_IMediaStream) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IAudioMediaStream*>(this);
    return S_OK;
  }
  HRESULT GetFormat(WAVEFORMATEX* format) override {
    if (Injected(testing_hooks::kMMGetFormat)) return E_FAIL;
    if (!format) return E_POINTER;
    std::lock_guard<std::mutex> g(m_core->lock);
    if (!m_core->decoder) return MS_E_NOTINIT;
    *format = m_core->format;
    return S_OK;
  }
  HRESULT CreateSample(IAudioData* data, DWORD, IAudioStreamSample** sample) override {
    if (Injected(testing_hooks::kMMCreateSample)) return E_FAIL;
    if (!sample) return E_POINTER;
    *sample = nullptr;
    // Only AudioData objects made by CreateAMAudioData can be bound, because the sample writes
    // into their fields directly.
    auto* ours = dynamic_cast<AudioData*>(data);
    if (!ours) return E_INVALIDARG;
    std::lock_guard<std::mutex> g(m_core->lock);
    if (!m_core->decoder) return MS_E_NOTINIT;
    const WAVEFORMATEX& f = m_core->format;
    // Data with no format set is accepted. Otherwise only channels, rate and bit depth are
    // compared.
    if (ours->m_hasFormat && (ours->m_format.nChannels != f.nChannels || ours->m_format.nSamplesPerSec != f.nSamplesPerSec ||
                              ours->m_format.wBitsPerSample != f.wBitsPerSample))
      return MS_E_INCOMPATIBLE;
    *sample = new AudioSample(m_core, ours);
    return S_OK;
  }

 private:
  std::shared_ptr<StreamCore> m_core;
};

class GraphBuilder : public RefCounted<IGraphBuilder> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IGraphBuilder) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IGraphBuilder*>(this);
    return S_OK;
  }
};

class MultiMediaStream : public RefCounted<IAMMultiMediaStream> {
 public:
  ~MultiMediaStream() override {
    if (m_audio) m_audio->Release();
    if (m_graph) m_graph->Release();
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IMultiMediaStream && Injected(testing_hooks::kMMQueryMultiMediaStream)) return E_NOINTERFACE;
    if (iid != IID_IMultiMediaStream && iid != IID_IAMMultiMediaStream) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IAMMultiMediaStream*>(this);
    return S_OK;
  }
  HRESULT GetMediaStream(REFGUID purposeId, IMediaStream** stream) override {
    if (Injected(testing_hooks::kMMGetMediaStream)) return E_FAIL;
    if (!stream) return E_POINTER;
    *stream = nullptr;
    if (purposeId != MSPID_PrimaryAudio || !m_audio) return MS_E_NOSTREAM;
    m_audio->AddRef();
    *stream = m_audio;
    return S_OK;
  }
  HRESULT GetState(STREAM_STATE* state) override {
    if (!state) return E_POINTER;
    std::lock_guard<std::mutex> g(m_core->lock);
    *state = m_core->state;
    return S_OK;
  }
  HRESULT SetState(STREAM_STATE state) override {
    std::lock_guard<std::mutex> g(m_core->lock);
    // Any state value is stored as given; Update runs only while it equals STREAMSTATE_RUN.
    if (!m_core->decoder) return MS_E_NOTINIT;
    m_core->state = state;
    return S_OK;
  }
  HRESULT GetDuration(STREAM_TIME* duration) override {
    if (!duration) return E_POINTER;
    std::lock_guard<std::mutex> g(m_core->lock);
    if (!m_core->decoder) return MS_E_NOTINIT;
    *duration = m_core->FrameTime(m_core->decoder->frames);
    return S_OK;
  }
  HRESULT Seek(STREAM_TIME time) override {
    std::lock_guard<std::mutex> g(m_core->lock);
    if (!m_core->decoder) return MS_E_NOTINIT;
    if (time < 0) return E_INVALIDARG;
    // The 128-bit product cannot overflow for large times, and the division truncates. For
    // example, 5,000,000 (0.5 s) at 44100 Hz gives frame 22050.
    uint64_t frame = (uint64_t)((unsigned __int128)time * m_core->format.nSamplesPerSec / 10000000u);
    // A seek past the end lands on the last position, so the next Update returns MS_S_ENDOFSTREAM.
    if (frame > m_core->decoder->frames) frame = m_core->decoder->frames;
    // If the decoder cannot seek, the shared position is left unchanged.
    if (!m_core->decoder->Seek(frame)) return E_FAIL;
    m_core->pos = frame;
    return S_OK;
  }
  HRESULT Initialize(STREAM_TYPE type, DWORD, IGraphBuilder*) override {
    if (Injected(testing_hooks::kMMInitialize)) return E_FAIL;
    if (type != STREAMTYPE_READ) return E_INVALIDARG;
    // Only a single Initialize per stream is accepted. The graph it creates is released in the
    // destructor.
    if (m_initialized) return E_FAIL;
    m_initialized = true;
    m_graph = new GraphBuilder;
    return S_OK;
  }
  HRESULT AddMediaStream(IMMUnknown*, const GUID* purposeId, DWORD, IMediaStream** added) override {
    if (Injected(testing_hooks::kMMAddMediaStream)) return E_FAIL;
    if (!m_initialized) return MS_E_NOTINIT;
    if (!purposeId || *purposeId != MSPID_PrimaryAudio) return MS_E_PURPOSEID;
    // Repeated calls return the same AudioStream. m_audio keeps the outer stream's own reference,
    // and added receives an extra one.
    if (!m_audio) m_audio = new AudioStream(m_core);
    if (added) {
      m_audio->AddRef();
      *added = m_audio;
    }
    return S_OK;
  }
  HRESULT OpenFile(LPCSTR fileName, DWORD flags) override {
    if (Injected(testing_hooks::kMMOpenFile)) return E_FAIL;
    // OpenFile must come after both Initialize and AddMediaStream.
    if (!m_initialized || !m_audio) return MS_E_NOTINIT;
    if (!fileName || !*fileName) return E_INVALIDARG;
    std::string host = MapToHostPath(fileName);
    // An empty mapped path counts as not found.
    if (host.empty()) return VFW_E_NOT_FOUND;
    // Probing first lets a missing file report VFW_E_NOT_FOUND instead of
    // VFW_E_UNSUPPORTED_STREAM.
    FILE* probe = std::fopen(host.c_str(), "rb");
    if (!probe) return VFW_E_NOT_FOUND;
    std::fclose(probe);
    // The decoder opens outside the lock. A second OpenFile replaces the previous decoder and
    // rewinds to frame 0.
    std::unique_ptr<Decoder> d = OpenDecoder(host);
    if (!d) return VFW_E_UNSUPPORTED_STREAM;
    std::lock_guard<std::mutex> g(m_core->lock);
    WAVEFORMATEX& f = m_core->format;
    f = WAVEFORMATEX{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = (WORD)d->channels;
    f.nSamplesPerSec = (DWORD)d->rate;
    f.wBitsPerSample = 16;
    // For stereo at 44100 Hz, nBlockAlign is 4 and nAvgBytesPerSec is 176400.
    f.nBlockAlign = (WORD)(d->channels * 2);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    m_core->decoder = std::move(d);
    m_core->pos = 0;
    // Without AMMSF_RUN, SetState(STREAMSTATE_RUN) is needed before Update gives data.
    m_core->state = (flags & AMMSF_RUN) ? STREAMSTATE_RUN : STREAMSTATE_STOP;
    return S_OK;
  }
  HRESULT GetFilterGraph(IGraphBuilder** graph) override {
    if (Injected(testing_hooks::kMMGetFilterGraph)) return E_FAIL;
    if (!graph) return E_POINTER;
    *graph = m_graph;
    if (m_graph) m_graph->AddRef();
    return S_OK;
  }

 private:
  // Created with the object; the AudioStream and every AudioSample share it.
  std::shared_ptr<StreamCore> m_core = std::make_shared<StreamCore>();
  AudioStream* m_audio = nullptr;
  GraphBuilder* m_graph = nullptr;
  bool m_initialized = false;
};

}  // namespace

HRESULT CreateAMMultiMediaStream(IAMMultiMediaStream** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (Injected(testing_hooks::kMMCreateStream)) return E_FAIL;
  *object = new MultiMediaStream;
  return S_OK;
}

HRESULT CreateAMAudioData(IAudioData** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (Injected(testing_hooks::kMMCreateAudioData)) return E_FAIL;
  *object = new AudioData;
  return S_OK;
}

namespace testing_hooks {
// Arming a new call replaces any request that has not fired yet.
void FailNextMMStreamCall(MMStreamCall call) { g_failNext = call; }
}  // namespace testing_hooks
