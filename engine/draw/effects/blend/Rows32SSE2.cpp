// The SSE2 form of the 32-bit rows, and the choice of the form in use.
#include "engine/draw/effects/blend/Rows32.h"

#include "engine/draw/KernelForm.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

// Four pixels a vector.
struct Sse2 {
  using T = __m128i;
  // Four 32-bit pixels fill one 128-bit vector.
  static constexpr int kPixels = 4;
  static T Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const T*>(p)); }
  static void Store(uint8_t* p, T v) { _mm_storeu_si128(reinterpret_cast<T*>(p), v); }
  static T Zero() { return _mm_setzero_si128(); }
  static T Set16(short v) { return _mm_set1_epi16(v); }
  static T Set32(int v) { return _mm_set1_epi32(v); }
  // Widens the low eight bytes (pixels 0 and 1) to 16-bit lanes by interleaving with zero; Hi does
  // the same for bytes 8-15.
  static T Lo(T v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
  static T Hi(T v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
  // Packs with unsigned saturation, so lanes above 255 become 255 and negative lanes become 0; fed
  // the outputs of Lo and Hi, it restores the original byte order.
  static T Pack(T a, T b) { return _mm_packus_epi16(a, b); }
  static T Mullo(T a, T b) { return _mm_mullo_epi16(a, b); }
  // The unsigned high half of each 16-bit product, which Div255 needs for lanes up to 65535.
  static T Mulhi(T a, T b) { return _mm_mulhi_epu16(a, b); }
  static T Shr7(T a) { return _mm_srli_epi16(a, 7); }
  static T GreaterThan(T a, T b) { return _mm_cmpgt_epi16(a, b); }
  static T Max(T a, T b) { return _mm_max_epi16(a, b); }
  static T Min(T a, T b) { return _mm_min_epi16(a, b); }
  static T Add(T a, T b) { return _mm_add_epi16(a, b); }
  static T Sub(T a, T b) { return _mm_sub_epi16(a, b); }
  static T And(T a, T b) { return _mm_and_si128(a, b); }
  static T AndNot(T a, T b) { return _mm_andnot_si128(a, b); }
  static T Or(T a, T b) { return _mm_or_si128(a, b); }
  static T Xor(T a, T b) { return _mm_xor_si128(a, b); }
  // Copies lane 3 of each pixel, its byte 3, into all four lanes of that pixel, in both 64-bit
  // halves.
  static T AlphaLanes(T x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  }
  static T Equal32(T a, T b) { return _mm_cmpeq_epi32(a, b); }
  // True only when all 16 mask bytes are set, that is, when every pixel compared equal.
  static bool All(T m) { return _mm_movemask_epi8(m) == 0xFFFF; }
  static T AddSat(T a, T b) { return _mm_adds_epu8(a, b); }
  static T SubSat(T a, T b) { return _mm_subs_epu8(a, b); }
  static T Add8(T a, T b) { return _mm_add_epi8(a, b); }
  static T Sub8(T a, T b) { return _mm_sub_epi8(a, b); }
};

}  // namespace

#include "engine/draw/effects/blend/Rows32Body.h"

namespace {
constexpr Rows32 kSSE2Rows = rows32_body::MakeRows<Sse2, Rows32>();
}  // namespace

// Follows the kernel form chosen at run time: SSE2 gets this table and AVX2 gets the AVX2 table,
// which may be null. Any other form gets null, which leaves whole rows to the plain per-pixel
// form.
const Rows32* GetRows32() {
  switch (GetKernelForm()) {
    case eKernel_SSE2: return &kSSE2Rows;
    case eKernel_AVX2: return GetRows32AVX2();
    default: return nullptr;
  }
}

#else

// Without SSE2 at build time there is no vector form, whatever the processor offers.
const Rows32* GetRows32() { return nullptr; }

#endif
