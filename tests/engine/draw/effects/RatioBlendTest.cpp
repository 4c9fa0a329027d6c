// The constant-ratio, two-ratio and alpha blends over every served pair, checked against the
// reference model, plus the rules' own examples and the result codes.
#include "EffectReference.h"
#include "engine/draw/BlendTables.h"
#include "engine/draw/effects/alpha/AlphaBlendSurface.h"
#include "engine/draw/effects/blend/RatioBlendSurface.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using fxref::Image;

namespace {

// Fixture whose only work is building the blend tables once before the suite runs.
class BlendFamilies : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildBlendTables(); }
};

// Equal-type pairs, served by every Op except AlphaRatio and Alpha (Alpha takes only 10 to 13 of
// them).
const std::set<std::pair<int, int>> kSame = {{3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},
                                             {8, 8},   {10, 10}, {11, 11}, {12, 12}, {13, 13}};
// Pairs of a destination without alpha (below 10) and a source with alpha (10 to 13); these are
// the only pairs AlphaRatio serves.
const std::set<std::pair<int, int>> kPartner = {{3, 10}, {4, 11}, {5, 12}, {7, 12}, {6, 13}, {8, 13}};

// One value per entry point and kind that RunOp drives.
enum class Op { Ratio, RatioKey, AlphaRatio, TwoRatio, TwoRatioKey, Alpha };
// Label used in trace messages; the empty string is reached only for an Op outside the enum.
const char* Name(Op op) {
  switch (op) {
    case Op::Ratio: return "RatioBlend";
    case Op::RatioKey: return "RatioBlendKey";
    case Op::AlphaRatio: return "AlphaRatioBlend";
    case Op::TwoRatio: return "TwoRatioBlend";
    case Op::TwoRatioKey: return "TwoRatioBlendKey";
    case Op::Alpha: return "AlphaBlend";
  }
  return "";
}

// AlphaRatio serves only the partner pairs, and Alpha adds the equal pairs 10 to 13. Every other
// Op serves the equal and partner sets together, so 5 <- 5 is served by Ratio but not by Alpha.
bool Served(Op op, int d, int s) {
  const std::pair<int, int> p{d, s};
  switch (op) {
    case Op::AlphaRatio: return kPartner.count(p) != 0;
    case Op::Alpha: return kPartner.count(p) != 0 || (d == s && d >= 10);
    default: return kSame.count(p) != 0 || kPartner.count(p) != 0;
  }
}

// Calls the surface function for op with fresh SurfaceInfo from both images and returns its code.
// The two-ratio calls take the ratios as DWORD, so -1 arrives as 0xFFFFFFFF, and AlphaBlendSurface
// takes no key or ratio.
int RunOp(Op op, Image& dst, Image& src, uint32_t key, int r1, int r2, const fxref::Geometry& g) {
  SurfaceInfo di = dst.Info(), si = src.Info();
  switch (op) {
    case Op::Ratio:
      return RatioBlendSurface(RatioBlendKind::Plain, &di, dst.type, &si, src.type, key, r1, g.x, g.y, g.Src(),
                               g.Size(), g.Clip());
    case Op::RatioKey:
      return RatioBlendSurface(RatioBlendKind::Key, &di, dst.type, &si, src.type, key, r1, g.x, g.y, g.Src(),
                               g.Size(), g.Clip());
    case Op::AlphaRatio:
      return RatioBlendSurface(RatioBlendKind::Alpha, &di, dst.type, &si, src.type, key, r1, g.x, g.y, g.Src(),
                               g.Size(), g.Clip());
    case Op::TwoRatio:
      return TwoRatioBlendSurface(false, &di, dst.type, &si, src.type, key, DWORD(r1), DWORD(r2), g.x, g.y,
                                  g.Src(), g.Size(), g.Clip());
    case Op::TwoRatioKey:
      return TwoRatioBlendSurface(true, &di, dst.type, &si, src.type, key, DWORD(r1), DWORD(r2), g.x, g.y,
                                  g.Src(), g.Size(), g.Clip());
    case Op::Alpha:
      return AlphaBlendSurface(&di, dst.type, &si, src.type, g.x, g.y, g.Src(), g.Size(), g.Clip());
  }
  return -1;
}

