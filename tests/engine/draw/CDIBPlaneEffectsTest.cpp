// In-place effects and alpha-channel operations of the 32-bit plane, against per-channel
// models; every effect on a sub-rectangle leaves the rest of the plane as it was.
#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CPUKind.h"
#include "DIBBltReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

namespace {

using dibref::Picture;

// Both sides are odd, so every row of the plane holds an odd number of pixels.
constexpr int W = 13, H = 11;

// A failed CreateSurface is only reported through EXPECT_EQ; the plane is returned anyway, and the
// test goes on with it.
std::unique_ptr<CDIBPlane> MakePlane(int kind, int w = W, int h = H) {
  auto p = std::make_unique<CDIBPlane>(kind);
  EXPECT_EQ(0, p->CreateSurface(w, h));
  return p;
}

// A fixed seed gives the same picture on every run. The mask clears bits in every pixel, so
// 0x00FFFFFF yields pictures whose alpha bytes are all 0.
Picture Random(uint32_t seed, uint32_t mask = 0xFFFFFFFFu) {
  std::mt19937 rng(seed);
  Picture p;
  p.w = W, p.h = H;
  p.px.resize(W * H);
  for (auto& v : p.px) v = rng() & mask;
  return p;
}

// Channel 0 is the low byte, so for 0x00C04020 channels 2, 1 and 0 are 0xC0, 0x40 and 0x20.
int Ch(uint32_t p, int c) { return int((p >> (8 * c)) & 0xFF); }

// The picture with f applied to every pixel of the rectangle (cut to the picture).
Picture Model(Picture p, RECT r, const std::function<uint32_t(uint32_t, int, int)>& f) {
  // The loop bounds clip the rectangle to the picture. For {-4, -2, 5, 40} the loops cover x 0..4
  // and y 0..10. An inverted or wholly outside rectangle runs no iterations and leaves the picture
  // unchanged.
  for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, p.h); ++y)
    for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, p.w); ++x) p.at(x, y) = f(p.at(x, y), x, y);
  return p;
}

// The rectangles are the whole plane, one strictly inside, one overhanging the top, left and
// bottom, and one overhanging the right.
const RECT kRects[] = {{0, 0, W, H}, {2, 3, 9, 8}, {-4, -2, 5, 40}, {7, 5, 30, 9}};

TEST(DIBPlaneEffects, ColourAddAndSubtractInBothForms) {
  // The reference ApplyOp is told which form ran through mmx, so each form is held to its own
  // model.
  for (int kind : {eCPU_NoMMX, eCPU_MMXCMOV}) {
    const bool mmx = kind == eCPU_MMXCMOV;
    auto plane = MakePlane(kind);
    // Each (rectangle, colour) pair gets a fresh picture, and the add and the subtract start from
    // the same one.
    uint32_t seed = 1;
    for (const RECT& r : kRects)
      for (uint32_t colour : {0x00808080u, 0x7F102030u, 0xFFFFFFFFu, 0u}) {
        const Picture before = Random(seed++);
        for (bool add : {true, false}) {
          dibref::Put(*plane, before);
          RECT given = r;
          CDIBPlaneImpl* impl = plane->GetImpl();
          EXPECT_EQ(0, add ? impl->AddColorBlt(colour, &given) : impl->SubColorBlt(colour, &given));
          EXPECT_EQ(0, std::memcmp(&given, &r, sizeof r));
          const Picture want = Model(before, r, [&](uint32_t p, int, int) {
            return dibref::ApplyOp(add ? dibref::Op::Add : dibref::Op::Sub, mmx, p, colour, 0, 0);
          });
          EXPECT_EQ(want.px, dibref::Get(*plane).px) << (add ? "add " : "sub ") << std::hex << colour;
        }
      }
    // The known pixel.
    plane->GetImpl()->Clear(0x00C04020);
    // Worked values: 0xC0+0x80 saturates at 0xFF, 0x40+0x80=0xC0 and 0x20+0x80=0xA0, giving
    // 0x00FFC0A0. For the subtract, 0xC0-0x80=0x40, and the other two channels floor at 0, giving
    // 0x00400000.
    const RECT one = {0, 0, 1, 1};
    EXPECT_EQ(0, plane->GetImpl()->AddColorBlt(0x00808080, &one));
    EXPECT_EQ(0x00FFC0A0u, plane->GetImpl()->GetPixel(0, 0));
    plane->GetImpl()->Clear(0x00C04020);
    EXPECT_EQ(0, plane->GetImpl()->SubColorBlt(0x00808080, &one));
    EXPECT_EQ(0x00400000u, plane->GetImpl()->GetPixel(0, 0));
    // Nothing to do: right left of left, or wholly outside.
    const Picture before = Random(99);
    dibref::Put(*plane, before);
    const RECT inverted = {5, 0, 4, 5}, outside = {20, 0, 30, 5};
    EXPECT_EQ(1, plane->GetImpl()->AddColorBlt(0x00FFFFFF, &inverted));
    EXPECT_EQ(1, plane->GetImpl()->SubColorBlt(0x00FFFFFF, &outside));
    EXPECT_EQ(before.px, dibref::Get(*plane).px);
  }
}

