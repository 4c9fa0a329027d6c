/*
 * Finds a file's entry in a directory archive. FindArchiveEntry walks from the file's directory
 * upward, turning each directory into an archive name, and SearchArchive opens that archive,
 * checks its magic, reads the whole directory table and checks the matching entry. On success the
 * open handle is passed out positioned at the entry; every other path closes it.
 */
#include "engine/foundation/ArchiveLookup.h"

#include "engine/foundation/FilePath.h"
#include "platform/file.h"

#include <cstring>
#include <vector>

namespace {

// Directory layout of one format: entrySize bytes per entry, the first nameSize of them the name,
// followed by little-endian offset and size, then the stored size when hasStoredSize.
struct ArchiveKind {
  const char* magic;
  DWORD entrySize;
  DWORD nameSize;
  bool hasStoredSize;
};

const ArchiveKind kKinds[] = {
    {"tuvopack", 40, 32, false},
    {"tuvopkEx", 44, 32, true},
    {"tuvopkDx", 268, 256, true},
};

constexpr DWORD kHeaderSize = 12;
// LZSS yields at most 144 bytes from a 17-byte group, so a packed entry can never unpack to
// more than 9 times its stored size; anything larger is damage, not data.
constexpr uint64_t kMaxPackRatio = 9;

DWORD LoadLE32(const BYTE* p) {
  return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

bool ReadExactly(HANDLE h, void* buffer, DWORD n) {
  DWORD got = 0;
  return ReadFile(h, buffer, n, &got, nullptr) && got == n;
}

// Looks the lower-cased entry name up in one archive file.
bool SearchArchive(const std::string& archive, const std::string& wanted, ArchiveEntry& entry) {
  HANDLE h = CreateFileA(archive.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  do {
    DWORD high = 0;
    DWORD low = GetFileSize(h, &high);
    // A low word of INVALID_FILE_SIZE with a high word of 0 is taken as failure; with a non-zero
    // high word it is part of a real size.
    if (low == INVALID_FILE_SIZE && high == 0) break;
    uint64_t fileSize = ((uint64_t)high << 32) | low;

    BYTE header[kHeaderSize];
    if (fileSize < kHeaderSize || !ReadExactly(h, header, kHeaderSize)) break;
    const ArchiveKind* kind = nullptr;
    for (const auto& k : kKinds)
      if (memcmp(header, k.magic, 8) == 0) kind = &k;
    if (!kind) break;
    DWORD count = LoadLE32(header + 8);
    if (count == 0) break;
    // Computed in 64 bits so that a huge count cannot wrap. Example: 3 tuvopkDx entries take 804
    // bytes, so the file must hold at least 816.
    uint64_t dirBytes = (uint64_t)count * kind->entrySize;
    if (kHeaderSize + dirBytes > fileSize) break;

    std::vector<BYTE> dir((size_t)dirBytes);
    if (!ReadExactly(h, dir.data(), (DWORD)dirBytes)) break;
    for (DWORD i = 0; i < count; ++i) {
      const BYTE* e = dir.data() + (size_t)i * kind->entrySize;
      const char* name = reinterpret_cast<const char*>(e);
      std::string entryName(name, strnlen(name, kind->nameSize));
      ToLower(entryName);
      if (entryName != wanted) continue;

      // The first equal entry decides; a damaged one sends the lookup outward.
      const BYTE* fields = e + kind->nameSize;
      DWORD offset = LoadLE32(fields);
      DWORD size = LoadLE32(fields + 4);
      // Formats without a stored size store every entry unpacked, so packed stays false for them.
      DWORD stored = kind->hasStoredSize ? LoadLE32(fields + 8) : size;
      bool packed = stored != size;
      // Example: offset 1000 with stored 500 needs a file of at least 1500 bytes.
      if (size == 0xFFFFFFFFu || (uint64_t)offset + stored > fileSize) break;
      if (packed && (uint64_t)size > (uint64_t)stored * kMaxPackRatio) break;
      LONG offsetHigh = 0;
      if (SetFilePointer(h, (LONG)offset, &offsetHigh, FILE_BEGIN) != offset) break;
      entry.hArchive = h;
      entry.dwSize = size;
      entry.dwStoredSize = stored;
      entry.bPacked = packed;
      found = true;
      break;
    }
  } while (false);
  if (!found) CloseHandle(h);
  return found;
}

}  // namespace

bool FindArchiveEntry(const std::string& fullPath, ArchiveEntry& entry) {
  const std::string programDir = GetCurrentDir();
  std::string dir = fullPath;
  for (;;) {
    if (ToParentDir(dir)) return false;
    // The archive of the program's directory itself would lie outside it.
    if (dir.size() <= programDir.size()) return false;
    // Whatever follows dir is the entry name, e.g. images\a.bmp when dir is data\.
    std::string wanted = fullPath.substr(dir.size());
    ToLower(wanted);
    std::string archive = dir;
    archive.back() = '.';
    archive += "dat";
    if (SearchArchive(archive, wanted, entry)) return true;
    dir = archive;
  }
}