// Builds the expected picture by running the per-pixel model through fxref::Blt with the same
// geometry as the real call. The keyed ops skip key pixels and then fall through to their plain
// form, and AlphaRatio must match Ratio exactly.
void Reference(Op op, Image& want, const Image& src, uint32_t key, int r1, int r2, const fxref::Geometry& g) {
  const int dt = want.type, st = src.type;
  fxref::Blt(want, src, g.x, g.y, g.Src(), g.Size(), g.Clip(), [&](uint8_t* d, const uint8_t* s, int, int) {
    switch (op) {
      case Op::RatioKey:
        if (fxref::IsKey(st, s, key)) return;
        [[fallthrough]];
      case Op::Ratio:
      case Op::AlphaRatio: fxref::RatioPixel(dt, st, d, s, r1); return;
      case Op::TwoRatioKey:
        if (fxref::IsKey(st, s, key)) return;
        [[fallthrough]];
      case Op::TwoRatio: fxref::TwoRatioPixel(dt, st, d, s, r1, r2); return;
      case Op::Alpha: fxref::AlphaPixel(dt, st, d, s); return;
    }
  });
}

// Compares the images row by row over the whole pitch and names the pixel and byte on failure:
// offset 7 in a 4-byte type reports pixel 1, byte 3.
void ExpectSameBytes(const Image& want, const Image& got) {
  for (int y = 0; y < got.height; ++y)
    for (int i = 0; i < got.pitch; ++i) {
      const size_t at = size_t(y) * got.pitch + i;
      ASSERT_EQ(int(want.data[at]), int(got.data[at])) << "pixel " << i / got.bytes << "," << y << " byte "
                                                       << i % got.bytes;
    }
}

// For each geometry, builds fresh images with the last MakeImage argument drawn from 0 to 4 and
// random content, using one key for the whole run.
void RunPair(Op op, int d, int s, int r1, int r2, uint32_t seed) {
  std::mt19937 rng(seed);
  const uint32_t key = fxref::RandomKey(s, rng);
  for (const auto& g : fxref::kGeometries) {
    SCOPED_TRACE(std::string(Name(op)) + " " + g.name + " " + std::to_string(d) + " <- " + std::to_string(s) +
                 " ratios " + std::to_string(r1) + "," + std::to_string(r2));
    Image src = fxref::MakeImage(s, 13, 11, int(rng() % 5));
    Image dst = fxref::MakeImage(d, 17, 15, int(rng() % 5));
    fxref::FillRandom(src, rng, true, key);
    fxref::FillRandom(dst, rng);
    Image want = dst;
    Reference(op, want, src, key, r1, r2, g);
    // The reference was applied first to a copy, because this call writes into dst.
    ASSERT_EQ(eBlt_OK, RunOp(op, dst, src, key, r1, r2, g));
    ExpectSameBytes(want, dst);
  }
}

// Ratios past 255 and -1 are run too; only agreement with the reference is required.
const int kRatios[] = {0, 1, 15, 16, 100, 128, 239, 240, 254, 255, 256, 511, 256 + 77, -1};

TEST_F(BlendFamilies, SingleRatioBlendsMatchReferenceOnEveryServedPair) {
  // Incremented per pair and ratio, so each run has its own reproducible stream.
  uint32_t seed = 1;
  for (Op op : {Op::Ratio, Op::RatioKey, Op::AlphaRatio})
    for (int d = 0; d <= 13; ++d)
      for (int s = 0; s <= 13; ++s)
        if (Served(op, d, s))
          for (int r : kRatios) RunPair(op, d, s, r, 0, seed++);
}