TEST(DIBPlaneEffects, FlushFadeAndMosaicFollowTheirModels) {
  auto plane = MakePlane(eCPU_MMXCMOV);
  CDIBPlaneImpl* impl = plane->GetImpl();
  uint32_t seed = 10;
  for (const RECT& r : kRects) {
    const Picture before = Random(seed++);
    dibref::Put(*plane, before);
    // XOR with 0xFFFFFF inverts the three colour channels and keeps alpha, so a second FlushBlt
    // restores the picture.
    EXPECT_EQ(0, impl->FlushBlt(&r));
    EXPECT_EQ(Model(before, r, [](uint32_t p, int, int) { return p ^ 0xFFFFFFu; }).px, dibref::Get(*plane).px);
    EXPECT_EQ(0, impl->FlushBlt(&r));
    EXPECT_EQ(before.px, dibref::Get(*plane).px) << "twice restores";

    for (int level : {256, 128, 0, 77, 300, -5}) {
      dibref::Put(*plane, before);
      EXPECT_EQ(0, impl->FadeBlt(level, &r));
      // Out-of-range levels are clamped: 300 acts as 256 and -5 as 0. The model builds pixels from
      // colour bits only, so the fade also zeroes alpha inside the rectangle. For example, 0xFF at
      // level 128 becomes 255*128>>8 = 127.
      const int l = std::clamp(level, 0, 256);
      const Picture want = Model(before, r, [l](uint32_t p, int, int) {
        return uint32_t(Ch(p, 2) * l >> 8) << 16 | uint32_t(Ch(p, 1) * l >> 8) << 8 | uint32_t(Ch(p, 0) * l >> 8);
      });
      EXPECT_EQ(want.px, dibref::Get(*plane).px) << "fade " << level;
    }

    for (int block : {1, 4, 3}) {
      dibref::Put(*plane, before);
      EXPECT_EQ(0, impl->MosaicBlt(block, &r));
      // Blocks are aligned to the clipped rectangle's top-left corner. With block 3 on {2, 3, 9,
      // 8}, x = 7 samples x = 2 + (5/3)*3 = 5. The sample always lies at or before the pixel, so a
      // partial block at the right or bottom edge still samples inside the rectangle.
      const LONG l = std::max<LONG>(r.left, 0), t = std::max<LONG>(r.top, 0);
      const Picture want = Model(before, r, [&](uint32_t, int x, int y) {
        return before.at(l + (x - l) / block * block, t + (y - t) / block * block);
      });
      EXPECT_EQ(want.px, dibref::Get(*plane).px) << "mosaic " << block;
    }
  }
  const Picture before = Random(50);
  dibref::Put(*plane, before);
  // A block size of zero or less is refused with -2 before anything is drawn.
  EXPECT_EQ(-2, impl->MosaicBlt(0));
  EXPECT_EQ(-2, impl->MosaicBlt(-3));
  EXPECT_EQ(before.px, dibref::Get(*plane).px);
}

