// The combo counter and the rising number: which digit motions they draw where.
#include "StageTestSupport.h"
#include "game/objects/CObjectCombo.h"
#include "game/objects/CObjectEXPlayer.h"
#include "game/objects/CObjectNumber.h"
#include "tests/engine/sprite/SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

class CounterObjectsTest : public StageTest {
 protected:
  // The cells drawn across the middle row of 16-pixel cells whose top is y, left to right:
  // (x where a colour starts, its motion; -2 for a colour that is no motion's).
  std::vector<std::pair<int, int>> Row(int y) {
    std::vector<std::pair<int, int>> out;
    uint16_t prev = 0;
    for (int x = 0; x < 640; ++x) {
      const uint16_t v = target.At(x, y + 8);
      if (v && v != prev) {
        int motion = -2;
        for (int m = 0; m < kMotions; ++m)
          if (v == Colour(m)) motion = m;
        out.push_back({x, motion});
      }
      prev = v;
    }
    return out;
  }
};

TEST_F(CounterObjectsTest, ComboShowsTheLastTwoDigitsAndTheLabelOverThePlayer) {
  auto* p = Make<CObjectEXPlayer>(OBJECT_EXPLAYER);
  p->SetPos(200, 300);
  p->m_nState = CGameObject::eState_Start;
  Step();
  auto* combo = dynamic_cast<CObjectCombo*>(CGameObject::FindObject(p->m_nComboID));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->m_nLayer, 3);
  Step();
  EXPECT_EQ(combo->m_nX, 200);
  EXPECT_EQ(combo->m_nY, 300);
  struct Case {
    int combo, timer;
    std::vector<std::pair<int, int>> cells;  // x, motion
  } cases[] = {
      {0, 30, {}},
      {1, 30, {}},
      {2, 30, {{200, 6}, {216, 14}}},
      {37, 10, {{184, 7}, {200, 11}, {216, 14}}},
      {105, 0, {{200, 9}, {216, 14}}},
      {110, 5, {{184, 5}, {200, 4}, {216, 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combo);
    p->m_nCombo = c.combo;
    p->m_nComboTime = c.timer;
    Draw();
    EXPECT_EQ(Row(300 + c.timer - 64), c.cells);
    // The player itself is the only other thing on the screen.
    RECT box = Drawn();
    if (c.cells.empty()) EXPECT_EQ(box, (RECT{200, 300, 216, 316}));
  }
  // A combo counter whose player has gone says so and ends.
  LogTail log;
  p->m_nState = CGameObject::eState_Destroy;
  Step();
  Step();
  EXPECT_EQ(CRegisteredObject::GetObjectCount(), 0);
  const auto lines = log.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CObjectCombo::OnMoveでオーナーが見つからない"), lines.end());
}

TEST_F(CounterObjectsTest, NumberDrawsItsDigitsRightAlignedAndRises) {
  struct Case {
    int value;
    std::vector<std::pair<int, int>> cells;
  } cases[] = {
      {0, {}},
      {7, {{164, 25}}},
      {1203, {{116, 19}, {132, 20}, {148, 18}, {164, 21}}},
      {123456, {{100, 20}, {116, 21}, {132, 22}, {148, 23}, {164, 24}}},
      {-42, {{148, 22}, {164, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    auto* n = Make<CObjectNumber>(OBJECT_NUMBER);
    n->m_nValue = c.value;
    n->SetPos(100, 200);
    n->SetLife(0, 20);
    n->m_nState = CGameObject::eState_Start;
    Step();
    Draw();
    EXPECT_EQ(Row(199), c.cells);
    for (int i = 0; i < 9; ++i) Step();
    Draw();
    EXPECT_EQ(Row(190), c.cells);
    int frames = 10;
    while (CRegisteredObject::GetObjectCount() > 0 && frames < 50) {
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, 22);
  }
}

}  // namespace
