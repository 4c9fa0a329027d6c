// The AVX2 form of the 32-bit rows: the same bodies, eight pixels a vector. This file alone is
// built for AVX2 and is run only where the processor has it (see KernelForm).
#include "engine/draw/effects/blend/Rows32.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace {

// Eight pixels a vector. Widening, packing and the lane shuffles work within each 128-bit
// half, so Lo, Hi and Pack stay each other's inverse as in SSE2.
struct Avx2 {
  using T = __m256i;
  static constexpr int kPixels = 8;
  static T Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const T*>(p)); }
  static void Store(uint8_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<T*>(p), v); }
  static T Zero() { return _mm256_setzero_si256(); }
  static T Set16(short v) { return _mm256_set1_epi16(v); }
  static T Set32(int v) { return _mm256_set1_epi32(v); }
  static T Lo(T v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
  static T Hi(T v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
  static T Pack(T a, T b) { return _mm256_packus_epi16(a, b); }
  static T Mullo(T a, T b) { return _mm256_mullo_epi16(a, b); }
  static T Mulhi(T a, T b) { return _mm256_mulhi_epu16(a, b); }
  static T Shr7(T a) { return _mm256_srli_epi16(a, 7); }
  static T GreaterThan(T a, T b) { return _mm256_cmpgt_epi16(a, b); }
  static T Max(T a, T b) { return _mm256_max_epi16(a, b); }
  static T Min(T a, T b) { return _mm256_min_epi16(a, b); }
  static T Add(T a, T b) { return _mm256_add_epi16(a, b); }
  static T Sub(T a, T b) { return _mm256_sub_epi16(a, b); }
  static T And(T a, T b) { return _mm256_and_si256(a, b); }
  static T AndNot(T a, T b) { return _mm256_andnot_si256(a, b); }
  static T Or(T a, T b) { return _mm256_or_si256(a, b); }
  static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }
  static T AlphaLanes(T x) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  }
  static T Equal32(T a, T b) { return _mm256_cmpeq_epi32(a, b); }
  static bool All(T m) { return _mm256_movemask_epi8(m) == -1; }
  static T AddSat(T a, T b) { return _mm256_adds_epu8(a, b); }
  static T SubSat(T a, T b) { return _mm256_subs_epu8(a, b); }
  static T Add8(T a, T b) { return _mm256_add_epi8(a, b); }
  static T Sub8(T a, T b) { return _mm256_sub_epi8(a, b); }
};

}  // namespace

#include "engine/draw/effects/blend/Rows32Body.h"

namespace {
constexpr Rows32 kAVX2Rows = rows32_body::MakeRows<Avx2, Rows32>();
}  // namespace

const Rows32* GetRows32AVX2() { return &kAVX2Rows; }

#else

const Rows32* GetRows32AVX2() { return nullptr; }

#endif
