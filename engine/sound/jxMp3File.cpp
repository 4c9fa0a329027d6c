/*
 * Opens an MP3 file with the platform file API, skips a leading ID3v2 tag, checks the first frame
 * header and builds an MPEG layer 3 format record from it. A trailing 128-byte ID3v1 tag is left
 * out of the data. m_dwDataStart and m_dwDataSize bound the audio bytes, and m_dwRemaining counts
 * what Read may still give, so Reset, Skip and GetCurrentPos all work from these three values.
 */
#include "engine/sound/jxMp3File.h"

#include "engine/foundation/CErrorLog.h"
#include "platform/file.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// [table][index] in kbit/s: MPEG-1 layers I, II, III; MPEG-2/2.5 layer I; layers II and III.
const WORD kBitRates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};
const DWORD kRatesMpeg1[4] = {44100, 48000, 32000, 0};
const DWORD kRatesMpeg2[4] = {22050, 24000, 16000, 0};
const DWORD kRatesMpeg25[4] = {11025, 12000, 8000, 0};

// Layer field 3 gives layer I, 1 gives layer III, and the reserved 0 gives 4.
int Layer(BYTE h1) { return 4 - ((h1 >> 1) & 3); }
// Version bits 11 (MPEG-1), and also the reserved 01, pass this test; Open rejects 01 itself.
bool IsMpeg1(BYTE h1) { return (h1 & 0x08) != 0; }
bool IsMpeg25(BYTE h1) { return (h1 & 0x18) == 0; }

}  // namespace

DWORD jxMp3File::BitRate(BYTE h1, BYTE h2) {
  const int layer = Layer(h1);
  if (layer < 1 || layer > 3) return 0;
  // For example, MPEG-2 layer III takes table 4, and MPEG-1 layer II takes table 1.
  const int table = IsMpeg1(h1) ? layer - 1 : (layer == 1 ? 3 : 4);
  // Index 0 (free format) and index 15 map to 0.
  return kBitRates[table][h2 >> 4];
}

DWORD jxMp3File::SampleRate(BYTE h1, BYTE h2) {
  // Sample-rate index 3 maps to 0 in every table.
  const int index = (h2 >> 2) & 3;
  if (IsMpeg1(h1)) return kRatesMpeg1[index];
  return IsMpeg25(h1) ? kRatesMpeg25[index] : kRatesMpeg2[index];
}

jxMp3File::jxMp3File()
    : m_bOpen(false),
      m_bID3v1(false),
      m_hFile(INVALID_HANDLE_VALUE),
      m_Format{},
      m_dwRemaining(0),
      m_dwDataSize(0),
      m_dwDataStart(0) {}

jxMp3File::~jxMp3File() { Close(); }

bool jxMp3File::Close() {
  if (!m_bOpen) return false;
  CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_bOpen = false;
  return true;
}

bool jxMp3File::Refuse() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_bOpen = false;
  return false;
}

