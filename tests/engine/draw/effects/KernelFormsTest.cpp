// The plain and the SSE2 forms of the 32-bit blend, alpha, add/subtract-at-ratio and fade rows
// give the same bytes: both run over the same random pictures (rows of every length around
// the four-pixel groups, rows starting at every byte offset) and every byte is compared.
#include "engine/draw/BlendTables.h"
#include "engine/draw/KernelForm.h"
#include "engine/draw/SurfaceType.h"
#include "engine/draw/effects/addsub/AddSubBltLoop.h"
#include "engine/draw/effects/addsub/FadeLoop.h"
#include "engine/draw/effects/alpha/AlphaBlendSurface.h"
#include "engine/draw/effects/blend/RatioBlendSurface.h"
#include "engine/draw/effects/blend/Rows32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

struct Pic {
  int w, h, pitch, offset;
  std::vector<uint8_t> bytes;
  // Each row has 8 spare bytes, and 16 more follow the last row. Together they leave room for the
  // first pixel to start up to 7 bytes in.
  Pic(int width, int height, int off, std::mt19937& rng) : w(width), h(height), pitch(width * 4 + 8), offset(off) {
    bytes.resize(size_t(pitch) * h + 16);
    for (auto& b : bytes) {
      // Many bytes at the ends, where the arithmetic saturates or a weight is 0 or 255.
      const uint32_t r = rng();
      // One byte in eight is 0 and one in eight is 255. The rest take bits 8 to 15 of the draw.
      b = (r & 7) == 0 ? 0 : (r & 7) == 1 ? 255 : uint8_t(r >> 8);
    }
  }
  // The surface points into this Pic's own bytes, so each copy of a Pic yields an independent
  // surface.
  SurfaceInfo Info() { return SurfaceInfo{1, bytes.data() + offset, pitch, {0, 0, w, h}}; }
};

// Every third pixel in the key colour; its byte 3 kept, so that a test of the colour alone
// matches it and a test of the whole pixel mostly does not, and every seventh wholly the key.
Pic WithKeys(const Pic& src, uint32_t key) {
  // Pixels with (x + y) % 7 == 0 get all 4 key bytes, and pixels with (x + 2y) % 3 == 0 get only
  // the low 3. For example, (0,0) is a whole key, while (1,1) keeps its own byte 3.
  Pic out = src;
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      uint8_t* px = out.bytes.data() + out.offset + size_t(y) * out.pitch + size_t(x) * 4;
      if ((x + y) % 7 == 0) std::memcpy(px, &key, 4);
      else if ((x + 2 * y) % 3 == 0) std::memcpy(px, &key, 3);
    }
  return out;
}

// Runs op over a copy of the pictures in each form this machine runs; every destination must
// match the plain form's byte for byte.
void ExpectFormsAgree(const std::string& what, const Pic& dst, const Pic& src,
                      const std::function<void(SurfaceInfo*, SurfaceInfo*)>& op) {
  std::vector<uint8_t> plain;
  for (int form : {eKernel_Plain, eKernel_SSE2, eKernel_AVX2}) {
    if (!CanRunKernelForm(form)) continue;
    Pic d = dst, s = src;
    // SetKernelForm returns the form in effect before. That form is restored before any assertion,
    // so a failure cannot leave later tests in a switched form.
    const int before = SetKernelForm(form);
    SurfaceInfo di = d.Info(), si = s.Info();
    op(&di, &si);
    SetKernelForm(before);
    ASSERT_EQ(src.bytes, s.bytes) << what << ": the source is only read";
    // The plain form is first in the list, so its result becomes the reference that each later
    // form is compared against.
    if (form == eKernel_Plain) plain = d.bytes;
    else ASSERT_EQ(plain, d.bytes) << what << " in form " << form;
  }
}

class KernelForms : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildBlendTables(); }
  void SetUp() override {
    // With SSE2 unavailable, only one form would run and there would be nothing to compare.
    if (!CanRunKernelForm(eKernel_SSE2)) GTEST_SKIP() << "this build has the plain form only";
  }
};

struct Pair {
  int d, s;
};
// The pairs are same-type blends plus the two mixed pairs 7 from 12 and 8 from 13.
const Pair kBlendPairs32[] = {{7, 7}, {8, 8}, {12, 12}, {13, 13}, {7, 12}, {8, 13}};
const int kRatios[] = {0, 1, 2, 64, 127, 128, 129, 200, 254, 255};

