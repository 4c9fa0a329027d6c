// The 32-bit plane's two-plane blitters (copy, blends, add, subtract, alpha and keep-alpha
// copies, mirrored twins) in their plain and MMX forms, against an integer model.
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CPUKind.h"
#include "DIBBltReference.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace {

using dibref::Geometry;
using dibref::Key;
using dibref::Op;
using dibref::Picture;

using CopySlot = int (CDIBPlaneImpl::*)(CDIBPlane*, int, int, const RECT*, const int*, const RECT*);
using RateSlot = int (CDIBPlaneImpl::*)(CDIBPlane*, int, int, DWORD, DWORD, const RECT*, const int*, const RECT*);

// One blitter under test: its name for messages, exactly one of the two member pointers, and the
// operation, key rule and mirroring that the model must apply.
struct Slot {
  const char* name;
  CopySlot copy;
  RateSlot rate;
  Op op;
  Key key;
  bool mirror;
};

// Each use adds two entries, the member itself and its Mirror twin, sharing the operation and key
// rule.
#define COPY(N, O, K) {#N, &CDIBPlaneImpl::N, nullptr, Op::O, Key::K, false}, \
                      {#N "Mirror", &CDIBPlaneImpl::N##Mirror, nullptr, Op::O, Key::K, true}
#define RATE(N, O, K) {#N, nullptr, &CDIBPlaneImpl::N, Op::O, Key::K, false}, \
                      {#N "Mirror", nullptr, &CDIBPlaneImpl::N##Mirror, Op::O, Key::K, true}
// COPY members take no rates, and RATE members take destination and source rates. Key::Colour is
// used only by the clear-alpha copy.
const Slot kSlots[] = {
    COPY(BltTransparent, Copy, Whole),
    COPY(BltOpaque, Copy, None),
    COPY(HalfBlendBltTransparent, HalfBlend, Whole),
    COPY(HalfBlendBltOpaque, HalfBlend, None),
    RATE(BlendBltTransparentRGB, RateBlend, Whole),
    RATE(BlendBltOpaqueRGB, RateBlend, None),
    COPY(AddBltKey, Add, Whole),
    COPY(AddBlt, Add, None),
    COPY(SubBltKey, Sub, Whole),
    COPY(SubBlt, Sub, None),
    COPY(BltTransparentClearAlpha, CopyClearAlpha, Colour),
    COPY(BltOpaqueClearAlpha, CopyClearAlpha, None),
    RATE(BlendBltAlphaRGB, AlphaRGB, None),
    COPY(BltAlpha, Alpha, None),
    COPY(BltTransparentKeepAlpha, CopyKeepAlpha, Whole),
    COPY(BltOpaqueKeepAlpha, CopyKeepAlpha, None),
};
#undef COPY
#undef RATE

struct Form {
  int kind;
  bool mmx;
};
// The two CPU kinds select the plain and MMX code, and mmx tells the model which arithmetic to
// expect.
const Form kForms[] = {{eCPU_NoMMX, false}, {eCPU_MMXCMOV, true}};

// Matches SetColorKey(0x12, 0x34, 0x56) in CheckSlot, so the random pictures and the plane agree
// on which pixels are keyed.
constexpr uint32_t kKey = 0x00123456;

std::unique_ptr<CDIBPlane> MakePlane(int kind, int w, int h) {
  auto p = std::make_unique<CDIBPlane>(kind);
  EXPECT_EQ(0, p->CreateSurface(w, h));
  return p;
}

// Calls whichever member pointer the slot holds. The rectangles are copied into locals first so
// that any write by the blitter shows up as a difference from the geometry.
int Run(const Slot& s, CDIBPlaneImpl* dst, CDIBPlane* src, const Geometry& g, uint32_t dr, uint32_t sr) {
  RECT srcRect = g.srcRect, clip = g.clip;
  const RECT* pr = g.hasSrcRect ? &srcRect : nullptr;
  const RECT* pc = g.hasClip ? &clip : nullptr;
  const int* ps = g.hasSize ? g.size : nullptr;
  const int x = int(g.x), y = int(g.y);
  const int r = s.copy ? (dst->*s.copy)(src, x, y, pr, ps, pc) : (dst->*s.rate)(src, x, y, dr, sr, pr, ps, pc);
  // The caller's rectangles come back as they were given.
  EXPECT_EQ(0, std::memcmp(&srcRect, &g.srcRect, sizeof(RECT)));
  EXPECT_EQ(0, std::memcmp(&clip, &g.clip, sizeof(RECT)));
  return r;
}

std::string Describe(const Geometry& g) {
  std::string d = "at (" + std::to_string(g.x) + "," + std::to_string(g.y) + ")";
  if (g.hasSrcRect)
    d += " src (" + std::to_string(g.srcRect.left) + "," + std::to_string(g.srcRect.top) + "," +
         std::to_string(g.srcRect.right) + "," + std::to_string(g.srcRect.bottom) + ")";
  if (g.hasSize) d += " size " + std::to_string(g.size[0]) + "x" + std::to_string(g.size[1]);
  if (g.hasClip)
    d += " clip (" + std::to_string(g.clip.left) + "," + std::to_string(g.clip.top) + "," +
         std::to_string(g.clip.right) + "," + std::to_string(g.clip.bottom) + ")";
  return d;
}

// One slot in one form against the model for a list of geometries on random pictures.
void CheckSlot(const Slot& s, const Form& f, const std::vector<Geometry>& geoms, uint32_t seed) {
  // Both planes share the form's CPU kind. Fresh pictures are drawn for each geometry, and the
  // rates come from the same generator, so each seed fixes the whole run.
  std::mt19937 rng(seed);
  constexpr int SW = 17, SH = 13, DW = 23, DH = 19;
  auto src = MakePlane(f.kind, SW, SH);
  auto dst = MakePlane(f.kind, DW, DH);
  src->GetImpl()->SetColorKey(0x12, 0x34, 0x56);
  for (const Geometry& g : geoms) {
    const Picture sp = dibref::RandomPicture(rng, SW, SH, kKey);
    const Picture dp = dibref::RandomPicture(rng, DW, DH, kKey);
    dibref::Put(*src, sp);
    dibref::Put(*dst, dp);
    const uint32_t dr = rng(), sr = rng();
    // The model gets the same pictures, key, geometry and rates as the plane call, so any mismatch
    // is a difference in the blitter itself.
    const Picture want = dibref::Blit(dp, sp, kKey, g, s.op, s.key, s.mirror, f.mmx, dr, sr);
    EXPECT_EQ(0, Run(s, dst->GetImpl(), src.get(), g, dr, sr));
    const Picture got = dibref::Get(*dst);
    int bad = 0;
    // At most three mismatching pixels are reported per geometry. The index is split into x = i %
    // DW and y = i / DW.
    for (size_t i = 0; i < want.px.size() && bad < 3; ++i)
      if (want.px[i] != got.px[i]) {
        ++bad;
        ADD_FAILURE() << s.name << (f.mmx ? " MMX " : " plain ") << Describe(g) << " pixel (" << i % DW << ","
                      << i / DW << ") want " << std::hex << want.px[i] << " got " << got.px[i];
      }
  }
}

// Only the position is set, and the other parts keep their defaults until the With helpers turn
// them on.
Geometry G(long long x, long long y) {
  Geometry g;
  g.x = x, g.y = y;
  return g;
}
Geometry WithSrc(Geometry g, RECT r) {
  g.hasSrcRect = true, g.srcRect = r;
  return g;
}
Geometry WithSize(Geometry g, int w, int h) {
  g.hasSize = true, g.size[0] = w, g.size[1] = h;
  return g;
}
Geometry WithClip(Geometry g, RECT c) {
  g.hasClip = true, g.clip = c;
  return g;
}

// 1:1, clipped on every side, stretched up and down, mirrored stretches beyond twice.
std::vector<Geometry> FixedGeometries() {
  return {
      G(3, 2),
      G(-5, -4),
      G(12, 10),
      WithSrc(G(1, 1), {2, 3, 12, 11}),
      WithClip(WithSrc(G(-3, -2), {1, 1, 16, 12}), {2, 3, 20, 15}),
      WithClip(G(4, 4), {-10, -10, 100, 100}),
      WithSize(G(0, 0), 17, 13),
      WithSize(G(1, 2), 17, 5),
      WithSize(G(-2, -1), 30, 25),
      WithClip(WithSize(WithSrc(G(-3, 2), {2, 1, 9, 8}), 20, 13), {1, 4, 15, 16}),
      WithSize(WithSrc(G(2, 2), {0, 0, 3, 2}), 19, 15),
      WithSize(WithSrc(G(5, 5), {14, 10, 17, 13}), 9, 7),
      WithSize(G(3, 3), 6, 4),
      WithClip(WithSize(G(-7, -9), 40, 33), {3, 2, 11, 17}),
  };
}

std::vector<Geometry> RandomGeometries(uint32_t seed, int n) {
  std::mt19937 rng(seed);
  // rnd is inclusive at both ends: rnd(0, 16) can return 16.
  auto rnd = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); };
  std::vector<Geometry> out;
  for (int k = 0; k < n; ++k) {
    Geometry g = G(rnd(-20, 25), rnd(-16, 22));
    if (rng() % 2) {
      const int l = rnd(0, 16), t = rnd(0, 12);
      // Right and bottom are drawn from the left and top upward, so these source rectangles are
      // never inverted but can be empty.
      g = WithSrc(g, {l, t, rnd(l, 17), rnd(t, 13)});
    }
    // About two in three geometries are stretched, and a size of 0 in either direction is
    // possible.
    if (rng() % 3) g = WithSize(g, rnd(0, 40), rnd(0, 35));
    if (rng() % 2) {
      const int l = rnd(-5, 20), t = rnd(-5, 18);
      g = WithClip(g, {l, t, rnd(l, 30), rnd(t, 25)});
    }
    out.push_back(g);
  }
  return out;
}

