// The opaque and the colour-keyed copy over every pair of surface types, checked against the
// reference model, plus the pixel rules' own examples.
#include "BltReference.h"
#include "BlitGeometry.h"
#include "engine/draw/BlendTables.h"
#include "engine/draw/OpaqueBltLoop.h"
#include "engine/draw/SurfaceType.h"
#include "engine/draw/TransparentBltLoop.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using bltref::Image;

namespace {

// The served pairs, source type to destination types, as the pixel rules list them.
const std::map<int, std::set<int>> kOpaqueServed = {
    {3, {3, 4, 5, 6, 7, 8, 10}},
    {4, {2, 3, 4, 5, 6, 7, 8, 11}},
    {5, {3, 4, 5, 6, 7, 8, 12}},
    {6, {3, 4, 5, 6, 7, 8, 12, 13}},
    {7, {3, 4, 5, 6, 7, 8, 12}},
    {8, {3, 4, 5, 6, 7, 8, 12, 13}},
    {10, {3, 4, 5, 6, 7, 8, 10, 11, 12, 13}},
    {11, {3, 4, 5, 6, 7, 8, 10, 11, 12, 13}},
    {12, {3, 4, 5, 6, 7, 8, 10, 11, 12, 13}},
    {13, {3, 4, 5, 6, 7, 8, 10, 11, 12, 13}},
};
// Keyed pairs are far fewer than opaque ones. Every listed source includes its own type, and
// ResultCodesForEveryPair also accepts any same-type pair as success.
const std::map<int, std::set<int>> kKeyedServed = {
    {3, {3, 10}},  {4, {4, 11}},      {5, {5, 12, 13}},     {6, {6, 12, 13}},     {7, {7, 12, 13}},
    {8, {8, 12, 13}}, {10, {3, 10}}, {11, {4, 11}},        {12, {5, 7, 12}},     {13, {6, 8, 13}},
};

// The map is keyed by source type, but the arguments come as destination first, then source.
bool Served(const std::map<int, std::set<int>>& m, int d, int s) {
  auto it = m.find(s);
  return it != m.end() && it->second.count(d) != 0;
}

// Value-initialised first, so any field not set here stays zero.
SurfaceInfo InfoOf(Image& im) {
  SurfaceInfo si{};
  si.bValid = 1;
  si.pSurface = im.data.data();
  si.lPitch = im.pitch;
  si.rcRect = {0, 0, im.width, im.height};
  return si;
}

// 216 colours from a 6x6x6 cube in steps of 51, plus 40 greys from 3 to 237 in steps of 6, make
// 256 entries.
std::vector<PALETTEENTRY> TestPalette() {
  std::vector<PALETTEENTRY> pe;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) pe.push_back({BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0});
  for (int i = 0; i < 40; ++i) pe.push_back({BYTE(i * 6 + 3), BYTE(i * 6 + 3), BYTE(i * 6 + 3), 0});
  return pe;
}

class BltFamilies : public ::testing::Test {
 protected:
  // The engine's 555 palette table and the reference model's palette come from the same entries,
  // so palette destinations agree.
  static void SetUpTestSuite() {
    const auto pe = TestPalette();
    BuildPalette555TableFromEntries(pe.data(), int(pe.size()));
    bltref::SetPalette(pe);
  }
};

// A key value of the source type; 32-bit key values have top byte 0.
uint32_t RandomKey(int type, std::mt19937& rng) {
  // Two-byte types and types 10 and 11 are keyed on their 16-bit word; all others use 24 colour
  // bits.
  if (bltref::BytesOf(type) == 2 || type == 10 || type == 11) return rng() & 0xFFFF;
  return rng() & 0xFFFFFF;
}

