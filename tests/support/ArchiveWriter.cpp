/*
 * Writes archives in three layouts and packs LZSS streams. Add queues items, and Build writes an
 * 8-byte magic, a little-endian entry count, a fixed-size directory entry per item, then each
 * item's bytes. FieldOffset, PutLE32 and GetLE32 follow that same layout.
 */
#include "tests/support/ArchiveWriter.h"

#include <unordered_map>

namespace {

constexpr int kWindow = 4096;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 18;
constexpr int kStart = kWindow - kMaxMatch;  // where the reader's window is first written
constexpr int kMaxCandidates = 64;

}  // namespace

size_t ArchiveWriter::EntrySize(ArchiveKind kind) {
  // A 32- or 256-byte name plus 4-byte fields: offset and size, and for the two larger kinds a
  // stored size, so PackEx is 32 + 3 * 4 = 44.
  return kind == ArchiveKind::Pack ? 40 : kind == ArchiveKind::PackEx ? 44 : 268;
}

size_t ArchiveWriter::NameSize(ArchiveKind kind) { return kind == ArchiveKind::PackDx ? 256 : 32; }

size_t ArchiveWriter::FieldOffset(ArchiveKind kind, size_t entry, Field field) {
  size_t at = 12 + entry * EntrySize(kind);
  // Fields after the name lie 4 bytes apart in enum order: in a PackEx archive, entry 1's size is
  // at 12 + 44 + 32 + 4 = 92.
  return field == kName ? at : at + NameSize(kind) + 4 * (size_t)(field - kOffset);
}

void ArchiveWriter::PutLE32(std::string& bytes, size_t at, uint32_t value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4, '\0');
  for (int i = 0; i < 4; ++i) bytes[at + i] = (char)((value >> (8 * i)) & 0xFF);
}

uint32_t ArchiveWriter::GetLE32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= (uint32_t)(unsigned char)bytes[at + i] << (8 * i);
  return v;
}

void ArchiveWriter::Add(const std::string& name, const std::string& data, bool pack) {
  Item item{name, data, (uint32_t)data.size()};
  if (pack && m_kind != ArchiveKind::Pack) {
    std::string packed = PackLzss(data);
    // Keeps the packed form whenever its length differs, since a reader treats equal sizes as
    // stored.
    if (packed.size() != data.size()) item.data = packed;
  }
  m_items.push_back(std::move(item));
}

bool ArchiveWriter::NamesFit() const {
  for (const auto& it : m_items)
    if (it.name.size() >= NameSize(m_kind)) return false;
  return true;
}

std::string ArchiveWriter::Build() const {
  static const char* const kMagic[] = {"tuvopack", "tuvopkEx", "tuvopkDx"};
  std::string out(kMagic[(int)m_kind], 8);
  PutLE32(out, 8, (uint32_t)m_items.size());
  size_t dataAt = 12 + m_items.size() * EntrySize(m_kind);
  out.resize(dataAt, '\0');
  for (size_t i = 0; i < m_items.size(); ++i) {
    const Item& it = m_items[i];
    size_t nameAt = FieldOffset(m_kind, i, kName);
    out.replace(nameAt, std::min(it.name.size(), NameSize(m_kind)), it.name, 0,
                std::min(it.name.size(), NameSize(m_kind)));
    // Offsets count from the archive's start, because each item's data is appended where the
    // output ends at this moment.
    PutLE32(out, FieldOffset(m_kind, i, kOffset), (uint32_t)out.size());
    PutLE32(out, FieldOffset(m_kind, i, kSize), it.size);
    if (m_kind != ArchiveKind::Pack)
      PutLE32(out, FieldOffset(m_kind, i, kStoredSize), (uint32_t)it.data.size());
    out += it.data;
  }
  return out;
}

std::string ArchiveWriter::PackLzss(const std::string& data) {
  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  const int n = (int)data.size();
  std::unordered_map<uint32_t, std::vector<int>> chains;  // 3-byte prefix -> positions
  auto key = [&](int i) { return (uint32_t)in[i] | (uint32_t)in[i + 1] << 8 | (uint32_t)in[i + 2] << 16; };

  std::string out;
  size_t flagAt = 0;
  int items = 8;
  auto item = [&](bool literal) {
    if (items == 8) {
      flagAt = out.size();
      out += '\0';
      items = 0;
    }
    // Each flag byte covers the next eight items, lowest bit first; a set bit marks a literal, a
    // clear one a two-byte match.
    if (literal) out[flagAt] = (char)(out[flagAt] | (1 << items));
    ++items;
  };

  for (int i = 0; i < n;) {
    int bestLen = 0, bestPos = 0;
    if (i + kMinMatch <= n) {
      auto it = chains.find(key(i));
      if (it != chains.end()) {
        const auto& v = it->second;
        int tried = 0;
        for (auto c = v.rbegin(); c != v.rend() && tried < kMaxCandidates; ++c, ++tried) {
          int j = *c;
          // Positions are pushed in rising order, so walking back meets the nearest first; once
          // one is too far, every older one is too.
          if (i - j >= kWindow - kMaxMatch) break;
          int len = 0;
          // Overlapping matches are fine: the reader repeats what it has just produced.
          while (len < kMaxMatch && i + len < n && in[j + len] == in[i + len]) ++len;
          if (len > bestLen) {
            bestLen = len;
            bestPos = j;
            if (len == kMaxMatch) break;
          }
        }
      }
    }
    int step;
    if (bestLen >= kMinMatch) {
      item(false);
      // The source's place in the reader's window, which it fills from 4078: input byte 0 is at
      // 0xFEE, written as 0xEE, then 0xF0 with length minus 3 below.
      int p = (kStart + bestPos) & (kWindow - 1);
      out += (char)(p & 0xFF);
      out += (char)(((p >> 4) & 0xF0) | (bestLen - kMinMatch));
      step = bestLen;
    } else {
      item(true);
      out += (char)in[i];
      step = 1;
    }
    for (int k = 0; k < step; ++k, ++i)
      if (i + kMinMatch <= n) chains[key(i)].push_back(i);
  }
  return out;
}