TEST(DIBPlaneBlt, EverySlotMatchesTheModelInBothForms) {
  const auto fixed = FixedGeometries();
  const auto random = RandomGeometries(11, 40);
  uint32_t seed = 1;
  // Each slot and form pair gets its own seed for the fixed list and another for the random list,
  // so no two runs reuse the same pictures.
  for (const Slot& s : kSlots)
    for (const Form& f : kForms) {
      CheckSlot(s, f, fixed, seed++);
      CheckSlot(s, f, random, seed++);
    }
}

// Positions, sizes and source rectangles far outside both planes read and write nothing
// outside them (the sanitizer watches) and draw what the model draws.
TEST(DIBPlaneBlt, ExtremeGeometryStaysInsideBothPlanes) {
  // The list covers positions at the int limits, source rectangles reaching outside or inverted,
  // negative and huge sizes, and clips that are inverted or span all of int.
  const std::vector<Geometry> geoms = {
      G(INT_MIN, INT_MIN),
      G(INT_MAX, INT_MAX),
      G(INT_MAX - 5, 0),
      WithSrc(G(0, 0), {-100, -50, 40, 30}),
      WithSrc(G(3, 3), {INT_MIN, INT_MIN, INT_MAX, INT_MAX}),
      WithSrc(G(2, 1), {10, 10, 5, 5}),
      WithSize(G(0, 0), -5, 10),
      WithSize(G(0, 0), INT_MAX, INT_MAX),
      WithSize(G(INT_MIN, INT_MIN), INT_MAX, INT_MAX),
      WithSize(G(-1000000, -3), 2000000, 40),
      WithSize(WithSrc(G(0, 0), {-3, 0, 5, 5}), 10, 10),
      WithSize(WithSrc(G(0, 0), {10, 8, 40, 30}), 10, 10),
      WithClip(G(0, 0), {INT_MIN, INT_MIN, INT_MAX, INT_MAX}),
      WithClip(G(0, 0), {30, 30, 10, 10}),
      WithClip(WithSize(G(-3, -3), 50, 50), {INT_MIN, 5, INT_MAX, 6}),
  };
  uint32_t seed = 100;
  for (const Slot& s : kSlots)
    for (const Form& f : kForms) CheckSlot(s, f, geoms, seed++);
}

