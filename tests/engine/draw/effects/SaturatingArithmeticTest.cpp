// The per-pixel add, subtract and scaling operations against their channel definitions.
#include "engine/draw/effects/addsub/SaturatingArithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// BuildBlendTables runs once before the first test of the suite, so every case starts with the
// tables already built.
class SaturatingArithmetic : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildBlendTables(); }
};

// Plain per-channel model over fields (shift, bits).
struct F {
  int shift, bits;
};
// Reference result for n fields. Each channel is masked out of both words, then added with a clamp
// at the field maximum or subtracted with a clamp at zero, then put back at its shift. Bits
// outside every field come out zero. For example, 565 green (shift 5, 6 bits) gives 40+30 -> 63
// and 10-30 -> 0.
DWORD Model(DWORD d, DWORD s, const F* f, int n, bool sub) {
  DWORD out = 0;
  for (int k = 0; k < n; ++k) {
    const int m = (1 << f[k].bits) - 1;
    const int a = int((d >> f[k].shift) & m), b = int((s >> f[k].shift) & m);
    out |= DWORD(sub ? std::max(a - b, 0) : std::min(a + b, m)) << f[k].shift;
  }
  return out;
}
// Layouts are listed as (shift, bits), highest channel first. 565 fills all 16 bits, and 555
// leaves bit 15 outside every field. kBytes covers only the low three bytes, so the model always
// gives byte 3 as zero.
constexpr F k565[] = {{11, 5}, {5, 6}, {0, 5}};
constexpr F k555[] = {{10, 5}, {5, 5}, {0, 5}};
constexpr F kBytes[] = {{16, 8}, {8, 8}, {0, 8}};

// Each word case runs op on a copy of d. 0x8410 holds red 16, green 32 and blue 16; adding it to
// itself gives 32, 64 and 32, which exceed 31, 63 and 31, so every field clamps and the result is
// 0xFFFF. In "SubSat565 no borrow", 0x0800 is red 1 with blue 0; taking 1 from blue clamps at 0
// and leaves red intact.
TEST_F(SaturatingArithmetic, Goldens) {
  const struct {
    const char* name;
    WORD d;
    void (*op)(WORD&);
    WORD expected;
  } words[] = {
      {"AddSat565 to white", 0x8410, [](WORD& w) { AddSat565(w, 0x8410); }, 0xFFFF},
      {"AddSat565 blue stays", 0x001F, [](WORD& w) { AddSat565(w, 0x0001); }, 0x001F},
      {"SubSat565 no borrow", 0x0800, [](WORD& w) { SubSat565(w, 0x0001); }, 0x0800},
      {"Scale565 half", 0xFFFF, [](WORD& w) { Scale565(w, 128); }, 0x7BEF},
      {"Scale565 full", 0xFFFF, [](WORD& w) { Scale565(w, 255); }, 0xFFFF},
      {"Scale565 none", 0xFFFF, [](WORD& w) { Scale565(w, 0); }, 0},
      {"Fade565", 0xFFFF, [](WORD& w) { Fade565(w, 255); }, 0xE75C},  // red 28, green 58, blue 28
      {"Fade555", 0x7FFF, [](WORD& w) { Fade555(w, 255); }, 0x7FFF},
      {"AddSat565ByAlpha", 0, [](WORD& w) { AddSat565ByAlpha(w, 0x000FFFFF); }, 0xE75C},
      {"AddSat565ByAlpha low alpha", 0x1234, [](WORD& w) { AddSat565ByAlpha(w, 0x0001FFFF); }, 0x1234},
      {"AddSat555ByAlpha", 0, [](WORD& w) { AddSat555ByAlpha(w, 0x000F7FFF); }, 0x7FFF},
  };
  for (const auto& c : words) {
    WORD w = c.d;
    c.op(w);
    EXPECT_EQ(c.expected, w) << c.name;
  }
  const struct {
    const char* name;
    DWORD d;
    void (*op)(DWORD&);
    DWORD expected;
    // Only the bits set in checked are compared. The AddSatA565 case compares just the upper half,
    // which must come back unchanged from d.
    DWORD checked = 0xFFFFFFFF;  // the bits the case speaks of
  } dwords[] = {
      {"AddSat24", 0xFF8001, [](DWORD& p) { AddSat24(p, 0x017F01); }, 0xFFFF02},  // bytes (1, 128, 255)
      {"AddSat32", 0x80FF0000, [](DWORD& p) { AddSat32(p, 0x80010203); }, 0x00FF0203},  // bytes (0, 0, 255, 128)
      {"SubSat32", 0x00010203, [](DWORD& p) { SubSat32(p, 0x01020100); }, 0xFF000103},  // bytes (3, 2, 1, 0)
      {"SubSat32Bytewise", 0x7F203040, [](DWORD& p) { SubSat32Bytewise(p, 0x00000010); }, 0x00203030},
      {"SubSatXBGR32ByAlpha", 0x7F203040, [](DWORD& p) { SubSatXBGR32ByAlpha(p, 0xFF000010); }, 0x00203030},
      {"AddSatA565 keeps its alpha", 0x09ABCDEF, [](DWORD& p) { AddSatA565(p, 0x0F001234); }, 0x09AB0000,
       0xFFFF0000},
      {"AddSatARGB32 opaque", 0, [](DWORD& p) { AddSatARGB32(p, 0x00000000); }, 0xFF000000},
  };
  for (const auto& c : dwords) {
    DWORD p = c.d;
    c.op(p);
    EXPECT_EQ(c.expected, p & c.checked) << c.name;
  }
}

