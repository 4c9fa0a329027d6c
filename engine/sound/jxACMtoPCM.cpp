/*
 * Decodes a compressed audio file into PCM through an ACM stream. Open takes the file's source
 * format, asks the ACM for a matching PCM format, opens a conversion stream and measures how much
 * PCM one source block yields. Read first hands out PCM cached in m_Decoded. It then either
 * decodes one block into that cache, when less than a block is asked for, or decodes straight into
 * the caller's buffer. SetCurrentPos reopens the stream and moves the file, and lengths come from
 * acmStreamSize over the file's data size.
 */
#include "engine/sound/jxACMtoPCM.h"

#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstring>

jxACMtoPCM::jxACMtoPCM()
    : m_lpSrcFormat(nullptr),
      m_PCMFormat{},
      m_hStream(nullptr),
      m_dwDecodedLeft(0),
      m_dwDecodedOffset(0),
      m_dwBlockOutput(0),
      m_lpFile(nullptr),
      m_bLoop(true) {}

jxACMtoPCM::~jxACMtoPCM() {
  // The file is deleted before the stream is closed.
  delete m_lpFile;
  CloseStream();
}

IPCMReader* CreateACMReader() { return new jxACMtoPCM(); }

void jxACMtoPCM::CloseStream() {
  if (m_hStream) acmStreamClose(m_hStream, 0);
  m_hStream = nullptr;
}