TEST_F(BlendFamilies, TwoRatioBlendsMatchReferenceOnEveryServedPair) {
  // Pairs of (source ratio, destination ratio) passed as RunPair's r1 and r2, including values
  // past 255.
  const std::pair<int, int> kPairs[] = {{0, 255}, {255, 0}, {128, 127}, {200, 200}, {16, 240},
                                        {77, 33}, {255, 255}, {256 + 100, 512 + 50}};
  uint32_t seed = 1000;
  for (Op op : {Op::TwoRatio, Op::TwoRatioKey})
    for (int d = 0; d <= 13; ++d)
      for (int s = 0; s <= 13; ++s)
        if (Served(op, d, s))
          for (auto [rs, rd] : kPairs) RunPair(op, d, s, rs, rd, seed++);
}

TEST_F(BlendFamilies, AlphaBlendMatchesReferenceOnEveryServedPair) {
  uint32_t seed = 2000;
  for (int d = 0; d <= 13; ++d)
    for (int s = 0; s <= 13; ++s)
      if (Served(Op::Alpha, d, s)) RunPair(Op::Alpha, d, s, 0, 0, seed++);
}

// Every pair of type numbers: the code, and no byte touched where the pair is not served.
TEST_F(BlendFamilies, ResultCodesForEveryPairOfTypes) {
  // No offset, source rectangle, size or clip, so the whole planes are used.
  const fxref::Geometry whole{"whole", 0, 0, false, {}, false, {}, false, {}};
  for (Op op : {Op::Ratio, Op::RatioKey, Op::AlphaRatio, Op::TwoRatio, Op::TwoRatioKey, Op::Alpha})
    for (int s = 0; s <= 13; ++s)
      for (int d = 0; d <= 13; ++d) {
        SCOPED_TRACE(std::string(Name(op)) + " " + std::to_string(d) + " <- " + std::to_string(s));
        Image src = fxref::MakeImage(s, 4, 4, 0), dst = fxref::MakeImage(d, 4, 4, 0);
        // Distinct constant bytes make any write to an unserved destination visible.
        src.data.assign(src.data.size(), 0x05);
        dst.data.assign(dst.data.size(), 0xA5);
        const Image before = dst;
        int want;
        // Unserved equal pairs answer OK for the non-alpha ops, while Alpha and AlphaRatio answer
        // Unsupported for every unserved pair, equal or not. So 2 <- 2 gives OK under Ratio and
        // Unsupported under Alpha.
        if (Served(op, d, s)) want = eBlt_OK;
        else if (op == Op::AlphaRatio || op == Op::Alpha) want = eBlt_Unsupported;
        else want = d == s ? eBlt_OK : eBlt_Unsupported;
        EXPECT_EQ(want, RunOp(op, dst, src, 0x123, 128, 128, whole));
        // Where the pair is not served, not one destination byte may change, whatever the code.
        if (!Served(op, d, s)) {
          EXPECT_EQ(before.data, dst.data);
        }
      }
}

// One pixel through a family; the destination and source given as bytes.
using Bytes = std::vector<uint8_t>;
// Copies only the bytes each type holds from the arguments and runs op over the single pixel with
// the given ratios and key. It ignores the result code and returns the destination buffer.
Bytes One(Op op, int d, int s, Bytes dst, Bytes src, int r1 = 0, int r2 = 0, uint32_t key = 0xFFFFFFFF) {
  Image di = fxref::MakeImage(d, 1, 1, 0), si = fxref::MakeImage(s, 1, 1, 0);
  std::copy(dst.begin(), dst.begin() + di.bytes, di.data.begin());
  std::copy(src.begin(), src.begin() + si.bytes, si.data.begin());
  const fxref::Geometry whole{"whole", 0, 0, false, {}, false, {}, false, {}};
  RunOp(op, di, si, key, r1, r2, whole);
  return di.data;
}

