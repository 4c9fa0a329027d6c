// The game objects' share of a frame: the state, move, draw and delete walks over the one
// object set, and the collision test of hit-checking objects against every other object,
// whose cost grows with the square of their number.
#include "game/objects/CMoveObject.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <vector>

namespace {

// A moving object that draws nothing, so that only the walks and the movement are timed.
class Mover : public CMoveObject {
 public:
  void OnDraw() override { benchmark::DoNotOptimize(m_nX); }
  int OnHit(int, CGameObject*, int) override { return 0; }
  void SetSize(int w, int h) {
    m_nSpriteWidth = w;
    m_nSpriteHeight = h;
  }
};

std::vector<Mover*> MakeMovers(int n, int flags) {
  std::vector<Mover*> made;
  for (int i = 0; i < n; ++i) {
    auto* o = new Mover;
    o->SetSize(32, 32);
    o->SetPos((i * 37) % 600, (i * 53) % 440);
    o->m_nMoveFlags = flags;
    o->m_nAngle = (i * 29) & 511;
    o->m_nSpeed = 1;
    o->m_nTrailLength = 8;
    o->m_bKillOffScreen = false;
    o->m_nLayer = i % 5;
    o->m_nState = CGameObject::eState_Start;
    made.push_back(o);
  }
  CGameObject::UpdateStates();
  return made;
}

void FreeAll() {
  CRegisteredObject::KillAll(INT_MAX);
  CRegisteredObject::DeleteDead();
}

// One logic and draw step of the game-play scene over n straight-moving objects.
void BM_ObjectFrame(benchmark::State& state) {
  MakeMovers((int)state.range(0), CMoveObject::eMove_Straight | CMoveObject::eMove_Wave);
  for (auto _ : state) {
    CRegisteredObject::ExecuteAll();
    for (int layer = 0; layer < 5; ++layer) CGameObject::DrawAll(layer);
    CGameObject::UpdateStates();
    CGameObject::UpdateStates();
    CGameObject::MoveAll();
    CRegisteredObject::DeleteDead();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  FreeAll();
}
BENCHMARK(BM_ObjectFrame)->Arg(16)->Arg(128)->Arg(512);

// The collision test of every object against all the others (type 0 targets of the other
// side that refuse the hit, so nothing ends).
void BM_HitCheckAll(benchmark::State& state) {
  std::vector<Mover*> made = MakeMovers((int)state.range(0), 0);
  for (size_t i = 0; i < made.size(); ++i) {
    made[i]->m_bHitCheck = true;
    made[i]->m_bHittable = true;
    made[i]->m_nSide = (int)(i & 1);
    made[i]->m_nType = 0;
  }
  for (auto _ : state) {
    for (Mover* o : made) benchmark::DoNotOptimize(o->HitCheck());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
  FreeAll();
}
BENCHMARK(BM_HitCheckAll)->Arg(16)->Arg(64)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