// Every value of one field against every value of the same field, other fields random.
TEST_F(SaturatingArithmetic, PackedFormsSaturateEachChannelAlone) {
  // A fixed seed keeps every run on the same inputs, so a failing hex pair can be reproduced.
  std::mt19937 rng(7);
  struct Case {
    const F* fields;
    bool is565;
  } cases[] = {{k565, true}, {k555, false}};
  for (const Case& c : cases)
    for (int k = 0; k < 3; ++k) {
      const int m = (1 << c.fields[k].bits) - 1;
      for (int a = 0; a <= m; ++a)
        for (int b = 0; b <= m; ++b) {
          const DWORD mask = c.is565 ? 0xFFFF : 0x7FFF;
          // keep covers the other channels within the 16-bit or 15-bit word. Only they get random
          // bits, while the tested field holds a and b exactly. Bit 15 of a 555 input is therefore
          // always clear.
          const DWORD keep = mask & ~(DWORD(m) << c.fields[k].shift);
          const WORD d = WORD((rng() & keep) | (DWORD(a) << c.fields[k].shift));
          const WORD s = WORD((rng() & keep) | (DWORD(b) << c.fields[k].shift));
          for (bool sub : {false, true}) {
            WORD r = d;
            if (c.is565) sub ? SubSat565(r, s) : AddSat565(r, s);
            else sub ? SubSat555(r, s) : AddSat555(r, s);
            ASSERT_EQ(Model(d, s, c.fields, 3, sub), r) << std::hex << d << " " << s << " " << sub;
            // The two-pixel form gives each half the one-pixel result.
            const WORD d2 = WORD(rng() & mask), s2 = WORD(rng() & mask);
            // The low half holds d and the high half a random second pixel. Comparing each half
            // with its own model shows that no carry or borrow crosses between the two pixels.
            DWORD pair = DWORD(d) | (DWORD(d2) << 16);
            const DWORD spair = DWORD(s) | (DWORD(s2) << 16);
            if (c.is565) sub ? SubSat565x2(pair, spair) : AddSat565x2(pair, spair);
            else sub ? SubSat555x2(pair, spair) : AddSat555x2(pair, spair);
            ASSERT_EQ(Model(d, s, c.fields, 3, sub), pair & 0xFFFF);
            ASSERT_EQ(Model(d2, s2, c.fields, 3, sub), pair >> 16);
          }
        }
    }
}