// Widths around the groups of four, at every byte offset of the first pixel.
template <class Fn>
void ForShapes(std::mt19937& rng, Fn fn) {
  for (int w : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 64})
    for (int off : {0, 1, 4, 7}) {
      // The source offset is (off * 3) & 7, giving 0, 3, 4 and 5, so source and destination are
      // misaligned by different amounts.
      Pic dst(w, 3, off, rng), src(w, 3, (off * 3) & 7, rng);
      fn(dst, src, "width " + std::to_string(w) + " offset " + std::to_string(off));
    }
}

TEST_F(KernelForms, RatioAndAlphaBlendsAgree) {
  std::mt19937 rng(7);
  ForShapes(rng, [&](const Pic& dst, const Pic& src, const std::string& shape) {
    for (Pair p : kBlendPairs32) {
      const std::string pair = std::to_string(p.d) + " <- " + std::to_string(p.s) + " " + shape;
      for (int r : kRatios) {
        ExpectFormsAgree("RatioBlend " + pair + " ratio " + std::to_string(r), dst, src,
                         [&](SurfaceInfo* di, SurfaceInfo* si) {
                           RatioBlendSurface(RatioBlendKind::Plain, di, p.d, si, p.s, 0, r, 0, 0, nullptr, nullptr,
                                             nullptr);
                         });
        // The key has a non-zero byte 3, so pixels given only its low 3 bytes differ from a
        // whole-pixel key.
        const uint32_t key = 0x5A3C1E77u;
        ExpectFormsAgree("RatioBlendKey " + pair + " ratio " + std::to_string(r), dst, WithKeys(src, key),
                         [&](SurfaceInfo* di, SurfaceInfo* si) {
                           RatioBlendSurface(RatioBlendKind::Key, di, p.d, si, p.s, key, r, 0, 0, nullptr, nullptr,
                                             nullptr);
                         });
        // The alpha kind is run only for the mixed pairs, where the source is type 12 or 13.
        if (p.d != p.s)
          ExpectFormsAgree("AlphaRatioBlend " + pair + " ratio " + std::to_string(r), dst, src,
                           [&](SurfaceInfo* di, SurfaceInfo* si) {
                             RatioBlendSurface(RatioBlendKind::Alpha, di, p.d, si, p.s, 0, r, 0, 0, nullptr,
                                               nullptr, nullptr);
                           });
      }
      ExpectFormsAgree("AlphaBlend " + pair, dst, src, [&](SurfaceInfo* di, SurfaceInfo* si) {
        AlphaBlendSurface(di, p.d, si, p.s, 0, 0, nullptr, nullptr, nullptr);
      });
    }
  });
}

TEST_F(KernelForms, FullAddAndSubtractAgree) {
  std::mt19937 rng(19);
  ForShapes(rng, [&](const Pic& dst, const Pic& src, const std::string& shape) {
    for (Pair p : kBlendPairs32) {
      const std::string what = std::to_string(p.d) + " <- " + std::to_string(p.s) + " " + shape;
      const auto add = GetAddSubBltLoop<kAddFamily>(p.d, p.s);
      const auto sub = GetAddSubBltLoop<kSubFamily>(p.d, p.s);
      // A null loop for any pair here counts as a failure before anything is called.
      ASSERT_TRUE(add && sub) << what;
      ExpectFormsAgree("add " + what, dst, src, [&](SurfaceInfo* di, SurfaceInfo* si) {
        add(di, si, 0, 255, 0, 0, nullptr, nullptr, nullptr);
      });
      ExpectFormsAgree("subtract " + what, dst, src, [&](SurfaceInfo* di, SurfaceInfo* si) {
        sub(di, si, 0, 255, 0, 0, nullptr, nullptr, nullptr);
      });
    }
  });
}