bool jxMp3File::Open(const char* fileName) {
  Close();
  m_bID3v1 = false;
  m_hFile = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_hFile == INVALID_HANDLE_VALUE) return false;
  const DWORD fileSize = GetFileSize(m_hFile, nullptr);
  // A file must be longer than 128 bytes, the size of an ID3v1 tag.
  if (fileSize == INVALID_FILE_SIZE || fileSize <= 128) return Refuse();
  m_dwRemaining = fileSize;
  m_dwDataStart = 0;

  BYTE h[10];
  DWORD got = 0;
  if (!ReadFile(m_hFile, h, 10, &got, nullptr) || got != 10) {
    ErrorLog.Out(SJ("jxMp3Fileでファイル読み込みに失敗"));
    return Refuse();
  }
  if (h[0] == 'I') {
    if (h[1] != 'D' || h[2] != '3') return Refuse();
    // The tag size is stored as four 7-bit bytes: 00 00 02 01 give 257, and the 10-byte header
    // makes 267, or 277 with a version 4 footer.
    unsigned long long tag = (((unsigned long long)h[6] * 128 + h[7]) * 128 + h[8]) * 128 + h[9];
    tag += (h[3] >= 4 && (h[5] & 0x10)) ? 20 : 10;
    // A tag that leaves no room for audio and an ID3v1 tag is refused.
    if (tag + 128 >= fileSize) return Refuse();
    // The four bytes after the tag replace h as the frame header.
    if (SetFilePointer(m_hFile, (LONG)tag, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !ReadFile(m_hFile, h, 4, &got, nullptr) || got != 4) {
      ErrorLog.Out(SJ("jxMp3Fileでファイル読み込みに失敗"));
      return Refuse();
    }
    m_dwRemaining -= (DWORD)tag;
    m_dwDataStart += (DWORD)tag;
  }
  // A frame must start with 0xFF followed by further set sync bits; the full 11-bit sync is
  // checked below.
  if (h[0] != 0xFF || (h[1] & 0xF8) == 0) return Refuse();
  if (Layer(h[1]) == 4) {
    ErrorLog.Out(SJ("jxMp3File::Open MP3が無効なレイヤ"));
    return Refuse();
  }
  // Version bits 01 are reserved; reserved or free-format rates would divide by zero below.
  const DWORD bitRate = BitRate(h[1], h[2]);
  const DWORD sampleRate = SampleRate(h[1], h[2]);
  if ((h[1] & 0x18) == 0x08 || (h[1] & 0xE0) != 0xE0 || bitRate == 0 || sampleRate == 0) {
    ErrorLog.Out(SJ("jxMp3File::Open MP3のフレームヘッダが不正 %02X %02X %02X"), h[1], h[2], h[3]);
    return Refuse();
  }

  std::memset(&m_Format, 0, sizeof(m_Format));
  m_Format.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  // Channel mode 11 is mono, and every other mode counts as two channels.
  m_Format.wfx.nChannels = (h[3] & 0xC0) == 0xC0 ? 1 : 2;
  m_Format.wfx.nSamplesPerSec = sampleRate;
  // For example, 128 kbit/s gives 16000 bytes per second.
  m_Format.wfx.nAvgBytesPerSec = bitRate * 1000 / 8;
  m_Format.wfx.nBlockAlign = 1;
  m_Format.wfx.wBitsPerSample = 0;
  m_Format.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
  m_Format.wID = MPEGLAYER3_ID_MPEG;
  m_Format.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
  // For example, 128 kbit/s at 44100 Hz gives 144000 * 128 / 44100 = 417 bytes.
  m_Format.nBlockSize = (WORD)(144000 * bitRate / sampleRate);
  m_Format.nFramesPerBlock = 1;
  m_Format.nCodecDelay = 1393;

  BYTE tag[3];
  // The last 128 bytes are checked for an ID3v1 tag.
  if (SetFilePointer(m_hFile, -128, nullptr, FILE_END) == INVALID_SET_FILE_POINTER ||
      !ReadFile(m_hFile, tag, 3, &got, nullptr) || got != 3)
    return Refuse();
  if (tag[0] == 'T' && tag[1] == 'A' && tag[2] == 'G') {
    m_bID3v1 = true;
    m_dwRemaining -= std::min<DWORD>(128, m_dwRemaining);
  }
  // The first frame's header lies before the data start.
  if (m_dwRemaining <= 4) {
    ErrorLog.Out(SJ("jxMp3File::Open MP3のデータがない"));
    return Refuse();
  }
  m_dwRemaining -= 4;
  m_dwDataStart += 4;
  m_dwDataSize = m_dwRemaining;
  // The file pointer is left at the data start, so the first Read begins after the frame header
  // bytes counted out above.
  SetFilePointer(m_hFile, (LONG)m_dwDataStart, nullptr, FILE_BEGIN);
  m_bOpen = true;
  return true;
}

DWORD jxMp3File::Read(void* dest, DWORD bytes) {
  if (!m_bOpen) return 0;
  DWORD got = 0;
  // Reads are clamped to what remains, so a trailing ID3v1 tag is never returned.
  if (!ReadFile(m_hFile, dest, std::min(bytes, m_dwRemaining), &got, nullptr)) {
    ErrorLog.Out(SJ("jxMp3File::readでファイル読み込みに失敗.%x"), (unsigned)errno);
    return 0;
  }
  m_dwRemaining -= got;
  return got;
}

int jxMp3File::Reset() {
  if (!m_bOpen) return -1;
  SetFilePointer(m_hFile, (LONG)m_dwDataStart, nullptr, FILE_BEGIN);
  m_dwRemaining = m_dwDataSize;
  return 0;
}

int jxMp3File::Skip(LONG offset) {
  if (offset == 0) return 0;
  if (!m_bOpen) return -1;
  // Moves stay inside the audio data.
  const long long cur = (long long)m_dwDataStart + (m_dwDataSize - m_dwRemaining);
  const long long target =
      std::clamp<long long>(cur + offset, m_dwDataStart, (long long)m_dwDataStart + m_dwDataSize);
  // The remaining count follows the clamped target, so Read and GetCurrentPos stay consistent with
  // it.
  m_dwRemaining = (DWORD)((long long)m_dwDataStart + m_dwDataSize - target);
  return (int)SetFilePointer(m_hFile, (LONG)target, nullptr, FILE_BEGIN);
}

int jxMp3File::GetCurrentPos() {
  if (!m_bOpen) return -1;
  return (int)(m_dwDataSize - m_dwRemaining);
}

// The record is returned whether or not a file is open.
WAVEFORMATEX* jxMp3File::getWaveFotmat() { return &m_Format.wfx; }

DWORD jxMp3File::GetSize() { return m_dwDataSize; }
