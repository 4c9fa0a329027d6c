/*
 * Tests the transitions' random generator and the TransitionBlt dispatcher. Among the dispatcher's
 * behaviours it covers partner pairs, what full, empty and folded phases draw, numbers that name
 * no effect, and user transitions reached through negative numbers. It also checks
 * TransitionBltByKind's slot choice and the refusal of null planes. The helper Calls runs one
 * effect on a source placed at (5, -3) on a 64x48 recording destination with rate 200 and returns
 * the recorded summaries.
 */
#include "engine/transition/TransitionBlt.h"
#include "engine/transition/TransitionRandom.h"
#include "engine/transition/Transitions.h"
#include "tests/engine/transition/RecordingPlane.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The source defaults to 37x23, and result receives the dispatcher's answer when given.
std::vector<std::string> Calls(int number, int phase, int kind = eTransBlt_Opaque, int w = 37,
                             int h = 23, const RECT* clip = nullptr, int* result = nullptr) {
  RecordingPlane dst(64, 48), src(w, h);
  const int r = TransitionBlt(number, &dst, &src, 5, -3, phase, kind, 200, clip);
  if (result) *result = r;
  return dst.Summaries();
}

// The low bytes after seed 0 are the table bytes other tests quote, such as 38 for cell (0, 0);
// the loop then checks 1000 steps of state * 214013 + 2531011, taking bits 16 to 30.
TEST(TransitionRandomTest, FollowsTheLinearCongruentialSequence) {
  TransitionRandom::srand(0);
  const int expected[] = {38, 39, 246, 133, 151, 21, 173, 29};
  for (int e : expected) EXPECT_EQ(e, TransitionRandom::rand() & 255);
  TransitionRandom::srand(12345);
  unsigned state = 12345;
  for (int i = 0; i < 1000; ++i) {
    state = state * 214013u + 2531011u;
    ASSERT_EQ((int)((state >> 16) & 0x7FFF), TransitionRandom::rand());
  }
}

// Each thread starts with state 1, so the new thread's first value is (1 * 214013 + 2531011) >> 16
// = 41, whatever the main thread seeded.
TEST(TransitionRandomTest, EveryThreadStartsFromOne) {
  TransitionRandom::srand(777);
  int first = -1;
  unsigned stateSeen = 0;
  std::thread([&] {
    stateSeen = TransitionRandom::GetState();
    first = TransitionRandom::rand();
  }).join();
  EXPECT_EQ(1u, stateSeen);
  EXPECT_EQ(41, first);
  EXPECT_EQ(777u, TransitionRandom::GetState());  // untouched by the other thread
}