// Random mixes of ordinary and extreme values in every argument.
TEST(DIBPlaneBlt, RandomExtremeArgumentsMatchTheModel) {
  std::mt19937 rng(77);
  const int values[] = {INT_MIN, INT_MIN + 1, -1000000000, -40, -7, -1, 0, 1, 3, 9, 16, 17, 25, 1000000000,
                        INT_MAX - 1, INT_MAX};
  // Two picks in three come from -20..39, and the rest come from the list of limits and
  // near-limits.
  auto pick = [&] { return rng() % 3 ? int(rng() % 60) - 20 : values[rng() % std::size(values)]; };
  std::vector<Geometry> geoms;
  for (int k = 0; k < 150; ++k) {
    Geometry g = G(pick(), pick());
    if (rng() % 2) g = WithSrc(g, {pick(), pick(), pick(), pick()});
    if (rng() % 2) g = WithSize(g, pick(), pick());
    if (rng() % 2) g = WithClip(g, {pick(), pick(), pick(), pick()});
    geoms.push_back(g);
  }
  uint32_t seed = 500;
  // Only the plain copies and the alpha copies, each with its Mirror twin, take these arguments.
  for (const Slot& s : kSlots)
    if (s.op == Op::Copy || s.op == Op::Alpha)
      for (const Form& f : kForms) CheckSlot(s, f, geoms, seed++);
}