// Random pixels with key pixels mixed in, and for the whole-pixel key types pixels whose
// colour bytes match the key but whose top byte does not.
void FillSource(Image& im, uint32_t key, std::mt19937& rng) {
  for (auto& b : im.data) b = uint8_t(rng());
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      uint8_t* p = im.At(x, y);
      const unsigned pick = rng() % 10;
      if (pick < 3) {
        // About three pixels in ten get the key written into their first two or three bytes. Types
        // 7 and 8 also get top byte 0 so the whole pixel matches. One more in ten of those types
        // keeps the key colour with a nonzero top byte, which must not count as the key.
        const int n = (im.type == 3 || im.type == 4 || im.type == 10 || im.type == 11) ? 2 : 3;
        for (int i = 0; i < n; ++i) p[i] = uint8_t(key >> (8 * i));
        if (im.type == 7 || im.type == 8) p[3] = 0;
      } else if (pick == 3 && (im.type == 7 || im.type == 8)) {
        for (int i = 0; i < 3; ++i) p[i] = uint8_t(key >> (8 * i));
        p[3] = uint8_t(1 + rng() % 255);
      }
    }
}

void FillRandom(Image& im, std::mt19937& rng) {
  for (auto& b : im.data) b = uint8_t(rng());
}

using Geometry = BlitGeometry;

// Covers 1:1 copies clipped on each side, stretches up and down with and without a clip, and small
// exact ratios. It also has a one-row source stretched to two rows and a point wholly right of the
// 17-wide destination.
const Geometry kGeometries[] = {
    {"whole 1:1", 0, 0, false, {}, false, {}, false, {}},
    {"1:1 clipped left and bottom", -3, 7, false, {}, false, {}, false, {}},
    {"1:1 rect clipped right and top", 9, -4, true, {2, 1, 12, 10}, false, {}, false, {}},
    {"size equal to rect", 2, 3, true, {1, 2, 10, 9}, true, {9, 7}, false, {}},
    {"1:1 inside clip", 1, 1, false, {}, false, {}, true, {3, 2, 14, 9}},
    {"stretch up clipped", 1, 1, false, {}, true, {29, 23}, false, {}},
    {"stretch down with clip", -5, -2, true, {1, 1, 12, 11}, true, {6, 4}, true, {2, 1, 15, 13}},
    {"stretch up inside clip", 3, 2, true, {0, 0, 5, 4}, true, {11, 9}, true, {4, 3, 12, 10}},
    {"2 to 4", 4, 4, true, {3, 3, 5, 5}, true, {4, 4}, false, {}},
    {"4 to 2", 4, 4, true, {3, 3, 7, 7}, true, {2, 2}, false, {}},
    {"stretch one axis", -1, 0, false, {}, true, {13, 5}, false, {}},
    {"stretch odd row", 0, 0, true, {0, 0, 11, 1}, true, {22, 2}, false, {}},
    {"wholly outside", 40, 0, false, {}, false, {}, false, {}},
};

// Each pair gets its own seed and one key shared by all geometries. Each geometry gets freshly
// randomised images of the sizes below.
void RunPair(int d, int s, bool keyed, uint32_t seed) {
  std::mt19937 rng(seed);
  const uint32_t key = RandomKey(s, rng);
  for (const Geometry& g : kGeometries) {
    SCOPED_TRACE(std::string(g.name) + (keyed ? " keyed " : " opaque ") + std::to_string(d) + " <- " +
                 std::to_string(s));
    Image src = bltref::MakeImage(s, 13, 11, int(rng() % 5));
    Image dst = bltref::MakeImage(d, 17, 15, int(rng() % 5));
    FillSource(src, key, rng);
    FillRandom(dst, rng);
    Image want = dst;
    const RECT* pSrc = g.Src();
    const int* pSize = g.Size();
    const RECT* pClip = g.Clip();
    // The reference draws on a copy of the destination before the engine draws on the real one, so
    // both start from identical bytes.
    bltref::Blt(want, src, g.x, g.y, pSrc, pSize, pClip, keyed, key);

    SurfaceInfo di = InfoOf(dst), si = InfoOf(src);
    const int res = keyed ? BltTransparentSurface(&di, d, &si, s, key, g.x, g.y, pSrc, pSize, pClip)
                          : BltOpaqueSurface(&di, d, &si, s, g.x, g.y, pSrc, pSize, pClip);
    ASSERT_EQ(eBlt_OK, res);
    for (int y = 0; y < dst.height; ++y)
      for (int i = 0; i < dst.pitch; ++i) {
        const size_t at = size_t(y) * dst.pitch + i;
        ASSERT_EQ(int(want.data[at]), int(dst.data[at]))
            << "pixel " << i / dst.bytes << "," << y << " byte " << i % dst.bytes;
      }
  }
}