// For 200000 random pairs, the 24-bit forms must clamp only the low three bytes. The 32-bit add
// and subtract also give byte 3 modulo 256, as b3 computes: 0xF0+0x20 = 0x110 keeps 0x10.
TEST_F(SaturatingArithmetic, ByteFormsSaturateEachByteAndWrapByte3) {
  std::mt19937 rng(11);
  for (int i = 0; i < 200000; ++i) {
    const DWORD d = rng(), s = rng();
    for (bool sub : {false, true}) {
      // The top byte is cleared first, because the byte model always yields zero there.
      DWORD r24 = d & 0xFFFFFF;
      sub ? SubSat24(r24, s) : AddSat24(r24, s);
      ASSERT_EQ(Model(d, s, kBytes, 3, sub), r24);
      DWORD r32 = d;
      sub ? SubSat32(r32, s) : AddSat32(r32, s);
      const DWORD b3 = ((sub ? (d >> 24) - (s >> 24) : (d >> 24) + (s >> 24)) & 0xFF) << 24;
      ASSERT_EQ(Model(d, s, kBytes, 3, sub) | b3, r32) << std::hex << d << " " << s;
    }
    DWORD bw = d;
    SubSat32Bytewise(bw, s);
    // SubSat32Bytewise is checked against the three-byte model, so it must leave byte 3 at zero.
    ASSERT_EQ(Model(d, s, kBytes, 3, true), bw);
    DWORD a = d;
    AddSatARGB32(a, s);
    // Both alpha forms must force byte 3 to 0xFF, whatever byte 3 of d and s held.
    ASSERT_EQ(Model(d, s, kBytes, 3, false) | 0xFF000000u, a);
    a = d;
    SubSatABGR32(a, s);
    ASSERT_EQ(Model(d, s, kBytes, 3, true) | 0xFF000000u, a);
    a = d;
    AddSatA565(a, s);
    // The upper half of d must survive, and s's upper half must have no effect. The low half
    // follows the 565 model, or the 555 model with bit 15 zero.
    ASSERT_EQ((d & 0xFFFF0000u) | Model(d & 0xFFFF, s & 0xFFFF, k565, 3, false), a);
    a = d;
    SubSatA555(a, s);
    ASSERT_EQ((d & 0xFFFF0000u) | Model(d & 0x7FFF, s & 0x7FFF, k555, 3, true), a);
  }
}

TEST_F(SaturatingArithmetic, ColourSettersFillBothHalves) {
  for (DWORD colour : {0x000000u, 0xFFFFFFu, 0x0000FFu, 0x123456u, 0x080808u}) {
    // Red comes from the low byte and blue from byte 2, following the RGB macro layout.
    const BYTE r = BYTE(colour), g = BYTE(colour >> 8), b = BYTE(colour >> 16);
    DWORD v = 0xDEADBEEF;
    SetRed565x2(v, r);
    SetGreen565x2(v, g);
    SetBlue565x2(v, b);
    // Each channel keeps its top bits: 5 for red and blue, and 6 for green in 565. For 0x123456,
    // r=0x56, g=0x34 and b=0x12 give 0x5000|0x01A0|0x0002 = 0x51A2.
    const DWORD w565 = ((r & 0xF8u) << 8) | ((g & 0xFCu) << 3) | (b >> 3);
    // Multiplying by 0x10001 copies the word into both halves. Starting v at 0xDEADBEEF makes any
    // bit the setters fail to overwrite show up.
    EXPECT_EQ(w565 * 0x10001u, v);
    v = 0xDEADBEEF;
    SetRed555x2(v, r);
    SetGreen555x2(v, g);
    SetBlue555x2(v, b);
    const DWORD w555 = ((r & 0xF8u) << 7) | ((g & 0xF8u) << 2) | (b >> 3);
    EXPECT_EQ(w555 * 0x10001u, v);
    WORD one = 0x7FFF;
    SetRed555(one, r);
    SetGreen555(one, g);
    // Only red and green were set, so the mask 0xFFE0 drops the five blue bits, which still hold
    // 1s.
    EXPECT_EQ(w555 & 0xFFE0, one & 0xFFE0);
  }
  BYTE px[4] = {9, 9, 9, 9};
  // The low three bytes must be written low byte first, and px[3] must keep its 9.
  Store24(px, 0xAA112233);
  EXPECT_EQ(0x33, px[0]);
  EXPECT_EQ(0x22, px[1]);
  EXPECT_EQ(0x11, px[2]);
  EXPECT_EQ(9, px[3]);
}

}  // namespace