TEST(DIBPlaneBlt, FormsAgreeInColourAndDifferOnlyInTheSpecifiedAlpha) {
  // Differences of the two forms on one pixel pair: what each gives.
  struct Case {
    const char* what;
    Op op;
    uint32_t d, s, dr, sr;
    uint32_t plain, mmx;
  } cases[] = {
      {"add wraps / saturates alpha", Op::Add, 0x80808080, 0x90C0FF10, 0, 0, 0x10FFFF90, 0xFFFFFF90},
      {"sub wraps / saturates alpha", Op::Sub, 0x100A4050, 0x20102030, 0, 0, 0xF0002020, 0x00002020},
      {"rate blend alpha", Op::RateBlend, 0x80000000, 0xFF000000, 0x80000000, 0x80000000, 0, 0xBF000000},
      {"alpha 128 onto 255", Op::Alpha, 0x00FFFFFF, 0x80000000, 0, 0, 0x007E7E7E, 0x007F7F7F},
      {"alpha 128 from 255", Op::Alpha, 0x00000000, 0x80FFFFFF, 0, 0, 0x007F7F7F, 0x007F7F7F},
  };
  // The cases check the model itself. Plain add and subtract wrap the alpha byte (0x80 + 0x90
  // gives 0x10, 0x10 - 0x20 gives 0xF0) while MMX saturates it to 0xFF or 0x00. Colour channels
  // saturate in both forms. Alpha 128 over white gives 0x7E plain and 0x7F MMX.
  for (const auto& c : cases) {
    EXPECT_EQ(c.plain, dibref::ApplyOp(c.op, false, c.d, c.s, c.dr, c.sr)) << c.what;
    EXPECT_EQ(c.mmx, dibref::ApplyOp(c.op, true, c.d, c.s, c.dr, c.sr)) << c.what;
  }
}

// The numbers the family is known by, through the planes.
TEST(DIBPlaneBlt, KnownPixelResults) {
  // Half blend averages (0x01 + 0xFF)/2 = 0x80 and clears the alpha. A rate of 255 over black
  // reaches 0xFE, not 0xFF. Add stops at 0xFF and subtract stops at 0. Alpha 0 keeps the
  // destination colour, and alpha 255 copies the source colour. In every case here the result's
  // alpha byte is 0.
  struct Case {
    const char* what;
    CopySlot copy;
    RateSlot rate;
    uint32_t dr, sr;
    uint32_t d, s;
    uint32_t want;
  } cases[] = {
      {"half blend", &CDIBPlaneImpl::HalfBlendBltOpaque, nullptr, 0, 0, 0x0F010000, 0xF0FF0000, 0x00800000},
      {"rate blend white", nullptr, &CDIBPlaneImpl::BlendBltOpaqueRGB, 0, 0xFFFFFF, 0x00000000, 0x00FFFFFF,
       0x00FEFEFE},
      {"add", &CDIBPlaneImpl::AddBlt, nullptr, 0, 0, 0x0080C0FF, 0x0080C0FF, 0x00FFFFFF},
      {"sub", &CDIBPlaneImpl::SubBlt, nullptr, 0, 0, 0x000A4050, 0x00102030, 0x00002020},
      {"alpha 0 keeps colour", &CDIBPlaneImpl::BltAlpha, nullptr, 0, 0, 0x77123456, 0x00FFFFFF, 0x00123456},
      {"alpha 255 copies", &CDIBPlaneImpl::BltAlpha, nullptr, 0, 0, 0x77123456, 0xFFABCDEF, 0x00ABCDEF},
      {"alpha rgb opaque 255", nullptr, &CDIBPlaneImpl::BlendBltAlphaRGB, 0, 0xFFFFFF, 0, 0xFFFFFFFF, 0x00FEFEFE},
      {"alpha rgb clear 255", nullptr, &CDIBPlaneImpl::BlendBltAlphaRGB, 0, 0xFFFFFF, 0x00FF01FF, 0x00000000,
       0x00FE00FE},
  };
  for (const Form& f : kForms)
    for (const auto& c : cases) {
      auto src = MakePlane(f.kind, 1, 1), dst = MakePlane(f.kind, 1, 1);
      // No case's source pixel equals this key, so the keyed members draw every pixel here.
      src->GetImpl()->SetColorKey(1, 2, 3);
      src->GetImpl()->GetBits()[0] = c.s;
      dst->GetImpl()->GetBits()[0] = c.d;
      CDIBPlaneImpl* d = dst->GetImpl();
      EXPECT_EQ(0, c.copy ? (d->*c.copy)(src.get(), 0, 0, nullptr, nullptr, nullptr)
                          : (d->*c.rate)(src.get(), 0, 0, c.dr, c.sr, nullptr, nullptr, nullptr));
      EXPECT_EQ(c.want, d->GetBits()[0]) << c.what << (f.mmx ? " MMX" : " plain");
    }
}

