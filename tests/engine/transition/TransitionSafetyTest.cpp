// Properties every effect keeps, whatever its picture.
#include "engine/transition/TransitionRandom.h"
#include "engine/transition/Transitions.h"
#include "tests/engine/transition/TransitionTestSupport.h"

#include <gtest/gtest.h>

namespace {

// These three effects are exempt from the per-tile checks and from the empty-source and
// slotless-kind tests.
bool IsWholePictureEffect(int n) { return n == 54 || n == 69 || n == 70; }

// Covers 1x1 and very thin sources at phases on both sides of 128. Each tile must keep the clip
// pointer and use BlendAlpha with ratio 77, and its non-empty source rectangle must lie inside the
// source.
TEST(TransitionSafetyTest, EveryTileLiesInsideTheSourceAndKeepsTheCallersArguments) {
  const RECT clip = {3, 4, 50, 60};
  const int sizes[][2] = {{37, 23}, {1, 1}, {9, 130}, {130, 5}};
  for (const auto& size : sizes) {
    for (int n = 0; n < kTransitionCount; ++n) {
      for (int phase : {1, 64, 128, 129, 200, 255}) {
        TransitionRun run;
        run.w = size[0];
        run.h = size[1];
        run.x = -7;
        run.y = 11;
        run.kind = eTransBlt_BlendAlpha;
        run.rate = 77;
        run.clip = &clip;
        run.dstW = 48;
        run.dstH = 40;
        for (const BlitCall& c : run.Calls(n, phase)) {
          // Mosaic and Flush draw no source tile, so they are skipped.
          if (c.slot == "Mosaic" || c.slot == "Flush") continue;
          bool ok = c.clip == &clip;
          if (!IsWholePictureEffect(n)) {
            // A missing rectangle becomes an empty one, so the bounds checks fail instead of
            // throwing.
            const RECT r = c.srcRect.value_or(RECT{0, 0, 0, 0});
            ok = ok && c.slot == "BlendAlpha" && c.ratio == 77 && c.srcRect.has_value() &&
                 r.left >= 0 && r.top >= 0 && r.right <= size[0] && r.bottom <= size[1] &&
                 r.left < r.right && r.top < r.bottom &&
                 (!c.size || (c.size->first > 0 && c.size->second > 0));
          }
          if (!ok) ADD_FAILURE() << n << " at " << phase << ": " << c.Summary();
        }
      }
    }
  }
}

// Zero or negative widths and heights must record no call and answer 0.
TEST(TransitionSafetyTest, AnEmptySourceDrawsNothingBetweenTheEnds) {
  for (int n = 0; n < kTransitionCount; ++n) {
    if (IsWholePictureEffect(n)) continue;
    for (auto [w, h] : {std::pair{0, 30}, std::pair{30, 0}, std::pair{0, 0}, std::pair{-4, 9}}) {
      for (int phase : {1, 128, 255}) {
        TransitionRun run;
        run.w = w;
        run.h = h;
        int result = -1;
        EXPECT_TRUE(run.Calls(n, phase, &result).empty()) << n << " " << w << "x" << h;
        EXPECT_EQ(0, result);
      }
    }
  }
}

// Kind 4 must draw nothing even above 256, where the dispatcher folds to the partner.
TEST(TransitionSafetyTest, ABlitKindWithoutASlotDrawsNothing) {
  for (int n = 0; n < kTransitionCount; ++n) {
    if (IsWholePictureEffect(n)) continue;
    for (int phase : {1, 128, 255, 256, 300, 100000}) {
      TransitionRun run;
      run.w = 40;
      run.h = 30;
      run.kind = 4;
      int result = -1;
      EXPECT_TRUE(run.Calls(n, phase, &result).empty()) << n;
      EXPECT_EQ(0, result) << n << " at " << phase;
    }
  }
  // Direct calls far past the end, as no caller makes, stay harmless.
  RecordingPlane dst(64, 64), src(40, 30);
  // These calls bypass the dispatcher, so phase 256 and 1 << 30 reach the effects unfolded.
  EXPECT_EQ(0, Transition05(&dst, &src, 0, 0, 256, 7, 255, nullptr));
  EXPECT_EQ(0, Transition21(&dst, &src, 0, 0, 1 << 30, -1, 255, nullptr));
  EXPECT_TRUE(dst.calls.empty());
}

// With x near INT32_MAX and y near INT32_MIN, overflow in the tile arithmetic would flip the sign,
// so every tile must stay beyond ±2^20.
TEST(TransitionSafetyTest, FarPositionsDoNotWrap) {
  for (int n = 0; n < kTransitionCount; ++n) {
    TransitionRun run;
    run.w = 20;
    run.h = 10;
    run.x = INT32_MAX - 5;
    run.y = INT32_MIN + 3;
    for (const BlitCall& c : run.Calls(n, 100)) {
      if (c.slot == "Mosaic" || c.slot == "Flush") continue;
      if (n != 79) EXPECT_GT(c.x, 1 << 20) << n;  // 79 smears from the destination's left edge
      EXPECT_LT(c.y, -(1 << 20)) << n;
    }
  }
}

}  // namespace
