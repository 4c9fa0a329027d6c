/*
 * Default scene behaviour: hooks that do nothing, and links to the controller that do nothing
 * while no controller is set.
 */
#include "game/scenes/CScene.h"

#include "game/scenes/CSceneControl.h"

CScene::CScene() : m_lpSceneControl(nullptr), m_bNoTransition(false), m_lpAppMain(nullptr) {}

CScene::~CScene() = default;

int CScene::OnFrame(CAbstractPlane* plane) {
  // Because drawing comes first, a change requested in OnMove leaves this frame's picture drawn by
  // the old scene.
  OnDraw(plane);
  return OnMove(plane);
}

int CScene::OnDraw(CAbstractPlane*) { return 0; }
int CScene::OnMove(CAbstractPlane*) { return 0; }
void CScene::OnInit() {}
void CScene::OnReturn(int) {}
bool CScene::IsNoTransition() { return m_bNoTransition; }

BYTE* CScene::GetSceneData() {
  return m_lpSceneControl ? m_lpSceneControl->GetSceneData() : nullptr;
}

void CScene::ReturnScene() {
  if (m_lpSceneControl) m_lpSceneControl->ReturnScene();
}
