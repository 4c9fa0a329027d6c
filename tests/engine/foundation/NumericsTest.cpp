/*
 * Checks the numeric helpers against fixed expected values. These cover the Mersenne twister
 * stream with its default seed and explicit seeds, and the truncation and symmetry of the cosine
 * table. FixMul and FixDiv are tested on 16.16 values near overflow and with zero.
 * CBinarySerializer must read back the exact bytes it wrote, and then fail once it reads past the
 * end.
 */
#include "engine/foundation/CBinarySerializer.h"
#include "engine/foundation/CCosTable.h"
#include "engine/foundation/CMersenneTwister.h"
#include "engine/foundation/FixedPoint.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

TEST(CMersenneTwister, UnseededRunsAsSeed4357) {
  CMersenneTwister unseeded;
  EXPECT_EQ(unseeded.GetRand(), 2867219139u);
  EXPECT_EQ(unseeded.GetRand(), 1585203162u);
  EXPECT_EQ(unseeded.GetRand(), 3113124129u);

  // Past several regenerations the explicit seed still gives the same stream.
  CMersenneTwister a, b;
  a.SetSeed(4357);
  bool same = true;
  // Once a mismatch is found, && skips further calls, and same stays false.
  for (int i = 0; i < 2000; ++i) same = same && a.GetRand() == b.GetRand();
  EXPECT_TRUE(same);

  CMersenneTwister c;
  c.SetSeed(1);
  EXPECT_NE(c.GetRand(), 2867219139u);
  c.SetSeed(4357);  // seeding again restarts the stream
  EXPECT_EQ(c.GetRand(), 2867219139u);
}

TEST(CosTable, QuarterTurnsAndTruncation) {
  CCosTable fill;
  struct Case {
    int i, value;
  };
  // 512 steps make a full turn, and 65536 is 1.0. For example, step 64 is 45 degrees: cos × 65536
  // = 46340.95, which is stored as 46340.
  for (Case c : {Case{0, 65536}, Case{64, 46340}, Case{128, 0}, Case{192, -46340},
                 Case{256, -65536}, Case{384, 0}}) {
    EXPECT_EQ(CosTable[c.i], c.value) << c.i;
  }
  for (int i = 0; i < 512; ++i) {
    // Truncated toward zero, never rounded, and symmetric.
    double exact = std::cos(i * std::numbers::pi / 256.0) * 65536.0;
    EXPECT_LE(std::abs(CosTable[i]), std::abs(exact) + 1e-9) << i;
    // Together with the line above, this confirms that each entry lies within one unit of the
    // exact value and never exceeds its size.
    EXPECT_GT(std::abs(CosTable[i]) + 1, std::abs(exact)) << i;
    // cos(-x) = cos(x), so entry i equals entry 512 - i. The & 511 maps i = 0 to index 0.
    EXPECT_EQ(CosTable[i], CosTable[(512 - i) & 511]) << i;
  }
  EXPECT_EQ(CosTable[(192 - 128) & 511], 46340);  // sine of step 192 (135 degrees)
}

TEST(FixedPoint, MultiplyAndDivide) {
  struct Case {
    int a, b, mul, div;
  };
  // With 0x10000 as 1.0: 1.0 × 12345 = 12345, and 1.0 / 12345 = 2^32 / 12345 = 347911.4, which is
  // cut to 347911. -0.5 × 3 = -98304 / 65536 = -1.5, which gives -2, rounding down. But -2^31 / 3
  // = -715827882.67 gives -715827882, rounding toward zero.
  const Case cases[] = {
      {0x10000, 12345, 12345, 347911},
      {-0x8000, 3, -2, -715827882},
      {1, 2, 0, 0x8000},
      {0x7FFF0000, 0x8000, 0x3FFF8000, (int)0xFFFE0000},  // needs the 64-bit intermediate
      {-0x10000, -0x10000, 0x10000, 0x10000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixMul(c.a, c.b), c.mul) << c.a << " * " << c.b;
    EXPECT_EQ(FixDiv(c.a, c.b), c.div) << c.a << " / " << c.b;
  }
  // Division by zero answers 0 instead of trapping.
  EXPECT_EQ(FixDiv(5, 0), 0);
  EXPECT_EQ(FixDiv(INT_MIN, -1), 0);  // 2^47 keeps its low 32 bits
}

TEST(CBinarySerializer, RoundTripAndReadingStopsAtTheEnd) {
  int number = -2;
  uint8_t byte = 0xAB;
  std::vector<uint8_t> bytes = {1, 2, 3};
  std::vector<uint16_t> words = {0x1234, 0xFFFF};
  CBinarySerializer out;
  out.SerializeInt(number).SerializeByte(byte).SerializeByteVector(bytes).SerializeWordVector(words);
  // All values are little-endian. The int -2 is FE FF FF FF. Each vector is written as a 4-byte
  // count (3, then 2) followed by its elements, and each word is low byte first.
  const std::vector<uint8_t> expected = {0xFE, 0xFF, 0xFF, 0xFF, 0xAB, 3, 0, 0, 0, 1, 2, 3,
                                         2,    0,    0,    0,    0x34, 0x12, 0xFF, 0xFF};
  EXPECT_EQ(out.GetBuffer(), expected);

  int n2 = 0;
  uint8_t b2 = 0;
  std::vector<uint8_t> v2;
  std::vector<uint16_t> w2;
  CBinarySerializer in(expected);
  in.SerializeInt(n2).SerializeByte(b2).SerializeByteVector(v2).SerializeWordVector(w2);
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(n2, number);
  EXPECT_EQ(b2, byte);
  EXPECT_EQ(v2, bytes);
  EXPECT_EQ(w2, words);
  int past = 5;
  // A read past the end sets the failure flag and writes 0 to the target.
  in.SerializeInt(past);
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(past, 0);

  // A huge count in a short buffer allocates nothing.
  CBinarySerializer corrupt(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F, 1});
  std::vector<uint8_t> v3 = {9};
  corrupt.SerializeByteVector(v3);
  EXPECT_TRUE(corrupt.Failed());
  EXPECT_TRUE(v3.empty());
}