// -1 means no partner; some effects are their own partner, others come in mirrored pairs such as
// 13 and 16.
TEST(TransitionBltTest, PartnersFollowTheGroups) {
  struct Case {
    int number, partner;
  } cases[] = {{0, -1},  {1, -1},  {4, -1},  {5, 5},   {6, -1},  {7, 7},   {8, 9},   {9, 8},
               {10, 11}, {11, 10}, {12, -1}, {13, 16}, {14, 15}, {15, 14}, {16, 13}, {17, 17},
               {20, 20}, {21, 21}, {22, 23}, {23, 22}, {24, -1}, {25, -1}, {26, 27}, {27, 26},
               {28, -1}, {35, -1}, {36, 37}, {43, 42}, {44, 45}, {45, 44}, {46, -1}, {53, -1},
               {54, 54}, {55, 55}, {60, 60}, {61, -1}, {64, -1}, {66, -1}, {67, 67}, {68, 68},
               {69, -1}, {70, -1}, {71, 72}, {72, 71}, {75, 76}, {78, 77}, {79, -1}, {82, -1},
               {83, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(c.partner, GetTransitionPartner(c.number)) << c.number;
}

// At phase 256 every effect draws the whole source once (no rectangle, no size) through kind 0 to
// 3's slot, with the rate as the BlendAlpha ratio, and passes on clip and the result 7.
TEST(TransitionBltTest, FullPhaseDrawsTheWholeSourceThroughTheKindsSlot) {
  const char* slots[] = {"Opaque @5,-3", "Transparent @5,-3", "BlendAlpha @5,-3 ratio 200",
                         "Auto @5,-3"};
  const RECT clip = {1, 2, 30, 40};
  for (int n = 0; n < kTransitionCount; ++n) {
    for (int kind = 0; kind < 4; ++kind) {
      RecordingPlane dst(64, 48), src(37, 23);
      dst.result = 7;
      EXPECT_EQ(7, TransitionBlt(n, &dst, &src, 5, -3, 256, kind, 200, &clip)) << n;
      ASSERT_EQ(1u, dst.calls.size()) << n;
      const BlitCall& c = dst.calls[0];
      std::string s = c.slot + " @" + std::to_string(c.x) + "," + std::to_string(c.y);
      if (kind == eTransBlt_BlendAlpha) s += " ratio " + std::to_string(c.ratio);
      EXPECT_EQ(slots[kind], s);
      EXPECT_FALSE(c.srcRect.has_value());
      EXPECT_FALSE(c.size.has_value());
      EXPECT_EQ(&clip, c.clip);
      EXPECT_EQ(&src, c.src);
    }
  }
}

// Folding runs the partner at 512 - phase, so 512 and 600 become 0 and -88, which draw nothing.
TEST(TransitionBltTest, PhaseZeroOrNegativeOrFoldedToZeroDrawsNothing) {
  for (int n = 0; n < kTransitionCount; ++n) {
    for (int phase : {0, -5, 512, 600}) {
      int result = -99;
      EXPECT_TRUE(Calls(n, phase, eTransBlt_Opaque, 37, 23, nullptr, &result).empty()) << n;
      EXPECT_EQ(0, result) << n << " phase " << phase;
    }
  }
}

// Reseeding with 99 before both runs makes random effects draw the same tiles; for example 13 at
// 300 must equal 16 at 212.
TEST(TransitionBltTest, AbovePhase256ThePartnerRunsBackwards) {
  for (int n = 0; n < kTransitionCount; ++n) {
    const int partner = GetTransitionPartner(n);
    for (int phase : {257, 300, 384, 511}) {
      TransitionRandom::srand(99);
      int result = -99;
      const auto folded = Calls(n, phase, eTransBlt_Auto, 37, 23, nullptr, &result);
      EXPECT_EQ(0, result);
      if (partner < 0) {
        EXPECT_TRUE(folded.empty()) << n;
        continue;
      }
      TransitionRandom::srand(99);
      EXPECT_EQ(Calls(partner, 512 - phase, eTransBlt_Auto), folded) << n << " phase " << phase;
    }
  }
}

// The list is cleared first so that -1 and -2 reach no user transition left over from another
// test.
TEST(TransitionBltTest, NumbersThatNameNoEffectAnswerOne) {
  s_UserTransitionList.clear();
  for (int n : {83, 84, 1000, -1, -2, INT32_MIN}) {
    int result = 0;
    EXPECT_TRUE(Calls(n, 128, eTransBlt_Opaque, 37, 23, nullptr, &result).empty());
    EXPECT_EQ(1, result) << n;
  }
}

// Logs id, x, y, phase, kind and rate for each call and answers 40 + id, so the test can tell
// which registered transition ran.
class FakeUserTransition : public ITransition {
 public:
  explicit FakeUserTransition(int id, std::vector<int>* log) : m_id(id), m_log(log) {}
  int Blt(CAbstractPlane*, CAbstractPlane*, int x, int y, int phase, int kind, int rate,
          const RECT*) override {
    m_log->insert(m_log->end(), {m_id, x, y, phase, kind, rate});
    return 40 + m_id;
  }

 private:
  int m_id;
  std::vector<int>* m_log;
};

// Registration numbers run -1, -2 and so on; the raw phases 300 and 700 arrive unfolded, and the
// unregistered -3 answers 1.
TEST(TransitionBltTest, NegativeNumbersReachUserTransitionsWithTheRawPhase) {
  s_UserTransitionList.clear();
  std::vector<int> log;
  EXPECT_EQ(-1, AddUserTransition(new FakeUserTransition(0, &log)));
  EXPECT_EQ(-2, AddUserTransition(new FakeUserTransition(1, &log)));
  RecordingPlane dst(8, 8), src(8, 8);
  EXPECT_EQ(41, TransitionBlt(-2, &dst, &src, 3, 4, 300, 9, 17, nullptr));
  EXPECT_EQ(40, TransitionBlt(-1, &dst, &src, 5, 6, 700, 1, 255, nullptr));
  EXPECT_EQ(1, TransitionBlt(-3, &dst, &src, 5, 6, 100, 1, 255, nullptr));
  EXPECT_EQ((std::vector<int>{1, 3, 4, 300, 9, 17, 0, 5, 6, 700, 1, 255}), log);
  EXPECT_TRUE(dst.calls.empty());
  // Cleared again so later tests start with an empty list.
  s_UserTransitionList.clear();
}

// Kinds 4 and -1 have no slot: they answer 0 and record nothing.
TEST(TransitionBltTest, ByKindPicksTheSlotAndPassesEverythingOn) {
  RecordingPlane dst(8, 8), src(8, 8);
  const RECT rc = {1, 2, 3, 4};
  const int size[2] = {9, 10};
  const RECT clip = {0, 0, 5, 5};
  dst.result = 3;
  EXPECT_EQ(3, TransitionBltByKind(&dst, &src, 6, 7, &rc, size, eTransBlt_BlendAlpha, 99, &clip));
  EXPECT_EQ(0, TransitionBltByKind(&dst, &src, 6, 7, &rc, size, 4, 99, &clip));
  EXPECT_EQ(0, TransitionBltByKind(&dst, &src, 6, 7, &rc, size, -1, 99, &clip));
  ASSERT_EQ(1u, dst.calls.size());
  EXPECT_EQ("BlendAlpha (1,2,3,4)@6,7 size 9,10 ratio 99", dst.calls[0].Summary());
  EXPECT_EQ(&clip, dst.calls[0].clip);
}

// A null source or destination answers 1 and draws nothing, even at phase 256.
TEST(TransitionBltTest, MissingPlanesAreRefused) {
  RecordingPlane plane(8, 8);
  EXPECT_EQ(1, TransitionBlt(21, &plane, nullptr, 0, 0, 128, 0, 255, nullptr));
  EXPECT_EQ(1, TransitionBlt(21, nullptr, &plane, 0, 0, 256, 0, 255, nullptr));
  EXPECT_TRUE(plane.calls.empty());
}

}  // namespace