TEST_F(BlendFamilies, SingleRatioExamples) {
  struct Ex {
    const char* what;
    Op op;
    int d, s, ratio;
    Bytes dst, src, want;
  };
  const Ex kExamples[] = {
      {"type 5, 0 toward 255 at 128", Op::Ratio, 5, 5, 128, {0, 0, 0}, {255, 255, 255}, {128, 128, 128}},
      {"type 5, 255 toward 0 at 128", Op::Ratio, 5, 5, 128, {255, 255, 255}, {0, 0, 0}, {127, 127, 127}},
      {"3<-3 equal words stay", Op::Ratio, 3, 3, 128, {0xFF, 0xFF}, {0xFF, 0xFF}, {0xFF, 0xFF}},
      {"3<-3 ratio 15 keeps", Op::Ratio, 3, 3, 15, {0x34, 0x12}, {0xFF, 0xFF}, {0x34, 0x12}},
      {"3<-3 ratio 255 copies", Op::Ratio, 3, 3, 255, {0x34, 0x12}, {0xCD, 0xAB}, {0xCD, 0xAB}},
      {"3<-3 ratio 511 as 255", Op::Ratio, 3, 3, 511, {0x34, 0x12}, {0xCD, 0xAB}, {0xCD, 0xAB}},
      {"3<-3 ratio 256 as 0", Op::Ratio, 3, 3, 256, {0x34, 0x12}, {0xCD, 0xAB}, {0x34, 0x12}},
      {"10<-10 white over black at 255", Op::Ratio, 10, 10, 255, {0, 0, 9, 0x77}, {0xFF, 0xFF, 15, 0},
       {0x7D, 0xEF, 9, 0x77}},
      {"7<-7 ratio 0 clears byte 3", Op::Ratio, 7, 7, 0, {1, 2, 3, 4}, {9, 9, 9, 9}, {1, 2, 3, 0}},
      {"12<-12 ratio 0 sets byte 3", Op::Ratio, 12, 12, 0, {1, 2, 3, 4}, {9, 9, 9, 9}, {1, 2, 3, 255}},
      {"8<-13 ratio 0 clears byte 3", Op::Ratio, 8, 13, 0, {1, 2, 3, 4}, {9, 9, 9, 255}, {1, 2, 3, 0}},
      {"3<-10 alpha 15 at 255 copies", Op::AlphaRatio, 3, 10, 255, {0x34, 0x12}, {0xCD, 0xAB, 15, 0},
       {0xCD, 0xAB}},
      {"4<-11 alpha 15 at 255 copies", Op::Ratio, 4, 11, 255, {0x34, 0x12}, {0xCD, 0x2B, 15, 0}, {0xCD, 0x2B}},
      {"7<-12 alpha 255 at 255 copies", Op::AlphaRatio, 7, 12, 255, {1, 2, 3, 4}, {7, 8, 9, 255}, {7, 8, 9, 0}},
      {"7<-7 key matches all four bytes", Op::RatioKey, 7, 7, 255, {1, 2, 3, 4}, {7, 8, 9, 0}, {1, 2, 3, 4}},
      {"7<-7 key colour with byte 3 blends", Op::RatioKey, 7, 7, 255, {1, 2, 3, 4}, {7, 8, 9, 1}, {7, 8, 9, 0}},
      {"12<-12 key ignores alpha", Op::RatioKey, 12, 12, 255, {1, 2, 3, 4}, {7, 8, 9, 200}, {1, 2, 3, 4}},
  };
  for (const Ex& e : kExamples) {
    SCOPED_TRACE(e.what);
    // Key 0x090807 matches the source colour bytes {7, 8, 9} used by the keyed examples.
    EXPECT_EQ(e.want, One(e.op, e.d, e.s, e.dst, e.src, e.ratio, 0, 0x090807));
  }
}