// The source row is 1,2,3,4. A plain mirror reverses it, and clipping one column on the left drops
// the 4. Stretching 3 columns to 6 samples 1,1,1,2,2,3, while the mirrored stretch gives
// 3,3,2,2,1,1, which is not the reverse of the plain result. Destination pixels that are not drawn
// stay 0.
TEST(DIBPlaneBlt, MirrorAndStretchSampling) {
  struct Case {
    const char* what;
    CopySlot slot;
    int x, width;  // destination
    std::vector<uint32_t> want;
  } cases[] = {
      {"mirror", &CDIBPlaneImpl::BltOpaqueMirror, 0, 4, {4, 3, 2, 1, 0, 0}},
      {"mirror clipped left", &CDIBPlaneImpl::BltOpaqueMirror, -1, 4, {3, 2, 1, 0, 0, 0}},
      {"stretch 3 to 6", &CDIBPlaneImpl::BltOpaque, 0, 6, {1, 1, 1, 2, 2, 3}},
      {"mirror stretch 3 to 6", &CDIBPlaneImpl::BltOpaqueMirror, 0, 6, {3, 3, 2, 2, 1, 1}},
  };
  for (const Form& f : kForms)
    for (const auto& c : cases) {
      auto src = MakePlane(f.kind, 4, 1), dst = MakePlane(f.kind, 6, 1);
      for (int i = 0; i < 4; ++i) src->GetImpl()->GetBits()[i] = uint32_t(i + 1);
      // A width of 6 selects both the 3-column source rectangle and the stretch size. Otherwise
      // the full 4 columns are copied 1:1.
      const bool three = c.width == 6;
      const RECT sr = {0, 0, three ? 3 : 4, 1};
      const int size[2] = {c.width, 1};
      EXPECT_EQ(0, (dst->GetImpl()->*c.slot)(src.get(), c.x, 0, &sr, three ? size : nullptr, nullptr));
      const Picture got = dibref::Get(*dst);
      EXPECT_EQ(c.want, got.px) << c.what;
    }
}

TEST(DIBPlaneBlt, KeyedMembersSkipKeyPixels) {
  // Key 0: black with alpha 0 is skipped by the whole-pixel key, black with alpha 1 is drawn;
  // the colour-only key of the clear-alpha copy skips both.
  for (const Form& f : kForms) {
    auto src = MakePlane(f.kind, 3, 1), dst = MakePlane(f.kind, 3, 1);
    src->GetImpl()->SetColorKey(0, 0, 0);
    DWORD* s = src->GetImpl()->GetBits();
    s[0] = 0x00000000, s[1] = 0x01000000, s[2] = 0x00FFFFFF;
    struct Case {
      CopySlot slot;
      std::vector<uint32_t> want;
    } cases[] = {
        {&CDIBPlaneImpl::BltTransparent, {0x55555555, 0x01000000, 0x00FFFFFF}},
        {&CDIBPlaneImpl::BltTransparentClearAlpha, {0x55555555, 0x55555555, 0x00FFFFFF}},
        {&CDIBPlaneImpl::BltTransparentKeepAlpha, {0x55555555, 0x55000000, 0x55FFFFFF}},
        {&CDIBPlaneImpl::AddBltKey, {0x55555555, 0x56555555, 0x55FFFFFF}},
    };
    for (const auto& c : cases) {
      // The destination is reset before each case. The keep-alpha copy then shows alpha 0x55 under
      // the source colour, and the keyed add gives 0x01000000 + 0x55555555 = 0x56555555, with
      // colour channels stopping at 0xFF.
      dst->GetImpl()->Clear(0x55555555);
      EXPECT_EQ(0, (dst->GetImpl()->*c.slot)(src.get(), 0, 0, nullptr, nullptr, nullptr));
      EXPECT_EQ(c.want, dibref::Get(*dst).px);
    }
  }
}