TEST_F(KernelForms, RatioAddAndSubtractAgree) {
  std::mt19937 rng(11);
  ForShapes(rng, [&](const Pic& dst, const Pic& src, const std::string& shape) {
    for (Pair p : kBlendPairs32)
      for (int r : kRatios) {
        const std::string what = std::to_string(p.d) + " <- " + std::to_string(p.s) + " ratio " +
                                 std::to_string(r) + " " + shape;
        const auto add = GetAddSubBltLoop<kAddRatioFamily>(p.d, p.s);
        const auto sub = GetAddSubBltLoop<kSubRatioFamily>(p.d, p.s);
        ASSERT_TRUE(add && sub) << what;
        ExpectFormsAgree("add " + what, dst, src, [&](SurfaceInfo* di, SurfaceInfo* si) {
          add(di, si, 0, unsigned(r), 0, 0, nullptr, nullptr, nullptr);
        });
        ExpectFormsAgree("subtract " + what, dst, src, [&](SurfaceInfo* di, SurfaceInfo* si) {
          sub(di, si, 0, unsigned(r), 0, 0, nullptr, nullptr, nullptr);
        });
      }
  });
}

TEST_F(KernelForms, FadeAgrees) {
  std::mt19937 rng(13);
  ForShapes(rng, [&](const Pic& dst, const Pic& src, const std::string& shape) {
    // Fade works in place on the destination alone, and the source goes unused.
    for (int type : {7, 8, 12, 13})
      for (int level : {0, 1, 77, 128, 254, 255})
        ExpectFormsAgree("fade " + std::to_string(type) + " level " + std::to_string(level) + " " + shape, dst, src,
                         [&](SurfaceInfo* di, SurfaceInfo*) { FadeLoop(di, type, level, nullptr); });
  });
}

// Every destination and source byte at every weight: the SSE2 division by 255 is exact.
TEST_F(KernelForms, RatioBlendAgreesOnEveryByteAndWeight) {
  std::mt19937 rng(17);
  // Destination colour bytes hold x and source colour bytes hold y, so every pair of byte values
  // meets at each ratio. Source byte 3 is x ^ y.
  Pic dst(256, 256, 0, rng), src(256, 256, 0, rng);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      uint8_t* d = dst.bytes.data() + size_t(y) * dst.pitch + size_t(x) * 4;
      uint8_t* s = src.bytes.data() + size_t(y) * src.pitch + size_t(x) * 4;
      d[0] = d[1] = d[2] = uint8_t(x);
      s[0] = s[1] = s[2] = uint8_t(y);
      s[3] = uint8_t(x ^ y);
    }
  for (int r = 0; r < 256; r += 1) {
    ExpectFormsAgree("ratio " + std::to_string(r), dst, src, [&](SurfaceInfo* di, SurfaceInfo* si) {
      RatioBlendSurface(RatioBlendKind::Plain, di, 7, si, 7, 0, r, 0, 0, nullptr, nullptr, nullptr);
      // The alpha blend then runs on the already blended destination, reading the same source
      // bytes as type 12.
      RatioBlendSurface(RatioBlendKind::Alpha, di, 7, si, 12, 0, r, 0, 0, nullptr, nullptr, nullptr);
    });
    // Stops at the first failing ratio, so one fault does not repeat 256 times.
    if (HasFailure()) return;
  }
}

TEST(KernelForm, SetKernelFormSwitchesAndReportsTheFormBefore) {
  const int start = GetKernelForm();
  // At start-up the form is the best one this machine can run.
  EXPECT_EQ(start, CanRunKernelForm(eKernel_AVX2)   ? eKernel_AVX2
                   : CanRunKernelForm(eKernel_SSE2) ? eKernel_SSE2
                                                    : eKernel_Plain);
  EXPECT_EQ(SetKernelForm(eKernel_Plain), start);
  EXPECT_EQ(GetKernelForm(), eKernel_Plain);
  // GetRows32 returns null in the plain form.
  EXPECT_EQ(GetRows32(), nullptr);
  // An unknown form counts as plain.
  EXPECT_EQ(SetKernelForm(99), eKernel_Plain);
  EXPECT_EQ(GetKernelForm(), eKernel_Plain);
  for (int form : {eKernel_SSE2, eKernel_AVX2}) {
    SetKernelForm(form);
    // A form the machine cannot run falls back to plain, and GetRows32 is non-null exactly when
    // the form can run.
    EXPECT_EQ(GetKernelForm(), CanRunKernelForm(form) ? form : eKernel_Plain) << form;
    EXPECT_EQ(GetRows32() != nullptr, CanRunKernelForm(form)) << form;
  }
  // Restores the starting form so that later tests run in the default.
  SetKernelForm(start);
  EXPECT_EQ(GetKernelForm(), start);
}

}  // namespace