TEST_F(BlendFamilies, TwoRatioExamples) {
  // rs 0, rd 255 keeps 16- and 24-bit destinations.
  EXPECT_EQ((Bytes{0x34, 0x12}), One(Op::TwoRatio, 3, 3, {0x34, 0x12}, {0xFF, 0xFF}, 0, 255));
  EXPECT_EQ((Bytes{5, 6, 7}), One(Op::TwoRatio, 6, 6, {5, 6, 7}, {0xFF, 0xFF, 0xFF}, 0, 255));
  EXPECT_EQ((Bytes{5, 6, 7, 0}), One(Op::TwoRatio, 8, 8, {5, 6, 7, 9}, {0xFF, 0xFF, 0xFF, 1}, 0, 255));
  EXPECT_EQ((Bytes{5, 6, 7, 255}), One(Op::TwoRatio, 13, 13, {5, 6, 7, 255}, {0xFF, 0xFF, 0xFF, 1}, 0, 255));
  // 200 + 200 wraps: 255 and 255 give 144.
  EXPECT_EQ((Bytes{144, 144, 144}), One(Op::TwoRatio, 5, 5, {255, 255, 255}, {255, 255, 255}, 200, 200));
  // An opaque white 10 at rs 255 arrives at 240/255: fields red 29, green 59, blue 29.
  const Bytes got = One(Op::TwoRatio, 10, 10, {0, 0, 15, 0x33}, {0xFF, 0xFF, 15, 0}, 255, 0);
  // The 16-bit word is read low byte first, then split into fields of 5, 6 and 5 bits from the
  // top.
  const uint16_t w = uint16_t(got[0] | (got[1] << 8));
  EXPECT_EQ(29, w >> 11);
  EXPECT_EQ(59, (w >> 5) & 63);
  EXPECT_EQ(29, w & 31);
  // Byte 2 stays 15 and byte 3 keeps the destination's 0x33.
  EXPECT_EQ(15, got[2]);
  EXPECT_EQ(0x33, got[3]);
  // 3<-10 weighs the destination by M[rd][240] >> 4: level 7 at rd 128.
  const Bytes x16 = One(Op::TwoRatio, 3, 10, {0xFF, 0xFF}, {0, 0, 0, 0}, 0, 128);
  EXPECT_EQ(fxref::Level(true, 7, 0xFFFF), uint16_t(x16[0] | (x16[1] << 8)));
  // Keyed: a 12 source whose colour is the key is skipped whatever its alpha; 7 needs byte 3.
  EXPECT_EQ((Bytes{1, 2, 3, 4}), One(Op::TwoRatioKey, 12, 12, {1, 2, 3, 4}, {7, 8, 9, 99}, 255, 0, 0x090807));
  EXPECT_EQ((Bytes{7, 8, 9, 0}), One(Op::TwoRatioKey, 7, 7, {1, 2, 3, 4}, {7, 8, 9, 1}, 255, 0, 0x090807));
}

