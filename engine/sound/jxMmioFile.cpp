/*
 * Reads a RIFF WAVE file by loading it whole through m_File and parsing that memory with an mmio
 * handle. Open descends into the WAVE form, reads and checks the fmt chunk into m_format, then
 * finds the data chunk and records its start and length. Read, Reset, Skip and GetCurrentPos work
 * by seeking the handle, bounded by dwDataPos and m_dwDataSize. m_File's memory must outlive the
 * handle, which reads from it in place.
 */
#include "engine/sound/jxMmioFile.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CMissingFileLog.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdio>

jxMmioFile::jxMmioFile() : m_hMmio(nullptr), m_lpFormat(nullptr), m_dwDataSize(0), dwDataPos(0) {}

jxMmioFile::~jxMmioFile() { Close(); }

bool jxMmioFile::Close() {
  if (!m_hMmio) return false;
  mmioClose(m_hMmio, 0);
  m_hMmio = nullptr;
  m_format.clear();
  m_lpFormat = nullptr;
  return true;
}

// Fail clears the format even when no handle was open, then returns false so callers can return
// its result.
bool jxMmioFile::Fail() {
  Close();
  m_format.clear();
  m_lpFormat = nullptr;
  return false;
}

bool jxMmioFile::Open(const char* fileName) {
  Close();
  m_strFileName = fileName ? fileName : "";
  // Any nonzero result counts as failure, and a missing file is logged only when Report allows it.
  if (m_File.Read(m_strFileName) != 0) {
    if (CMissingFileLog::Report(m_strFileName))
      ErrorLog.Out("jxMmioFile::open " + m_strFileName + SJ("のファイル読み込み時のエラー"));
    return false;
  }
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = reinterpret_cast<char*>(m_File.GetMemory());
  info.cchBuffer = (LONG)m_File.GetSize();
  m_hMmio = mmioOpen(nullptr, &info, MMIO_READ);
  if (!m_hMmio) {
    ErrorLog.Out(SJ("jxMmioFile::open : mmioOpenの失敗"));
    return false;
  }
  const DWORD imageSize = m_File.GetSize();

  MMCKINFO riff{};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  if (mmioDescend(m_hMmio, &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) return Fail();

  MMCKINFO fmt{};
  fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
  if (mmioDescend(m_hMmio, &fmt, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
    ErrorLog.Out(SJ("CSound::LoadWaveFile : fmtチャンクが指定できない"));
    return Fail();
  }
  // A format chunk that is huge or runs past the file is damage, not a format.
  if (fmt.cksize > kMaxFormatSize || (unsigned long long)fmt.dwDataOffset + fmt.cksize > imageSize) {
    ErrorLog.Out(SJ("CSound::LoadWaveFile : fmtチャンクのサイズが不正(%u)"), (unsigned)fmt.cksize);
    return Fail();
  }
  // The storage holds at least one WAVEFORMATEX, zero-filled, so a 16-byte chunk leaves cbSize 0
  // and every field readable.
  m_format.assign(std::max<DWORD>(fmt.cksize, sizeof(WAVEFORMATEX)), 0);
  m_lpFormat = reinterpret_cast<WAVEFORMATEX*>(m_format.data());
  if (mmioRead(m_hMmio, reinterpret_cast<char*>(m_format.data()), (LONG)fmt.cksize) != (LONG)fmt.cksize)
    return Fail();
  mmioAscend(m_hMmio, &fmt, 0);

  // Extra format bytes never reach past what the chunk holds.
  const DWORD extra = fmt.cksize > sizeof(WAVEFORMATEX) ? fmt.cksize - sizeof(WAVEFORMATEX) : 0;
  // For example, a 20-byte chunk allows 2 extra bytes, so a claimed cbSize of 22 becomes 2.
  if (m_lpFormat->cbSize > extra) m_lpFormat->cbSize = (WORD)extra;
  const WAVEFORMATEX& f = *m_lpFormat;
  // Later code divides by these fields, so none may be zero.
  bool bad = f.nChannels == 0 || f.nBlockAlign == 0 || f.nSamplesPerSec == 0 || f.nAvgBytesPerSec == 0;
  // For PCM the block must be whole samples for every channel: 2 channels of 16 bits need a block
  // align of 4.
  if (f.wFormatTag == WAVE_FORMAT_PCM)
    bad = bad || f.wBitsPerSample == 0 || f.wBitsPerSample % 8 != 0 ||
          f.nBlockAlign != (DWORD)f.nChannels * f.wBitsPerSample / 8;
  if (bad) {
    ErrorLog.Out(SJ("CSound::LoadWaveFile : fmtチャンクの内容が不正 %s"), m_strFileName.c_str());
    return Fail();
  }

  MMCKINFO data{};
  data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  if (mmioDescend(m_hMmio, &data, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
    ErrorLog.Out(SJ("CSound::LoadWaveFile : データチャンクに行けない"));
    return Fail();
  }
  // dwDataPos is the data chunk's offset from the start of the memory image.
  dwDataPos = (DWORD)mmioSeek(m_hMmio, 0, SEEK_CUR);
  m_dwDataSize = data.cksize;
  if ((unsigned long long)dwDataPos + m_dwDataSize > imageSize) {
    // A truncated file: play what is there.
    ErrorLog.Out(SJ("CSound::LoadWaveFile : データチャンクのサイズ(%u)がファイルを超えている %s"),
                 (unsigned)m_dwDataSize, m_strFileName.c_str());
    // The size is cut back to the bytes present after the data start.
    m_dwDataSize = imageSize - dwDataPos;
  }
  return true;
}

DWORD jxMmioFile::Read(void* dest, DWORD bytes) {
  if (!m_hMmio) return 0;
  const LONG pos = mmioSeek(m_hMmio, 0, SEEK_CUR);
  const DWORD end = dwDataPos + m_dwDataSize;
  // left is 0 when the position is past the data end or the seek reported an error.
  const DWORD left = pos >= 0 && (DWORD)pos < end ? end - (DWORD)pos : 0;
  const DWORD n = std::min(bytes, left);
  if (n == 0) return 0;
  const LONG got = mmioRead(m_hMmio, static_cast<char*>(dest), (LONG)n);
  return got < 0 ? 0 : (DWORD)got;
}

int jxMmioFile::Reset() {
  if (!m_hMmio) return 0;
  return mmioSeek(m_hMmio, (LONG)dwDataPos, SEEK_SET);
}

int jxMmioFile::Skip(LONG offset) {
  if (!m_hMmio) return 0;
  const long long pos = mmioSeek(m_hMmio, 0, SEEK_CUR);
  // For example, with data at 44 and size 1000, Skip(-500) from position 100 lands on 44.
  const long long target =
      std::clamp<long long>(pos + offset, dwDataPos, (long long)dwDataPos + m_dwDataSize);
  return mmioSeek(m_hMmio, (LONG)target, SEEK_SET);
}

int jxMmioFile::GetCurrentPos() {
  if (!m_hMmio) return -1;
  ErrorLog.Out("gcp dwDataPos %d", (int)dwDataPos);
  // The position is counted from the data start, not from the start of the file.
  return mmioSeek(m_hMmio, 0, SEEK_CUR) - (LONG)dwDataPos;
}

WAVEFORMATEX* jxMmioFile::getWaveFotmat() { return m_hMmio ? m_lpFormat : nullptr; }

// The data chunk's size, already shortened for a truncated file.
DWORD jxMmioFile::GetSize() { return m_dwDataSize; }
