// Builds archives in the engine's ".dat" formats, and LZSS data, for test fixtures and tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class ArchiveKind { Pack, PackEx, PackDx };  // "tuvopack", "tuvopkEx", "tuvopkDx"

class ArchiveWriter {
 public:
  explicit ArchiveWriter(ArchiveKind kind) : m_kind(kind) {}

  // Adds an entry ("\" between directories). With pack the data is LZSS-packed, unless the
  // packed form has the same length (a reader takes equal sizes as stored). The Pack kind
  // has no packed size and always stores.
  void Add(const std::string& name, const std::string& data, bool pack = false);
  // The archive's bytes: header, directory, then the entries' data in order.
  std::string Build() const;
  // True when every name fits its field with a NUL after it.
  bool NamesFit() const;

  // LZSS as the engine reads it (window cleared, written from 4078; greedy matching).
  static std::string PackLzss(const std::string& data);

  // Layout, for tests that damage an archive on purpose.
  enum Field { kName, kOffset, kSize, kStoredSize };
  static size_t EntrySize(ArchiveKind kind);
  static size_t NameSize(ArchiveKind kind);
  static size_t FieldOffset(ArchiveKind kind, size_t entry, Field field);
  static void PutLE32(std::string& bytes, size_t at, uint32_t value);
  static uint32_t GetLE32(const std::string& bytes, size_t at);

 private:
  struct Item {
    std::string name;
    std::string data;  // as stored
    uint32_t size;     // unpacked
  };
  ArchiveKind m_kind;
  std::vector<Item> m_items;
};