// Ratio 0 leaves the destination untouched. Ratio 256 matches BltAuto and the model's copy: alpha
// sources use the alpha copy and the others use the whole-pixel keyed copy. Ratios 1, 128 and 255
// match a rate blend with source rates w = ratio * 0x010101 and destination rates 0xFFFFFF - w;
// for ratio 128 these are 0x808080 and 0x7F7F7F.
TEST(DIBPlaneBlt, BlendBltAutoRatioEnds) {
  for (const Form& f : kForms) {
    std::mt19937 rng(5);
    for (bool alpha : {false, true}) {
      auto src = MakePlane(f.kind, 8, 6), a = MakePlane(f.kind, 10, 9), b = MakePlane(f.kind, 10, 9);
      src->GetImpl()->HasAlphaRef() = alpha;
      src->GetImpl()->SetColorKey(0x12, 0x34, 0x56);
      const Picture sp = dibref::RandomPicture(rng, 8, 6, kKey), dp = dibref::RandomPicture(rng, 10, 9, kKey);
      dibref::Put(*src, sp);
      // Both destinations go back to the same picture, so a and b are compared from equal starts.
      auto reset = [&] {
        dibref::Put(*a, dp);
        dibref::Put(*b, dp);
      };
      reset();
      EXPECT_EQ(0, a->GetImpl()->BlendBltAuto(src.get(), 1, 2, 0));
      EXPECT_EQ(dp.px, dibref::Get(*a).px) << "ratio 0 draws nothing";
      reset();
      EXPECT_EQ(0, a->GetImpl()->BlendBltAuto(src.get(), 1, 2, 256));
      EXPECT_EQ(0, b->GetImpl()->BltAuto(src.get(), 1, 2));
      EXPECT_EQ(dibref::Get(*b).px, dibref::Get(*a).px) << "ratio 256 is BltAuto";
      Geometry g = G(1, 2);
      const Picture copied = dibref::Blit(dp, sp, kKey, g, alpha ? Op::Alpha : Op::Copy,
                                          alpha ? Key::None : Key::Whole, false, f.mmx);
      EXPECT_EQ(copied.px, dibref::Get(*a).px);
      for (int ratio : {1, 128, 255}) {
        reset();
        EXPECT_EQ(0, a->GetImpl()->BlendBltAuto(src.get(), 1, 2, ratio));
        const uint32_t w = uint32_t(ratio) * 0x010101u;
        const Picture want = dibref::Blit(dp, sp, kKey, g, alpha ? Op::AlphaRGB : Op::RateBlend,
                                          alpha ? Key::None : Key::Whole, false, f.mmx, 0xFFFFFF - w, w);
        EXPECT_EQ(want.px, dibref::Get(*a).px) << "ratio " << ratio;
      }
    }
  }
}

// SetupBlt clamps its own copy of the clip and leaves the caller's rectangle as given. When there
// is nothing to draw (x = 200 on a 100-wide plane, a width of 0, an empty source), the set-up
// returns 1 while the blitters return 0, a null source included.
TEST(DIBPlaneBlt, SetupClampsACopyOfTheClip) {
  auto src = MakePlane(eCPU_MMXCMOV, 10, 10), dst = MakePlane(eCPU_MMXCMOV, 100, 100);
  RECT clip = {-50, -50, 500, 500};
  const RECT given = clip;
  EXPECT_EQ(0, dst->GetImpl()->SetupBlt(src.get(), -3, 0, nullptr, nullptr, &clip));
  EXPECT_EQ(0, std::memcmp(&given, &clip, sizeof clip));
  // Nothing to draw: 1 from the set-up, 0 from the blitter.
  EXPECT_EQ(1, dst->GetImpl()->SetupBlt(src.get(), 200, 0, nullptr, nullptr, nullptr));
  const int zero[2] = {0, 10};
  EXPECT_EQ(1, dst->GetImpl()->SetupBlt(src.get(), 0, 0, nullptr, zero, nullptr));
  EXPECT_EQ(0, dst->GetImpl()->BltOpaque(src.get(), 0, 0, nullptr, zero, nullptr));
  EXPECT_EQ(1, dst->GetImpl()->SetupBltMirror(src.get(), 0, 0, nullptr, zero, nullptr));
  CDIBPlane empty(eCPU_MMXCMOV);
  EXPECT_EQ(1, dst->GetImpl()->SetupBlt(&empty, 0, 0, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, dst->GetImpl()->BltOpaque(&empty, 0, 0));
  EXPECT_EQ(0, dst->GetImpl()->BltOpaque(nullptr, 0, 0));
}

}  // namespace