TEST_F(BltFamilies, EveryServedOpaquePairMatchesReference) {
  // Consecutive seeds give each pair different data that repeats from run to run.
  uint32_t seed = 1;
  for (const auto& [s, dsts] : kOpaqueServed)
    for (int d : dsts) RunPair(d, s, false, seed++);
}

TEST_F(BltFamilies, EveryServedKeyedPairMatchesReference) {
  uint32_t seed = 1000;
  for (const auto& [s, dsts] : kKeyedServed)
    for (int d : dsts) RunPair(d, s, true, seed++);
}

// Rows wider than the walk's column table take the per-row column walk; both agree with
// the reference.
TEST_F(BltFamilies, VeryWideStretchedRows) {
  std::mt19937 rng(77);
  // The widths sit on both sides of 2048.
  for (int width : {2040, 2048, 2049, 2300}) {
    for (bool keyed : {false, true}) {
      SCOPED_TRACE(std::to_string(width) + (keyed ? " keyed" : " opaque"));
      const uint32_t key = RandomKey(eSurface_XRGB8888, rng);
      Image src = bltref::MakeImage(eSurface_XRGB8888, 7, 3, 0);
      Image dst = bltref::MakeImage(eSurface_ARGB8888, width + 5, 4, 0);
      FillSource(src, key, rng);
      FillRandom(dst, rng);
      Image want = dst;
      const int size[2] = {width, 4};
      // The source starts at x -2 and the clip at x 1, so the row is trimmed on the left before
      // the per-row walk.
      const RECT clip = {1, 0, width + 5, 4};
      bltref::Blt(want, src, -2, 1, nullptr, size, &clip, keyed, key);
      SurfaceInfo di = InfoOf(dst), si = InfoOf(src);
      const int res = keyed ? BltTransparentSurface(&di, 12, &si, 7, key, -2, 1, nullptr, size, &clip)
                            : BltOpaqueSurface(&di, 12, &si, 7, -2, 1, nullptr, size, &clip);
      ASSERT_EQ(eBlt_OK, res);
      EXPECT_TRUE(want.data == dst.data);
    }
  }
}

// Results for every pair of type numbers, and unserved pairs write nothing.
TEST_F(BltFamilies, ResultCodesForEveryPair) {
  // Covers every type number from 0 to 13 in both roles, including unserved ones.
  for (int s = 0; s <= 13; ++s)
    for (int d = 0; d <= 13; ++d) {
      SCOPED_TRACE(std::to_string(d) + " <- " + std::to_string(s));
      std::vector<uint8_t> sbuf(4 * 4 * 4, 0x5A), dbuf(4 * 4 * 4, 0xA5);
      SurfaceInfo si{1, sbuf.data(), 16, {0, 0, 4, 4}};
      SurfaceInfo di{1, dbuf.data(), 16, {0, 0, 4, 4}};

      const bool opaqueSource = (s >= 3 && s <= 8) || (s >= 10 && s <= 13);
      // For the opaque copy, a source outside 3-8 and 10-13 gives 0, a served pair 0, and any
      // other pair 2.
      const int wantOpaque = !opaqueSource ? 0 : Served(kOpaqueServed, d, s) ? 0 : 2;
      EXPECT_EQ(wantOpaque, BltOpaqueSurface(&di, d, &si, s, 0, 0, nullptr, nullptr, nullptr));
      // An unserved pair must leave the 0xA5 fill in place, whatever code it returned.
      if (!Served(kOpaqueServed, d, s)) {
        EXPECT_EQ(std::vector<uint8_t>(64, 0xA5), dbuf);
      }

      // Refilled because the opaque call may have written the buffer.
      dbuf.assign(64, 0xA5);
      // For the keyed copy, a served pair or any same-type pair gives 0, and every other pair
      // gives 2.
      const int wantKeyed = Served(kKeyedServed, d, s) ? 0 : d == s ? 0 : 2;
      EXPECT_EQ(wantKeyed, BltTransparentSurface(&di, d, &si, s, 0x123, 0, 0, nullptr, nullptr, nullptr));
      if (!Served(kKeyedServed, d, s)) {
        EXPECT_EQ(std::vector<uint8_t>(64, 0xA5), dbuf);
      }
    }
}