// Rows top + 1 .. bottom - 2 blurred from old pixels, the bottom row a copy of the last of
// them; exact on pictures whose alpha bytes are 0.
Picture BlurModel(const Picture& p, RECT r) {
  // Each blurred pixel keeps the top five bits of each channel, weighted 4 for the centre and 1
  // for each of the four neighbours, and divides the sum of 8 weights by 8. The top row of the
  // rectangle is never written.
  Picture out = p;
  r.left = std::max<LONG>(r.left, 0), r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, p.w), r.bottom = std::min<LONG>(r.bottom, p.h);
  for (int y = r.top + 1; y < r.bottom - 1; ++y)
    for (int x = r.left; x < r.right; ++x) {
      // At the left edge both horizontal neighbours are x+1, and at the right edge both are x-1,
      // so the edges reflect rather than read outside the rectangle.
      const int l = x == r.left ? x + 1 : x - 1, rr = x == r.right - 1 ? x - 1 : x + 1;
      uint32_t v = 0;
      for (int c = 0; c < 3; ++c) {
        auto t = [&](int xx, int yy) { return Ch(p.at(xx, yy), c) & 0xF8; };
        const int sum = t(x, y - 1) + t(x, y + 1) + 4 * t(x, y) + t(l, y) + t(rr, y);
        v |= uint32_t(sum / 8) << (8 * c);
      }
      out.at(x, y) = v;
    }
  // The bottom row copies row bottom-2 after that row has been blurred, not its old pixels.
  for (int x = r.left; x < r.right; ++x) out.at(x, r.bottom - 1) = out.at(x, r.bottom - 2);
  return out;
}

TEST(DIBPlaneEffects, BlurFollowsItsModel) {
  auto plane = MakePlane(eCPU_NoMMX);
  CDIBPlaneImpl* impl = plane->GetImpl();
  uint32_t seed = 20;
  // {2, 3, 6, 7} is 4 by 4, while the 3-wide and 3-tall rectangles below are refused. {5, 4, 30,
  // 9} clips to 8 columns.
  const RECT rects[] = {{0, 0, W, H}, {2, 3, 6, 7}, {-4, -2, 5, 40}, {5, 4, 30, 9}};
  for (const RECT& r : rects) {
    const Picture before = Random(seed++, 0x00FFFFFF);
    dibref::Put(*plane, before);
    EXPECT_EQ(0, impl->BlurBlt(&r));
    EXPECT_EQ(BlurModel(before, r).px, dibref::Get(*plane).px);
  }
  // Too small, empty, and a flat grey that has nothing to lose.
  const Picture before = Random(30, 0x00FFFFFF);
  dibref::Put(*plane, before);
  const RECT narrow = {0, 0, 3, 10}, low = {0, 0, 10, 3}, outside = {20, 20, 30, 30};
  // A rectangle that is 3 wide or 3 tall returns 2, and one wholly outside returns 1; neither
  // touches a pixel.
  EXPECT_EQ(2, impl->BlurBlt(&narrow));
  EXPECT_EQ(2, impl->BlurBlt(&low));
  EXPECT_EQ(1, impl->BlurBlt(&outside));
  EXPECT_EQ(before.px, dibref::Get(*plane).px);
  // 0x80 has its low three bits clear, so masking with 0xF8 loses nothing and 8*0x80/8 gives back
  // 0x80 everywhere.
  impl->Clear(0x00808080);
  EXPECT_EQ(0, impl->BlurBlt());
  EXPECT_EQ(std::vector<uint32_t>(W * H, 0x00808080u), dibref::Get(*plane).px);
}