TEST_F(BlendFamilies, AlphaCompositingExamples) {
  // 3<-10: alpha 15 copies, 0 keeps, 8 mixes levels 7 and 8.
  EXPECT_EQ((Bytes{0xCD, 0xAB}), One(Op::Alpha, 3, 10, {0x34, 0x12}, {0xCD, 0xAB, 15, 0}));
  EXPECT_EQ((Bytes{0x34, 0x12}), One(Op::Alpha, 3, 10, {0x34, 0x12}, {0xCD, 0xAB, 0, 0}));
  // Alpha 8 weights the destination word at level 7 and the source word at level 8, and the
  // expected value sums the two as 16-bit words.
  const Bytes mid = One(Op::Alpha, 3, 10, {0x34, 0x12}, {0xCD, 0xAB, 8, 0});
  EXPECT_EQ(uint16_t(fxref::Level(true, 7, 0x1234) + fxref::Level(true, 8, 0xABCD)),
            uint16_t(mid[0] | (mid[1] << 8)));
  // 4<-11 clears bit 15 of the destination word also where nothing else changes.
  EXPECT_EQ((Bytes{0x34, 0x12}), One(Op::Alpha, 4, 11, {0x34, 0x92}, {0xCD, 0x2B, 0, 0}));
  EXPECT_EQ((Bytes{0xCD, 0x2B}), One(Op::Alpha, 4, 11, {0x34, 0x12}, {0xCD, 0xAB, 15, 0}));
  // 5<-12 copies at 255, keeps at 0; 7<-12 always clears byte 3.
  EXPECT_EQ((Bytes{7, 8, 9}), One(Op::Alpha, 5, 12, {1, 2, 3}, {7, 8, 9, 255}));
  EXPECT_EQ((Bytes{1, 2, 3}), One(Op::Alpha, 5, 12, {1, 2, 3}, {7, 8, 9, 0}));
  EXPECT_EQ((Bytes{1, 2, 3, 0}), One(Op::Alpha, 7, 12, {1, 2, 3, 4}, {7, 8, 9, 0}));
  // 10<-10: an opaque source wins; alpha 0..14 over opaque leaves alpha 14.
  EXPECT_EQ((Bytes{0xCD, 0xAB, 15, 0x77}), One(Op::Alpha, 10, 10, {0x34, 0x12, 3, 0x77}, {0xCD, 0xAB, 15, 0}));
  // Every source alpha from 0 to 14 over an opaque destination leaves 14 in byte 2.
  for (int a = 0; a <= 14; ++a) EXPECT_EQ(14, One(Op::Alpha, 10, 10, {0x34, 0x12, 15, 0}, {0xCD, 0xAB, BYTE(a), 0})[2]);
  EXPECT_EQ((Bytes{0x34, 0x12, 14, 0}), One(Op::Alpha, 10, 10, {0x34, 0x12, 15, 0}, {0xCD, 0xAB, 0, 0}));
  // With a transparent 11 source, the destination alpha drops by one with a floor of 0: 15 gives
  // 14, while 1 and 0 give 0.
  for (int b = 0; b <= 15; ++b)
    EXPECT_EQ(b <= 1 ? 0 : b - 1, One(Op::Alpha, 11, 11, {0x34, 0x12, BYTE(b), 0}, {0xCD, 0x2B, 0, 0})[2]) << b;
  // White alpha 8 over opaque white: ls + ld = 14 darkens to 0xE75C.
  EXPECT_EQ((Bytes{0x5C, 0xE7, 14, 0}), One(Op::Alpha, 10, 10, {0xFF, 0xFF, 15, 0}, {0xFF, 0xFF, 8, 0}));
  // 12<-12.
  EXPECT_EQ((Bytes{7, 8, 9, 255}), One(Op::Alpha, 12, 12, {1, 2, 3, 40}, {7, 8, 9, 255}));
  EXPECT_EQ((Bytes{1, 2, 3, 40}), One(Op::Alpha, 12, 12, {1, 2, 3, 40}, {7, 8, 9, 0}));
  EXPECT_EQ((Bytes{1, 2, 3, 0}), One(Op::Alpha, 13, 13, {1, 2, 3, 0}, {7, 8, 9, 0}));
  EXPECT_EQ((Bytes{7, 8, 9, 128}), One(Op::Alpha, 12, 12, {1, 2, 3, 0}, {7, 8, 9, 128}));
  // Half alpha over an opaque destination weights each source byte by 128 and each destination
  // byte by 127 through M. Terms for zero bytes do not appear in the expected value, and byte 3
  // stays 255.
  const Bytes half = One(Op::Alpha, 12, 12, {0, 100, 255, 255}, {200, 100, 0, 128});
  EXPECT_EQ((Bytes{BYTE(fxref::M(128, 200)), BYTE(fxref::M(128, 100) + fxref::M(127, 100)),
                   BYTE(fxref::M(127, 255)), 255}),
            half);
}

}  // namespace
