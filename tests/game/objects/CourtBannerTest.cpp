// The testimony and interrogation banners, the under-testimony mark and the cut-in on the
// demo data, made through the court interface as the interpreter's commands make them.
#include "CourtTestSupport.h"
#include "game/objects/CObjectCourt.h"
#include "game/objects/CObjectCutIn.h"
#include "game/objects/CObjectInterrogationStart.h"
#include "game/objects/CObjectTestimonyStart.h"
#include "game/objects/CObjectUnderTestimony.h"
#include "game/objects/ObjectType.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// The newest live object of a type, null when there is none.
template <class T>
T* Find(int nType) {
  T* found = nullptr;
  for (CRegisteredObject* p = CRegisteredObject::First(); p; p = CRegisteredObject::Next(p)) {
    auto* g = dynamic_cast<CGameObject*>(p);
    if (g && g->m_bAlive && g->m_nType == nType && (!found || g->m_nID > found->m_nID)) found = dynamic_cast<T*>(g);
  }
  return found;
}

class BannerTest : public court_test::CourtTest {
 protected:
  void SetUp() override {
    CourtTest::SetUp();
    court = Start<CObjectCourt>(OBJECT_COURT, 655, 316);
    ASSERT_NE(court, nullptr);
    Step();
  }
  CObjectCourt* court = nullptr;
};

// The halves fly in 40 pixels a frame and meet on frame 16; the middle plate shows on frames
// 17 to 40; from frame 41 the testimony halves fly on sideways, the interrogation halves
// leave up and down; the banner is gone after frame 60.
TEST_F(BannerTest, BannersFlyInHoldAndLeave) {
  const struct {
    int frame, leftX, rightX, leftY, rightY;
    bool middle;
  } testimony[] = {{1, -600, 600, 0, 0, false},  {2, -560, 560, 0, 0, false}, {16, 0, 0, 0, 0, false},
                   {17, 0, 0, 0, 0, true},       {40, 0, 0, 0, 0, true},      {41, 40, -40, 0, 0, false},
                   {56, 640, -640, 0, 0, false}, {60, 640, -640, 0, 0, false}},
    interrogation[] = {{1, -600, 600, 0, 0, false},   {16, 0, 0, 0, 0, false},       {17, 0, 0, 0, 0, true},
                       {41, 0, 0, -40, 40, false},    {56, 0, 0, -640, 640, false}, {60, 0, 0, -640, 640, false}};
  for (int kind : {100, 200}) {
    SCOPED_TRACE(kind);
    court->Command(kind, 0);
    const int type = kind == 100 ? OBJECT_TESTIMONYSTART : OBJECT_INTERROGATIONSTART;
    CObjectWindow* banner = Find<CObjectWindow>(type);
    ASSERT_NE(banner, nullptr);
    const int id = banner->m_nID;
    EXPECT_EQ(banner->m_ptPos.x, 115);
    EXPECT_EQ(banner->m_ptPos.y, 187);
    int frame = 0;
    for (const auto& t : kind == 100 ? std::vector(std::begin(testimony), std::end(testimony))
                                     : std::vector(std::begin(interrogation), std::end(interrogation))) {
      Step(t.frame - frame);
      frame = t.frame;
      int leftX, rightX, leftY, rightY;
      if (auto* b = dynamic_cast<CObjectTestimonyStart*>(banner)) {
        leftX = b->m_nLeftX, rightX = b->m_nRightX, leftY = b->m_nLeftY, rightY = b->m_nRightY;
      } else {
        auto* i = dynamic_cast<CObjectInterrogationStart*>(banner);
        leftX = i->m_nLeftX, rightX = i->m_nRightX, leftY = i->m_nLeftY, rightY = i->m_nRightY;
      }
      EXPECT_EQ(leftX, t.leftX) << "frame " << t.frame;
      EXPECT_EQ(rightX, t.rightX) << "frame " << t.frame;
      EXPECT_EQ(leftY, t.leftY) << "frame " << t.frame;
      EXPECT_EQ(rightY, t.rightY) << "frame " << t.frame;
      // The middle plate stands 64 pixels under the halves' line (its lower rows, clear of a
      // half that leaves downward).
      EXPECT_EQ(PaintedIn(RECT{115 + 18, 187 + 93, 115 + 18 + 256, 187 + 113}) > 0, t.middle) << "frame " << t.frame;
      if (t.frame == 16) {
        // Both halves at their places: the left from x 115, the right from x 320.
        EXPECT_GT(PaintedIn(RECT{115, 187, 115 + 200, 187 + 48}), 200);
        EXPECT_GT(PaintedIn(RECT{320, 187, 320 + 200, 187 + 48}), 200);
      }
    }
    Step();
    EXPECT_EQ(CGameObject::FindObject(id), nullptr);
  }
}