// One pixel through a pair, the destination starting as 0xAB bytes.
std::vector<uint8_t> One(int d, int s, std::vector<uint8_t> px, bool keyed = false, uint32_t key = 0) {
  std::vector<uint8_t> dbuf(4, 0xAB);
  // Pads shorter pixels with zero bytes so every source fits the four-byte buffer.
  px.resize(4);
  SurfaceInfo si{1, px.data(), 4, {0, 0, 1, 1}};
  SurfaceInfo di{1, dbuf.data(), 4, {0, 0, 1, 1}};
  if (keyed) BltTransparentSurface(&di, d, &si, s, key, 0, 0, nullptr, nullptr, nullptr);
  else BltOpaqueSurface(&di, d, &si, s, 0, 0, nullptr, nullptr, nullptr);
  return dbuf;
}

using Bytes = std::vector<uint8_t>;

TEST_F(BltFamilies, PixelRuleExamples) {
  struct Ex {
    const char* what;
    int d, s;
    Bytes src, want;
  };
  // Worked widening: 565 white has channels 31, 63 and 31, which shift to 248, 252 and 248 with
  // zero low bits. A four-bit alpha of 15 becomes 15 << 4 = 240, and an eight-bit 15 becomes 15 >>
  // 4 = 0.
  const Ex examples[] = {
      {"565 white widens with zero low bits", 5, 3, {0xFF, 0xFF}, {248, 252, 248, 0xAB}},
      {"565 white into 555 has bit 15 clear", 4, 3, {0xFF, 0xFF}, {0xFF, 0x7F, 0xAB, 0xAB}},
      {"555 white into 565 has green's low bit 0", 3, 4, {0xFF, 0x7F}, {0xDF, 0xFF, 0xAB, 0xAB}},
      {"555 bit 15 has no effect on colour", 3, 4, {0xFF, 0xFF}, {0xDF, 0xFF, 0xAB, 0xAB}},
      {"4 into 4 keeps bit 15", 4, 4, {0x34, 0x92}, {0x34, 0x92, 0xAB, 0xAB}},
      {"4 into 11 keeps bit 15, alpha 15", 11, 4, {0x34, 0x92}, {0x34, 0x92, 15, 0xAB}},
      {"11 into 4 clears bit 15", 4, 11, {0x34, 0x92, 7, 1}, {0x34, 0x12, 0xAB, 0xAB}},
      {"11 into 11 copies word and alpha byte", 11, 11, {0x34, 0x92, 0x37, 1}, {0x34, 0x92, 0x37, 0xAB}},
      {"11 into 10 masks alpha", 10, 11, {0x1F, 0x80, 0x37, 1}, {0x1F, 0x00, 7, 0xAB}},
      {"10 alpha 15 into 12 is 240", 12, 10, {0x00, 0xF8, 15, 0}, {0, 0, 248, 240}},
      {"10 alpha 0 into 12 is 0", 12, 10, {0x00, 0xF8, 0, 0}, {0, 0, 248, 0}},
      {"12 alpha 255 into 10 is 15", 10, 12, {0, 0, 255, 255}, {0x00, 0xF8, 15, 0xAB}},
      {"12 alpha 15 into 10 is 0", 10, 12, {0, 0, 255, 15}, {0x00, 0xF8, 0, 0xAB}},
      {"13 into 12 reorders colour, copies alpha", 12, 13, {10, 20, 30, 40}, {30, 20, 10, 40}},
      {"7 into 7 copies the top byte", 7, 7, {1, 2, 3, 5}, {1, 2, 3, 5}},
      {"7 into 8 clears the top byte", 8, 7, {1, 2, 3, 5}, {3, 2, 1, 0}},
      {"7 into 12 is opaque", 12, 7, {1, 2, 3, 5}, {1, 2, 3, 255}},
      {"12 into 7 drops alpha", 7, 12, {1, 2, 3, 9}, {1, 2, 3, 0}},
      {"3 into 10 is opaque, byte 3 kept", 10, 3, {0x34, 0x12}, {0x34, 0x12, 15, 0xAB}},
      {"10 into 10 keeps byte 3", 10, 10, {1, 2, 3, 4}, {1, 2, 3, 0xAB}},
      {"12 into 12 keeps alpha", 12, 12, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const auto& e : examples) EXPECT_EQ(e.want, One(e.d, e.s, e.src)) << e.what;
}

TEST_F(BltFamilies, KeyRuleExamples) {
  struct Ex {
    const char* what;
    int d, s;
    Bytes src;
    uint32_t key;
    bool drawn;
  };
  const Ex examples[] = {
      {"alpha 0, colour not the key: drawn by 3 <- 10", 3, 10, {0x34, 0x12, 0, 0}, 0x1235, true},
      {"alpha ignored by the 16-bit test", 3, 10, {0x34, 0x12, 9, 9}, 0x1234, false},
      {"alpha 0, colour the key: skipped by 5 <- 12", 5, 12, {0x56, 0x34, 0x12, 0}, 0x123456, false},
      {"type 7 with a top byte is never the key", 7, 7, {0x56, 0x34, 0x12, 1}, 0x123456, true},
      {"type 12 with the same colour bytes is the key", 12, 12, {0x56, 0x34, 0x12, 1}, 0x123456, false},
      {"type 7 key by whole pixel", 7, 7, {0x56, 0x34, 0x12, 0}, 0x123456, false},
      {"4 <- 11 skips by the word", 4, 11, {0x34, 0x92, 3, 0}, 0x9234, false},
  };
  for (const auto& e : examples) {
    const Bytes got = One(e.d, e.s, e.src, true, e.key);
    // A pixel counts as drawn when any of the four bytes differs from the 0xAB fill.
    EXPECT_EQ(e.drawn, got != Bytes(4, 0xAB)) << e.what;
  }
  // 4 <- 11 clears bit 15 of a written word, 4 <- 4 keeps it.
  EXPECT_EQ((Bytes{0x34, 0x12, 0xAB, 0xAB}), One(4, 11, {0x34, 0x92, 3, 0}, true, 0));
  EXPECT_EQ((Bytes{0x34, 0x92, 0xAB, 0xAB}), One(4, 4, {0x34, 0x92}, true, 0));
  // 12 <- 6 and 13 <- 5 exchange bytes 0 and 2 and are opaque.
  EXPECT_EQ((Bytes{3, 2, 1, 255}), One(12, 6, {1, 2, 3}, true, 0));
  EXPECT_EQ((Bytes{3, 2, 1, 255}), One(13, 5, {1, 2, 3}, true, 0));
}

TEST_F(BltFamilies, PaletteTargetFromRGB555Only) {
  // Black sits at both 3 and 7 and red (248,0,0) at 9; every other entry is grey 200.
  std::vector<PALETTEENTRY> pe(16, PALETTEENTRY{200, 200, 200, 0});
  pe[3] = {0, 0, 0, 0};
  pe[7] = {0, 0, 0, 0};
  pe[9] = {248, 0, 0, 0};
  BuildPalette555TableFromEntries(pe.data(), int(pe.size()));
  EXPECT_EQ((Bytes{3, 0xAB, 0xAB, 0xAB}), One(2, 4, {0x00, 0x00}));
  EXPECT_EQ((Bytes{3, 0xAB, 0xAB, 0xAB}), One(2, 4, {0x00, 0x80}));  // bit 15 ignored
  // The word 0x7C00 is pure 555 red, 31, whose nearest entry is 9.
  EXPECT_EQ((Bytes{9, 0xAB, 0xAB, 0xAB}), One(2, 4, {0x00, 0x7C}));
  // A type 3 source writes nothing into a palette destination.
  EXPECT_EQ((Bytes(4, 0xAB)), One(2, 3, {0x00, 0x00}));
  // Back to the suite's palette.
  const auto test = TestPalette();
  // Palette555Table is global, so later cases need the suite's palette back.
  BuildPalette555TableFromEntries(test.data(), int(test.size()));
}

// Two 8-bit planes: no loop, nothing drawn, success; an 8-bit source draws nothing.
TEST_F(BltFamilies, PaletteSourceDrawsNothing) {
  Bytes px = {1, 2, 3, 4};
  EXPECT_EQ((Bytes(4, 0xAB)), One(2, 2, px, true, 0));
  EXPECT_EQ((Bytes(4, 0xAB)), One(4, 2, px));
}

}  // namespace