bool jxACMtoPCM::Open(const char* fileName) {
  delete m_lpFile;
  CloseStream();
  m_lpFile = CreateAudioFile(fileName);
  if (!m_lpFile) return false;
  // m_lpSrcFormat is the file's own format record, so it is cleared together with the file.
  auto refuse = [this] {
    delete m_lpFile;
    m_lpFile = nullptr;
    m_lpSrcFormat = nullptr;
    return false;
  };
  m_lpSrcFormat = m_lpFile->getWaveFotmat();
  if (!m_lpSrcFormat) {
    ErrorLog.Out(SJ("jxACMtoPCM:getWaveFotmat失敗"));
    return refuse();
  }
  // Plain PCM is refused because there is nothing to convert.
  if (m_lpSrcFormat->wFormatTag == WAVE_FORMAT_PCM) return refuse();
  const unsigned tag = m_lpSrcFormat->wFormatTag;
  std::memset(&m_PCMFormat, 0, sizeof(m_PCMFormat));
  m_PCMFormat.wFormatTag = WAVE_FORMAT_PCM;
  // The flag makes the suggestion keep the PCM tag set just above.
  if (acmFormatSuggest(nullptr, m_lpSrcFormat, &m_PCMFormat, sizeof(m_PCMFormat),
                       ACM_FORMATSUGGESTF_WFORMATTAG) != MMSYSERR_NOERROR) {
    ErrorLog.Out("jxACMtoPCM::open acmFormatSuggest. No such ACM? %x", tag);
    return refuse();
  }
  if (acmStreamOpen(&m_hStream, nullptr, m_lpSrcFormat, &m_PCMFormat, nullptr, 0, 0,
                    ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR) {
    m_hStream = nullptr;
    ErrorLog.Out("jxACMtoPCM::open acmStreamOpen. No such ACM? %x", tag);
    return refuse();
  }
  // m_dwBlockOutput is the PCM that one source block yields. When it is 0, Read never takes the
  // cached path, because no request is smaller than 0.
  if (acmStreamSize(m_hStream, m_lpSrcFormat->nBlockAlign, &m_dwBlockOutput,
                    ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR)
    m_dwBlockOutput = 0;
  if (m_dwBlockOutput == 0) ErrorLog.Out("Minimun BUffer Unknowm.");
  m_dwDecodedLeft = m_dwDecodedOffset = 0;
  return true;
}

DWORD jxACMtoPCM::convert(BYTE* src, DWORD srcBytes, BYTE* dest, DWORD destBytes) {
  ACMSTREAMHEADER h{};
  h.cbStruct = sizeof(h);
  h.pbSrc = src;
  h.cbSrcLength = srcBytes;
  h.pbDst = dest;
  h.cbDstLength = destBytes;
  // Each call prepares its own header, and every path after preparation unprepares it.
  if (acmStreamPrepareHeader(m_hStream, &h, 0) != MMSYSERR_NOERROR) {
    ErrorLog.Out(SJ("jxACMtoPCM::convert acmPrepareHeaderで失敗:%x"), 0u);
    return 0;
  }
  // Block alignment converts only whole source blocks, which is why some source bytes can be left
  // unused.
  if (acmStreamConvert(m_hStream, &h, ACM_STREAMCONVERTF_BLOCKALIGN) != MMSYSERR_NOERROR) {
    ErrorLog.Out(SJ("jxACMtoPCM::convert acmStreamConvertで失敗:%x"), 0u);
    acmStreamUnprepareHeader(m_hStream, &h, 0);
    return 0;
  }
  if (acmStreamUnprepareHeader(m_hStream, &h, 0) != MMSYSERR_NOERROR) {
    ErrorLog.Out(SJ("jxACMtoPCM::convert acmUnprepareHeaderで失敗:%x"), 0u);
    return 0;
  }
  // Compressed bytes the conversion left are read again next time.
  if (h.cbSrcLengthUsed < srcBytes) m_lpFile->Skip((LONG)h.cbSrcLengthUsed - (LONG)srcBytes);
  return h.cbDstLengthUsed;
}

DWORD jxACMtoPCM::Read(void* dest, DWORD bytes) {
  if (!dest || !m_lpFile || !m_hStream) return 0;
  BYTE* out = static_cast<BYTE*>(dest);
  DWORD total = 0;
  int emptyEnds = 0;
  while (bytes > 0) {
    // Decoded PCM left in the cache from an earlier call is handed out first.
    const DWORD k = std::min(m_dwDecodedLeft, bytes);
    if (k) {
      std::memcpy(out, m_Decoded.data() + m_dwDecodedOffset, k);
      m_dwDecodedLeft -= k;
      // The offset goes back to 0 once the cache is empty, so the next block is decoded into the
      // cache's start.
      m_dwDecodedOffset = m_dwDecodedLeft ? m_dwDecodedOffset + k : 0;
      out += k;
      bytes -= k;
      total += k;
      if (bytes == 0) break;
    }
    DWORD produced = 0;
    bool atEnd = false;
    if (bytes < m_dwBlockOutput) {
      // Less than one block: decode a block into the cache and hand out from there.
      DWORD s = 0;
      // s is the source size needed to produce one block of output.
      if (acmStreamSize(m_hStream, m_dwBlockOutput, &s, ACM_STREAMSIZEF_DESTINATION) != MMSYSERR_NOERROR) {
        ErrorLog.Out("ACM::Read StreamSize Failed:%d (min:%d)", (int)bytes, (int)m_dwBlockOutput);
        return total;
      }
      if (m_Decoded.size() < m_dwBlockOutput) m_Decoded.resize(m_dwBlockOutput);
      if (m_Source.size() < s) m_Source.resize(s);
      const DWORD got = m_lpFile->Read(m_Source.data(), s);
      atEnd = got != s;
      // The block goes into the cache, and the next pass of the loop copies from it.
      m_dwDecodedLeft = convert(m_Source.data(), got, m_Decoded.data(), m_dwBlockOutput);
      m_dwDecodedOffset = 0;
      produced = m_dwDecodedLeft;
    } else {
      DWORD s = 0;
      if (acmStreamSize(m_hStream, bytes, &s, ACM_STREAMSIZEF_DESTINATION) != MMSYSERR_NOERROR) {
        ErrorLog.Out("ACM::Read StreamSize Failed:%d (min:%d)", (int)bytes, (int)m_dwBlockOutput);
        return total;
      }
      if (m_Source.size() < s) m_Source.resize(s);
      const DWORD got = m_lpFile->Read(m_Source.data(), s);
      atEnd = got != s;
      // Large requests are decoded directly into the caller's memory, skipping the cache.
      produced = convert(m_Source.data(), got, out, bytes);
      out += produced;
      bytes -= produced;
      total += produced;
    }
    // On a short file read, a looping sound resets the file so the next pass goes on from the
    // start without a gap.
    if (atEnd && m_bLoop) m_lpFile->Reset();
    // For example, a looping file that decodes nothing, ends, resets and again decodes nothing
    // makes emptyEnds 2, which ends the loop.
    if (produced > 0) {
      emptyEnds = 0;
    } else if (atEnd) {
      // The end: short when not looping; a looping sound that yields nothing twice is empty.
      if (!m_bLoop || ++emptyEnds >= 2) break;
    }
  }
  return total;
}

long jxACMtoPCM::GetLength() { return ByteToMs(GetPCMLength()); }

long jxACMtoPCM::GetCurrentPos() {
  if (!m_lpFile || !m_lpSrcFormat || !m_lpSrcFormat->nAvgBytesPerSec) return 0;
  // The position is counted in source bytes and turned into milliseconds with the source's byte
  // rate.
  return (long)((long long)m_lpFile->GetCurrentPos() * 1000 / m_lpSrcFormat->nAvgBytesPerSec);
}

bool jxACMtoPCM::SetCurrentPos(DWORD pcmBytes) {
  if (!m_lpFile || !m_hStream) return false;
  DWORD src = 0;
  // If the sizing fails, src is 0 and the seek goes to the data start.
  if (acmStreamSize(m_hStream, pcmBytes, &src, ACM_STREAMSIZEF_DESTINATION) != MMSYSERR_NOERROR)
    src = 0;
  // Audio decoded before the seek must not play after it: drop the cache and the
  // decoder's own state.
  m_dwDecodedLeft = m_dwDecodedOffset = 0;
  CloseStream();
  // If reopening fails, m_hStream stays null, and Read and SetCurrentPos return at once until the
  // next Open.
  if (acmStreamOpen(&m_hStream, nullptr, m_lpSrcFormat, &m_PCMFormat, nullptr, 0, 0,
                    ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR) {
    m_hStream = nullptr;
    return false;
  }
  // The file is reset to its data start, then skipped forward by the source size matching the PCM
  // offset.
  m_lpFile->Reset();
  m_lpFile->Skip((LONG)src);
  return true;
}

bool jxACMtoPCM::SetLoopMode(bool loop) {
  const bool old = m_bLoop;
  m_bLoop = loop;
  return old;
}

WAVEFORMATEX* jxACMtoPCM::GetFormat() { return &m_PCMFormat; }

DWORD jxACMtoPCM::GetPCMLength() {
  DWORD out = 0;
  if (!m_lpFile || !m_hStream ||
      acmStreamSize(m_hStream, m_lpFile->GetSize(), &out, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR)
    return 0;
  return out;
}

DWORD jxACMtoPCM::SecToByte(long seconds) {
  if (!m_hStream) return 0;
  DWORD src = 0, out = 0;
  // The PCM bytes are sized to source and back, so the result is what the decoder reports for that
  // much source.
  const DWORD pcm = (DWORD)(m_PCMFormat.nBlockAlign * m_PCMFormat.nSamplesPerSec * seconds);
  if (acmStreamSize(m_hStream, pcm, &src, ACM_STREAMSIZEF_DESTINATION) != MMSYSERR_NOERROR ||
      acmStreamSize(m_hStream, src, &out, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR)
    return 0;
  return out;
}

// The milliseconds are cut to whole seconds before scaling.
DWORD jxACMtoPCM::MsToByte(long ms) { return (DWORD)((ms / 1000) * m_PCMFormat.nAvgBytesPerSec); }

long jxACMtoPCM::ByteToMs(DWORD bytes) {
  if (!m_PCMFormat.nAvgBytesPerSec) return 0;
  return (long)((unsigned long long)bytes * 1000 / m_PCMFormat.nAvgBytesPerSec);
}