TEST(DIBPlaneEffects, AlphaChannelOperations) {
  auto plane = MakePlane(eCPU_MMXCMOV), other = MakePlane(eCPU_MMXCMOV), small = MakePlane(eCPU_MMXCMOV, 4, 4);
  CDIBPlaneImpl* impl = plane->GetImpl();
  uint32_t seed = 40;
  for (const RECT& r : kRects) {
    const Picture before = Random(seed++), source = Random(seed++);
    dibref::Put(*other, source);
    for (int level : {128, 0, 255, 256}) {
      dibref::Put(*plane, before);
      EXPECT_EQ(0, impl->FadeAlpha(level, &r));
      // Level 128 turns alpha 0xFF into 0x7F (255*128>>8 = 127) and keeps the colour. Level 255
      // turns 0xFF into 254.
      const Picture want = Model(before, r, [level](uint32_t p, int, int) {
        return level == 256 ? p : (p & 0xFFFFFF) | uint32_t((p >> 24) * level >> 8) << 24;
      });
      EXPECT_EQ(want.px, dibref::Get(*plane).px) << "fade alpha " << level;

      dibref::Put(*plane, before);
      EXPECT_EQ(0, impl->BltFadeAlpha(other.get(), level, &r));
      // The destination's own pixel is ignored: it becomes the source pixel with the source's
      // alpha scaled by level.
      const Picture want2 = Model(before, r, [&](uint32_t, int x, int y) {
        const uint32_t s = source.at(x, y);
        return (s & 0xFFFFFF) | uint32_t((s >> 24) * uint32_t(level) >> 8) << 24;
      });
      EXPECT_EQ(want2.px, dibref::Get(*plane).px) << "blt fade alpha " << level;
    }
    dibref::Put(*plane, before);
    // XOR with 0xFF000000 flips only the alpha byte, so two calls restore the picture.
    EXPECT_EQ(0, impl->InvertAlpha(&r));
    EXPECT_EQ(Model(before, r, [](uint32_t p, int, int) { return p ^ 0xFF000000u; }).px, dibref::Get(*plane).px);
    EXPECT_EQ(0, impl->InvertAlpha(&r));
    EXPECT_EQ(before.px, dibref::Get(*plane).px);

    dibref::Put(*plane, before);
    EXPECT_EQ(0, impl->RuleAlphaBlt(other.get(), 63, 192, 0, 255, &r));
    const Picture want = Model(before, r, [&](uint32_t p, int x, int y) {
      const int b = int(source.at(x, y) & 0xFF);
      // The alpha comes from the source's low (blue) byte and the destination keeps its colour.
      // For example, blue 64 gives 255*1/129 = 1 and blue 191 gives 255*128/129 = 253, matching
      // the table below.
      const int a = b <= 63 ? 0 : b >= 192 ? 255 : 255 * (b - 63) / 129;
      return (p & 0xFFFFFF) | uint32_t(a) << 24;
    });
    EXPECT_EQ(want.px, dibref::Get(*plane).px) << "rule";
  }
  // The rule's known values, and planes of another size refused.
  const Picture before = Random(60);
  dibref::Put(*plane, before);
  // Sources of another size and a null source both return 1 and leave the plane as it was.
  EXPECT_EQ(1, impl->RuleAlphaBlt(small.get(), 63, 192, 0, 255));
  EXPECT_EQ(1, impl->BltFadeAlpha(small.get(), 128));
  EXPECT_EQ(1, impl->BltFadeAlpha(nullptr, 128));
  EXPECT_EQ(before.px, dibref::Get(*plane).px);
  // Each rule clears the source to one blue value with alpha 0. Pixel (3,3) then shows the alpha
  // the ramp gives for that blue.
  struct Rule {
    int blue, alpha;
  } rules[] = {{0, 0}, {63, 0}, {64, 1}, {191, 253}, {192, 255}, {255, 255}};
  for (const Rule& k : rules) {
    other->GetImpl()->Clear(uint32_t(k.blue));
    EXPECT_EQ(0, impl->RuleAlphaBlt(other.get(), 63, 192, 0, 255));
    EXPECT_EQ(k.alpha, int(impl->GetPixel(3, 3) >> 24)) << k.blue;
  }
  // Extreme ramps stay inside the table.
  for (auto [len, end] : {std::pair{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {-5, -1}, {300, 400}, {10, 10}})
    EXPECT_EQ(0, impl->RuleAlphaBlt(other.get(), len, end, 0, 255));
  // The whole-plane form with no rectangle: 0xFF at level 128 gives alpha 0x7F, and the colour
  // 0x123456 stays.
  impl->Clear(0xFF123456);
  EXPECT_EQ(0, impl->FadeAlpha(128));
  EXPECT_EQ(0x7F123456u, impl->GetPixel(0, 0));
}

}  // namespace
