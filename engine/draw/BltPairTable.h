// A table of blit loops indexed by (source type, destination type), filled at compile time
// from a list of served pairs; pairs not in the list hold null. Each family of blitters lists
// its pairs once and instantiates its loop template for exactly those.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

struct BltTypePair {
  int d, s;  // destination type, source type
};

inline constexpr int kBltTypeCount = 14;  // surface types 0..13

// Entry<D, S>::value is the loop of one pair (a function pointer of type Fn).
template <class Fn, const auto& Pairs, template <int, int> class Entry>
class BltPairTable {
 public:
  static Fn Get(int dstType, int srcType) {
    if (dstType < 0 || dstType >= kBltTypeCount || srcType < 0 || srcType >= kBltTypeCount) return nullptr;
    return kTable[size_t(srcType) * kBltTypeCount + size_t(dstType)];
  }

 private:
  template <size_t... I>
  static constexpr std::array<Fn, kBltTypeCount * kBltTypeCount> Make(std::index_sequence<I...>) {
    std::array<Fn, kBltTypeCount * kBltTypeCount> t{};
    ((t[size_t(Pairs[I].s) * kBltTypeCount + size_t(Pairs[I].d)] = Entry<Pairs[I].d, Pairs[I].s>::value), ...);
    return t;
  }
  static constexpr std::array<Fn, kBltTypeCount * kBltTypeCount> kTable =
      Make(std::make_index_sequence<std::size(Pairs)>{});
};
