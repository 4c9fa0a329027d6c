/*
 * Checks the global lookup tables that BuildBlendTables fills: the multiply, inverse-multiply and
 * signed-difference tables and the 565 and 555 level tables. Each is tested against worked values
 * and invariants. It then checks that the 555-to-palette table picks the nearest entry with ties
 * going to the lowest index. Finally, building it from the screen palette must match building it
 * from the screen's own entries.
 */
#include "engine/draw/BlendTables.h"

#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BlendTables : public ::testing::Test {
 protected:
  // Built once for the suite, since every TEST_F case reads the same global tables.
  static void SetUpTestSuite() { BuildBlendTables(); }
};

TEST_F(BlendTables, Examples) {
  EXPECT_EQ(255, MulTable[255][255]);
  EXPECT_EQ(128, MulTable[128][255]);
  EXPECT_EQ(0, MulTable[1][254]);
  // Entries act as a*b/255 rounded down: 200*100/255 = 78.4 gives 78, and InvMulTable[200][100]
  // equals MulTable[55][100], where 5500/255 = 21.6 gives 21.
  EXPECT_EQ(78, MulTable[200][100]);
  EXPECT_EQ(21, InvMulTable[200][100]);
  for (int b = 0; b < 256; ++b) EXPECT_EQ(b, InvMulTable[0][b]);
  EXPECT_EQ(255, DiffMulTable[255][255 + 255]);
  // The second index is a difference offset by 255, stored as a byte mod 256. At full weight, -255
  // is stored as 1, so 255 plus it wraps to 0. At weight 128, -200 gives -100, stored as 156.
  EXPECT_EQ(1, DiffMulTable[255][0]);
  EXPECT_EQ(0, BYTE(255 + DiffMulTable[255][0]));
  EXPECT_EQ(0, DiffMulTable[128][255 - 1]);
  EXPECT_EQ(156, DiffMulTable[128][255 - 200]);
  // White at level 8 of 15: red and blue 31*8/15 round down to 16, and green 63*8/15 to 33,
  // packing to 33840. In 555 every channel is 16, giving 16912, and bit 15 of the input is
  // dropped.
  EXPECT_EQ(33840, Level565Table[8][65535]);
  EXPECT_EQ(16912, Level555Table[8][32767]);
  EXPECT_EQ(16912, Level555Table[8][65535]);
}

TEST_F(BlendTables, Invariants) {
  for (int a = 0; a < 256; ++a) {
    // Column 511, one past the largest index 255 + 255 used for a difference, holds 0 for every
    // weight.
    EXPECT_EQ(0, DiffMulTable[a][511]);
    for (int b = 0; b < 256; ++b) {
      ASSERT_EQ(MulTable[a][b], MulTable[b][a]);
      ASSERT_EQ(InvMulTable[a][b], MulTable[255 - a][b]);
      ASSERT_LE(MulTable[a][b] + InvMulTable[a][255 - b], 255);
    }
    // Moving a channel c toward a target t never leaves the range between them.
    for (int c = 0; c < 256; c += 5)
      for (int t = 0; t < 256; t += 3) {
        // BYTE folds the mod-256 difference back onto c, so the result must land between c and t.
        const int v = BYTE(c + DiffMulTable[a][255 + t - c]);
        ASSERT_GE(v, std::min(c, t)) << a << " " << c << " " << t;
        ASSERT_LE(v, std::max(c, t)) << a << " " << c << " " << t;
        if (a == 255) ASSERT_EQ(t, v);
        if (a == 0) ASSERT_EQ(c, v);
      }
  }
  for (int p = 0; p < 65536; ++p) {
    // Level 15 is the identity and level 0 clears the pixel. The 555 table also drops bit 15 at
    // every level.
    ASSERT_EQ(p, Level565Table[15][p]);
    ASSERT_EQ(0, Level565Table[0][p]);
    ASSERT_EQ(p & 0x7FFF, Level555Table[15][p]);
    // Complementary levels never carry from one channel into the next.
    const int l = p % 16;
    const int sum = Level565Table[l][p] + Level565Table[15 - l][p];
    ASSERT_LE(sum >> 11, p >> 11);
    // Bit 15 of the input has no effect on any 555 level.
    ASSERT_EQ(Level555Table[l][p], Level555Table[l][p & 0x7FFF]);
  }
}

TEST(Palette555, NearestEntryLowestIndexOnTie) {
  std::vector<PALETTEENTRY> pe(10, PALETTEENTRY{255, 255, 255, 0});
  pe[3] = {0, 0, 0, 0};
  pe[7] = {0, 0, 0, 0};
  pe[5] = {248, 0, 0, 0};
  pe[6] = {0, 0, 120, 0};
  BuildPalette555TableFromEntries(pe.data(), int(pe.size()));
  EXPECT_EQ(3, Palette555Table[0]);
  // Red 1, blue 1 is nearest to black, and black sits at both 3 and 7, so the lower index 3 wins.
  // Entry 0 wins white the same way over the other white entries.
  EXPECT_EQ(3, Palette555Table[(1 << 10) + 1]);
  EXPECT_EQ(5, Palette555Table[31 << 10]);
  // Blue 15 scales to 15 << 3 = 120, which exactly matches entry 6.
  EXPECT_EQ(6, Palette555Table[15]);
  EXPECT_EQ(0, Palette555Table[32767]);
  // No entries leaves the table as it was.
  BuildPalette555TableFromEntries(pe.data(), 0);
  EXPECT_EQ(5, Palette555Table[31 << 10]);
}

// The system palette comes from the display layer's screen DC.
TEST(Palette555, BuiltFromSystemPalette) {
  HDC dc = GetDC(nullptr);
  ASSERT_NE(nullptr, dc);
  PALETTEENTRY pe[256] = {};
  const UINT n = GetSystemPaletteEntries(dc, 0, 256, pe);
  ReleaseDC(nullptr, dc);
  BuildPalette555Table();
  // BuildPalette555Table has already run, so it is called even when the display reports no
  // entries.
  if (n == 0) GTEST_SKIP() << "the display has no palette";
  // Snapshot of the table built from the screen, compared with a rebuild from the entries read
  // above.
  std::vector<BYTE> got(Palette555Table, Palette555Table + 32768);
  BuildPalette555TableFromEntries(pe, int(n));
  EXPECT_EQ(got, std::vector<BYTE>(Palette555Table, Palette555Table + 32768));
}

}  // namespace