// "UunderTestimonyShow" makes the mark once and then only shows it again; it blinks 15
// frames on, 15 off; "UunderTestimonyHide" hides it. The object stands at (16, 16); the demo's
// sprite sheet draws its picture 480 right and 48 down, under the thrust button, clear of
// the shake button.
TEST_F(BannerTest, UnderTestimonyMarkBlinks) {
  court->Command(101, 0);
  auto* mark = Find<CObjectUnderTestimony>(OBJECT_UNDERTESTIMONY);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->m_MarkAnim.GetMotionTable(), Set(1));
  std::string seen;
  for (int frame = 1; frame <= 60; ++frame) {
    Step();
    seen += Painted(16 + 480 + 16, 16 + 48 + 16) ? '#' : '.';
  }
  EXPECT_EQ(seen, std::string(14, '#') + std::string(15, '.') + std::string(15, '#') + std::string(15, '.') + "#");
  court->Command(102, 0);
  Step(15);
  EXPECT_EQ(PaintedIn(RECT{496, 64, 624, 92}), 0);
  court->Command(101, 0);
  EXPECT_EQ(Find<CObjectUnderTestimony>(OBJECT_UNDERTESTIMONY), mark);
  EXPECT_TRUE(mark->CSpriteDrawable::IsVisible());
}

// A prosecutor's objection: the cut-in of kind 1 at (358, 25) shows motion 1 of the cut-in set
// from frame 5, shakes 4 pixels each way until frame 25 and is gone after frame 50; the
// interpreter hears of it at once.
TEST_F(BannerTest, CutInShowsShakesAndEnds) {
  court->Objection(1, 0);
  EXPECT_THAT(scenario.calls, ElementsAre("OnCourtEvent 4 0"));
  auto* cut = Find<CObjectCutIn>(OBJECT_CUTIN);
  ASSERT_NE(cut, nullptr);
  const int id = cut->m_nID;
  EXPECT_EQ(cut->m_nKind, 1);
  EXPECT_EQ(cut->m_nSpeaker, 1);
  const struct {
    int frame, x, y;
    bool shown;
  } timeline[] = {{1, 362, 29, false}, {2, 354, 21, false}, {4, 354, 21, false}, {5, 362, 29, true},
                  {24, 354, 21, true}, {25, 354, 21, true}, {50, 354, 21, true}};
  int frame = 0;
  for (const auto& t : timeline) {
    Step(t.frame - frame);
    frame = t.frame;
    EXPECT_EQ(cut->m_nX, t.x) << "frame " << t.frame;
    EXPECT_EQ(cut->m_nY, t.y) << "frame " << t.frame;
    EXPECT_EQ(cut->GetSpriteNo(), 1);
    // The balloon's middle.
    EXPECT_EQ(Painted(t.x + 125, t.y + 60), t.shown) << "frame " << t.frame;
  }
  Step();
  EXPECT_EQ(CGameObject::FindObject(id), nullptr);

  // The lawyer's wait: kind 0 at (32, 25), event 3.
  court->Wait(0, 0);
  cut = Find<CObjectCutIn>(OBJECT_CUTIN);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->m_ptPos.x, 32);
  EXPECT_EQ(cut->m_nKind, 0);
  Step(5);
  EXPECT_EQ(cut->GetSpriteNo(), 0);
  EXPECT_EQ(scenario.calls.back(), "OnCourtEvent 3 0");
}

// The cut-in's voice comes on its first frame (the prosecutor's voices follow the lawyer's
// three), its sound effect 4 with its picture on frame 5.
TEST_F(BannerTest, CutInPlaysTheSpeakersVoiceAndItsSound) {
  CAudioManager* audio = app.GetAudioManager();
  audio->GetVoiceLoader()->SetListFile("data/interface/voice_define.txt");
  audio->GetSELoader()->SetListFile("data/interface/se_define.txt");
  audio->m_bVoice = audio->m_bSE = true;
  court->Objection(1, 0);
  Step();
  EXPECT_EQ(audio->m_nVoiceNo, 4);
  EXPECT_TRUE(audio->IsVoicePlay(4));
  Step(3);
  audio->GetSELoader()->Update();
  EXPECT_FALSE(audio->GetSELoader()->IsPlay(4));
  Step();
  audio->GetSELoader()->Update();
  EXPECT_TRUE(audio->GetSELoader()->IsPlay(4));
  audio->VoiceStop();
  court->Wait(0, 0);
  Step();
  EXPECT_EQ(audio->m_nVoiceNo, 0);
  audio->VoiceStop();
  audio->SEFlush();
}

}  // namespace
