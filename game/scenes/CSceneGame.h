#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/scenario/CMyScenarioDraw.h"
#include "game/scenes/CScene.h"

class CAbstractPlane;
class CGameObject;

// The scenario files by scenario number, ending with a null entry.
extern const char* const s_ScenarioFileTable[];

// Scene 5, where the game is played: it builds the interpreter's parts and the courtroom
// interface objects, opens the scenario of the application's number and drives objects
// and interpreter once a frame until the scenario ends, then returns to the title.
class CSceneGame : public CScene {
 public:
  // The demo run's length in frames for scenario numbers 0 to 4.
  static constexpr int kDemoLength[5] = {5400, 5400, 10800, 7200, 5400};

  CSceneGame();
  ~CSceneGame() override;

  void OnInit() override;
  int OnDraw(CAbstractPlane* target) override;
  int OnMove(CAbstractPlane* target) override;
  // 0 a file name was found for n; 1 the table has none.
  int OpenScenario(int n);
  void OnEnd(CAbstractPlane* target);

  CMyScenarioDraw& GetScenarioDraw() { return m_ScenarioDraw; }
  // A click at (x, y) lands on the court interface, the thrust or the shake button (on
  // what they draw, edges included), not on the text.
  bool IsOverButton(int x, int y);

  CMyScenarioDraw m_ScenarioDraw;
  int m_nDemoCount = 0;
  CRingPtr<CAbstractPlane> m_lpDemoPlane;
  CGameObject* m_lpCourtObject = nullptr;
  CGameObject* m_lpThrustObject = nullptr;
  // The shake button's clicks are kept from the text as well.
  CGameObject* m_lpShakeObject = nullptr;
  CGameSpriteAnimation m_NextMarkAnim;

 private:
  void CreateObjects();
  // The objects went (all of priority 0 or less): no pointer to them may stay.
  void ForgetObjects();
  bool m_bEnded = false;
};
