/*
 * Loads a whole file into one memory block and reads it through a cursor as lines, quoted text or
 * raw bytes. The block comes from the program folder, from an archive entry that may be
 * LZSS-packed, or from a registered memory range named with '!'. After a load, CheckScramble looks
 * for the 4-byte tag: when it is there, the bytes after it are unscrambled in place and the
 * accessors skip the tag. Writing goes through Open and WriteString for a stream, or Write and
 * Save for a whole block. Every named file is first checked against the program folder or the
 * temporary names.
 */
#include "engine/foundation/CFileObject.h"

#include "engine/foundation/ArchiveLookup.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CLZSSDecoder.h"
#include "engine/foundation/Scramble.h"
#include "engine/foundation/SjisCut.h"
#include "platform/file.h"
#include "platform/sjis.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// ReadQuotedText reads through a buffer of this size, so each physical line it sees is cut at 255
// bytes.
constexpr DWORD kLineBufferSize = 256;

// Blocks the program has offered for "!" names: start address to size.
std::mutex& MemoryMutex() {
  // The registry is allocated and never freed, so objects destroyed at exit can still use it.
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::map<uintptr_t, DWORD>& MemoryImages() {
  static auto* images = new std::map<uintptr_t, DWORD>;
  return *images;
}

bool IsRegisteredRange(uintptr_t address, DWORD size) {
  std::lock_guard<std::mutex> lock(MemoryMutex());
  auto& images = MemoryImages();
  // upper_bound finds the first block that starts after the address; the block before it is the
  // only one that can contain it. For example, with a block at 0x1000 of size 0x100, address
  // 0x1080 with size 0x80 gives offset 0x80, and 0x100 <= 0x100, so it is accepted. Size 0x81 is
  // refused.
  auto it = images.upper_bound(address);
  if (it == images.begin()) return false;
  --it;
  uint64_t offset = address - it->first;
  return offset + size <= it->second;
}

// Hex digits up to the given end character, nothing else; false when there are none.
bool ParseHex(const char*& p, char end, uint64_t& value) {
  const char* start = p;
  if (!isxdigit((unsigned char)*p)) return false;
  errno = 0;
  char* stop = nullptr;
  value = strtoull(start, &stop, 16);
  // The digits must run exactly up to the end character and fit in 64 bits; strtoull sets errno on
  // overflow.
  if (errno != 0 || *stop != end) return false;
  p = stop;
  return true;
}

bool IsTrailByte(BYTE b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Name checks shared by every operation that touches a named file.
bool MayRead(const std::string& full) { return IsInsideProgramDir(full); }
bool MayWrite(const std::string& full) {
  return IsInsideProgramDir(full) || IsTemporaryFileName(full);
}

}  // namespace

CFileObject::CFileObject()
    : m_fp(nullptr),
      m_lpImage(nullptr),
      m_dwSize(0),
      m_lpCursor(nullptr),
      m_bScrambled(0),
      m_bDeleteOnClose(0),
      m_bFromArchive(0),
      m_bMemoryImage(0) {}

CFileObject::~CFileObject() { Close(); }

std::string CFileObject::RegisterMemoryImage(const void* lpData, DWORD dwSize) {
  {
    std::lock_guard<std::mutex> lock(MemoryMutex());
    MemoryImages()[(uintptr_t)lpData] = dwSize;
  }
  char name[48];
  // The name holds the address and the size in hex, the form ReadMemoryImage parses back. For
  // example, a 0x20-byte block at 0x5000 becomes "!5000,20".
  snprintf(name, sizeof(name), "!%llx,%x", (unsigned long long)(uintptr_t)lpData, dwSize);
  return name;
}

void CFileObject::UnregisterMemoryImage(const void* lpData) {
  std::lock_guard<std::mutex> lock(MemoryMutex());
  MemoryImages().erase((uintptr_t)lpData);
}

int CFileObject::Open(const std::string& name, const std::string& mode) {
  std::string full = MakeFullPath(name);
  // Close drops any earlier stream or image, so one object holds one source at a time.
  Close();
  // No log line here: the error log itself opens its file through this call.
  if (!MayWrite(full)) return 1;
  m_fp = OpenFileStream(full.c_str(), mode.c_str());
  if (!m_fp) return 1;
  m_strFileName = full;
  return 0;
}

int CFileObject::Write(const std::string& name, const void* lpData, DWORD dwSize) {
  std::string full = MakeFullPath(name);
  if (!MayWrite(full)) {
    ErrorLog.Out(SJ("CFileObject::Writeで%sはプログラムのフォルダの外なので書き込みを拒否"),
                 name.c_str());
    return 1;
  }
  HANDLE h = CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  // TRUNCATE_EXISTING fails when the file does not exist, and CREATE_NEW then makes it.
  if (h == INVALID_HANDLE_VALUE)
    h = CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  if (!WriteFile(h, lpData, dwSize, &written, nullptr) || written != dwSize) {
    CloseHandle(h);
    return 2;
  }
  return CloseHandle(h) ? 0 : 3;
}

int CFileObject::WriteString(const std::string& text) {
  if (!m_fp) return -1;
  fprintf(m_fp, "%s", text.c_str());
  return ferror(m_fp) ? 1 : 0;
}

int CFileObject::Close() {
  // When a stream is open, Close returns fclose's result and leaves the image fields and the
  // delete-on-close file untouched.
  if (m_fp) {
    int r = fclose(m_fp);
    m_fp = nullptr;
    return r;
  }
  // A memory image belongs to whoever registered it, so only the flag is cleared; only a block
  // this object allocated is freed.
  if (m_bMemoryImage) {
    m_bMemoryImage = 0;
  } else if (m_lpImage) {
    GlobalFree(m_lpImage);
  }
  m_lpImage = nullptr;
  m_dwSize = 0;
  m_lpCursor = nullptr;
  // This removes the temporary copy made by CreateTemporary.
  if (m_bDeleteOnClose) {
    m_bDeleteOnClose = 0;
    Delete(m_strFileName);
  }
  m_bFromArchive = 0;
  return 0;
}

FILE* CFileObject::GetStream() { return m_fp; }

int CFileObject::ReadMemoryImage(const std::string& name) {
  const char* p = name.c_str() + 1;
  uint64_t address = 0, size = 0;
  // The comma is stepped over only after the address has parsed. The size must then end the string
  // and fit in 32 bits.
  bool parsed = ParseHex(p, ',', address) && (++p, ParseHex(p, '\0', size)) &&
                size <= 0xFFFFFFFFu;
  if (!parsed || address == 0 || !IsRegisteredRange((uintptr_t)address, (DWORD)size)) {
    // A data file must never be able to name an arbitrary address.
    ErrorLog.Out(SJ("CFileObject::Readで%sは登録されたメモリではないので読み込みを拒否"),
                 name.c_str());
    return 6;
  }
  m_lpImage = reinterpret_cast<BYTE*>((uintptr_t)address);
  m_lpCursor = m_lpImage;
  m_dwSize = (DWORD)size;
  m_bMemoryImage = 1;
  m_bScrambled = 0;
  return 0;
}

int CFileObject::Read(const std::string& name) {
  if (name.empty()) return -1;
  Close();
  m_strFileName = name;
  // Names that start with '!' never touch the file system.
  if (name[0] == '!') return ReadMemoryImage(name);
  m_bMemoryImage = 0;

  std::string full = MakeFullPath(name);
  if (!MayRead(full)) {
    ErrorLog.Out(SJ("CFileObject::Readで%sはプログラムのフォルダの外なので読み込みを拒否"),
                 name.c_str());
    return 1;
  }
  DWORD stored = 0;
  bool packed = false;
  HANDLE h = CreateFileA(full.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    DWORD high = 0;
    DWORD size = GetFileSize(h, &high);
    // An image is addressed with 32 bits and one byte is added after it.
    if ((size == INVALID_FILE_SIZE && high == 0) || high != 0 || size == 0xFFFFFFFFu) {
      m_dwSize = 0;
      CloseHandle(h);
      return 2;
    }
    m_dwSize = stored = size;
  } else {
    // When there is no loose file, the name is looked up in an archive. ReadFile reads the
    // returned handle from its current file position, so the entry's data must start there.
    ArchiveEntry entry;
    if (!FindArchiveEntry(full, entry)) return 1;
    h = entry.hArchive;
    m_dwSize = entry.dwSize;
    stored = entry.dwStoredSize;
    packed = entry.bPacked;
    m_bFromArchive = 1;
  }

  m_lpImage = static_cast<BYTE*>(GlobalAlloc(GMEM_NOCOMPACT, (size_t)m_dwSize + 1));
  if (!m_lpImage) {
    m_dwSize = 0;
    m_bFromArchive = 0;
    CloseHandle(h);
    return 3;
  }
  // The extra zero byte keeps the image terminated for callers that treat the memory as a C
  // string.
  m_lpImage[m_dwSize] = 0;

  bool ok;
  DWORD got = 0;
  if (!packed) {
    ok = ReadFile(h, m_lpImage, m_dwSize, &got, nullptr) && got == m_dwSize;
  } else {
    std::vector<BYTE> source(stored);
    ok = ReadFile(h, source.data(), stored, &got, nullptr) && got == stored;
    // An empty packed entry skips the decoder, leaving an image that holds only the terminator.
    if (ok && m_dwSize != 0) {
      CLZSSDecoder decoder;
      BYTE* out = m_lpImage;
      ok = decoder.Decode(source.data(), stored, out, m_dwSize, false) == 0;
    }
  }
  if (!ok) {
    // Close frees the image but not the handle, so the handle is closed separately.
    Close();
    CloseHandle(h);
    return 4;
  }
  if (!CloseHandle(h)) {
    Close();
    return 5;
  }
  CheckScramble();
  return 0;
}

void CFileObject::CheckScramble() {
  if (m_dwSize >= 4 && memcmp(m_lpImage, kScrambleTag, 4) == 0) {
    // The tag bytes stay in place, and the cursor starts just after them.
    for (DWORD i = 4; i < m_dwSize; ++i) m_lpImage[i] = ScrambleByte(m_lpImage[i]);
    m_bScrambled = 1;
    m_lpCursor = m_lpImage + 4;
  } else {
    m_bScrambled = 0;
    m_lpCursor = m_lpImage;
  }
}

std::string CFileObject::GetFileName() { return m_strFileName; }
std::string CFileObject::GetPureFileName() { return ::GetPureFileName(m_strFileName); }
std::string CFileObject::GetSuffix() { return ::GetSuffix(m_strFileName); }

// The scramble flag outlives Close, so both look at the image first.
BYTE* CFileObject::GetMemory() {
  if (!m_lpImage) return nullptr;
  return m_bScrambled ? m_lpImage + 4 : m_lpImage;
}

DWORD CFileObject::GetSize() {
  if (!m_lpImage) return 0;
  // For example, a scrambled 104-byte image reports 100 bytes.
  return m_bScrambled ? m_dwSize - 4 : m_dwSize;
}

int CFileObject::ReadLineBuffer(char* lpBuffer, DWORD dwSize) {
  if (!m_lpImage) return 3;
  const BYTE* end = ImageEnd();
  if (m_lpCursor >= end) return 1;
  if (!lpBuffer || dwSize == 0) return 2;
  // One byte is kept for the terminator, so a 256-byte buffer takes 255 characters.
  const DWORD room = dwSize - 1;
  DWORD n = 0;
  BYTE* p = m_lpCursor;
  for (;;) {
    // The line end is tested before the room, so 255 characters and CR LF make one line.
    if (p >= end || (p[0] == '\r' && p + 1 < end && p[1] == '\n')) {
      lpBuffer[n] = '\0';
      m_lpCursor = p >= end ? const_cast<BYTE*>(end) : p + 2;
      return 0;
    }
    // A lead byte counts as two bytes only when a valid trail byte follows it; otherwise it is
    // copied alone.
    DWORD len = (IsSjisLeadByte(p[0]) && p + 1 < end && IsTrailByte(p[1])) ? 2 : 1;
    if (n + len > room) {
      // Never split a character, unless it could not fit even in an empty buffer.
      if (n == 0 && room > 0) len = 1;
      else {
        lpBuffer[n] = '\0';
        m_lpCursor = p;
        // Returning 2 leaves the cursor on the character that did not fit, so the next call goes
        // on with the same line.
        return 2;
      }
    }
    memcpy(lpBuffer + n, p, len);
    n += len;
    p += len;
  }
}

int CFileObject::ReadLine(std::string& line) {
  if (!m_lpImage) return 3;
  const BYTE* end = ImageEnd();
  if (m_lpCursor >= end) return 1;
  BYTE* p = m_lpCursor;
  while (p < end && !(p[0] == '\r' && p + 1 < end && p[1] == '\n')) ++p;
  const char* start = reinterpret_cast<const char*>(m_lpCursor);
  // strnlen stops at an embedded zero byte, which cuts the line there, while the cursor still
  // moves past the whole line.
  line.assign(start, strnlen(start, (size_t)(p - m_lpCursor)));
  m_lpCursor = p >= end ? const_cast<BYTE*>(end) : p + 2;
  return 0;
}

int CFileObject::ReadQuotedText(char* lpText, DWORD dwSize) {
  std::string text;
  char line[kLineBufferSize];
  auto finish = [&](int result) {
    // The caller's buffer gets whatever text was gathered, on success and on failure alike.
    SjisCopyToBuffer(lpText, dwSize, text.data(), text.size());
    return result;
  };
  if (ReadLineBuffer(line, sizeof(line)) != 0) return finish(1);
  // A line reading "END", quotes included, marks the end of the texts and yields an empty result
  // with 1.
  if (strcmp(line, "\"END\"") == 0) return finish(1);
  // An empty line has no opening quote to drop.
  text = line[0] ? line + 1 : line;
  for (;;) {
    // Lines are joined with LF until one ends in a quote. For example, the lines "ab and cd" give
    // ab, LF, cd.
    if (!text.empty() && text.back() == '"') {
      text.pop_back();
      return finish(0);
    }
    // When the image ends before the closing quote, 1 is returned with the text read so far.
    if (ReadLineBuffer(line, sizeof(line)) != 0) return finish(1);
    text += '\n';
    text += line;
  }
}

// The cursor goes back to the first byte after any scramble tag.
void CFileObject::Rewind() { m_lpCursor = GetMemory(); }

int CFileObject::ReadData(void* lpDest, DWORD dwSize) {
  if (!m_lpImage) return 2;
  const BYTE* end = ImageEnd();
  if (m_lpCursor >= end) return 1;
  // A read is all or nothing: with too few bytes left it returns 1 and the cursor stays where it
  // was.
  if ((size_t)(end - m_lpCursor) < dwSize) return 1;
  if (dwSize) memcpy(lpDest, m_lpCursor, dwSize);
  m_lpCursor += dwSize;
  return 0;
}

// After a scrambled Read, the tag is skipped and the plain bytes are saved.
int CFileObject::Save(const std::string& name) { return Write(name, GetMemory(), GetSize()); }

int CFileObject::Scramble() {
  if (!m_lpImage) return 1;
  if (m_bScrambled || (m_dwSize >= 4 && memcmp(m_lpImage, kScrambleTag, 4) == 0)) return 1;
  const DWORD size = m_dwSize;
  // The 4-byte tag and the terminator must still fit in a DWORD.
  if (size > 0xFFFFFFFFu - 5) return 1;
  BYTE* block = static_cast<BYTE*>(GlobalAlloc(GMEM_NOCOMPACT, (size_t)size + 5));
  if (!block) return 1;
  memcpy(block, kScrambleTag, 4);
  for (DWORD i = 0; i < size; ++i) block[4 + i] = ScrambleByte(m_lpImage[i]);
  block[size + 4] = 0;
  // Close frees the old image, or just forgets a memory image, before the new block takes its
  // place.
  Close();
  m_lpImage = block;
  m_lpCursor = block;
  m_dwSize = size + 4;
  // With the flag left at 0, GetMemory, GetSize and Save expose the tag, so a saved file is one
  // that a later Read recognises and unscrambles.
  m_bScrambled = 0;
  return 0;
}

int CFileObject::Delete(const std::string& name) {
  if (name.empty()) return -1;
  std::string full = MakeFullPath(name);
  if (!MayWrite(full)) {
    ErrorLog.Out(SJ("CFileObject::Deleteで%sはプログラムのフォルダの外なので削除を拒否"),
                 name.c_str());
    return 1;
  }
  return DeleteFileA(full.c_str()) ? 0 : 1;
}

int CFileObject::CreateTemporary() {
  if (!m_lpImage) return 1;
  // Only images without a file of their own are copied to a temporary file. A loose file is just
  // closed, and its name is kept for the caller.
  if (m_bFromArchive || m_bMemoryImage) {
    std::string temp;
    if (GetTemporaryFileName(temp) != 0) return 2;
    if (Save(temp) != 0) {
      Delete(temp);
      return 2;
    }
    Close();
    // The flag is set after Close, so the copy survives until the next Close removes it.
    m_bDeleteOnClose = 1;
    m_strFileName = temp;
    return 0;
  }
  Close();
  return 0;
}

int CFileObject::ReadVector(const std::string& name, std::vector<BYTE>& bytes) {
  int r = Read(name);
  if (r != 0) return r;
  bytes.assign(GetMemory(), GetMemory() + GetSize());
  return 0;
}

int CFileObject::WriteLines(const std::string& name, const std::vector<std::string>& lines) {
  std::string full = MakeFullPath(name);
  if (!MayWrite(full)) {
    ErrorLog.Out(SJ("CFileObject::WriteLinesで%sはプログラムのフォルダの外なので書き込みを拒否"),
                 name.c_str());
    return 1;
  }
  FILE* f = OpenFileStream(name.c_str(), "w");
  if (!f) return 1;
  for (const auto& s : lines) {
    // Text mode: every LF goes out as CR LF.
    std::string out;
    out.reserve(s.size() + 8);
    for (char c : s) {
      if (c == '\n') out += '\r';
      out += c;
    }
    if (!out.empty() && fwrite(out.data(), 1, out.size(), f) != out.size()) {
      fclose(f);
      return 2;
    }
  }
  fclose(f);
  return 0;
}

int CFileObject::WriteVector(const std::string& name, const std::vector<BYTE>& bytes) {
  return Write(name, bytes.data(), (DWORD)bytes.size());
}
