/*
 * Carries out scene changes as deferred commands. The request methods only record one pending
 * command and target, overwriting any earlier one, and RunCommands applies it between frames. Jump
 * replaces the scene, Call drops the caller but remembers its number, CallKeep keeps the caller
 * object on the stack, and Return restores or rebuilds the top record.
 */
#include "game/scenes/CSceneControl.h"

#include "engine/foundation/CErrorLog.h"
#include "game/scenes/CMySceneFactory.h"
#include "game/scenes/CScene.h"
#include "platform/sjis.h"

#include <cstring>

CSceneControl::CSceneControl(CRingPtr<CMySceneFactory> lpSceneFactory)
    : m_lpSceneFactory(lpSceneFactory),
      m_nCommand(eSceneCmd_None),
      m_nCommandScene(-1),
      m_nSceneNo(-1) {
  std::memset(m_SceneData, 0, sizeof m_SceneData);
}

CSceneControl::~CSceneControl() {
  // Oldest record first, then the current scene, then the factory.
  while (!m_SceneStack.empty()) m_SceneStack.pop_front();
  m_lpScene.Release();
  m_lpSceneFactory.Release();
}

void CSceneControl::JumpScene(int n) {
  m_nCommand = eSceneCmd_Jump;
  m_nCommandScene = n;
}

void CSceneControl::CallScene(int n) {
  m_nCommand = eSceneCmd_Call;
  m_nCommandScene = n;
}

void CSceneControl::CallSceneKeep(int n) {
  m_nCommand = eSceneCmd_CallKeep;
  m_nCommandScene = n;
}

void CSceneControl::ReturnScene() { m_nCommand = eSceneCmd_Return; }

void CSceneControl::ExitScene() { m_nCommand = eSceneCmd_Exit; }

void CSceneControl::PushScene(int n) { m_SceneStack.push_back(SceneRecord{CRingPtr<CScene>(), n}); }

void CSceneControl::CreateScene(int n) {
  // -1 keeps the current scene. A failed factory call still drops it, leaving IsEnd true while
  // m_nSceneNo keeps the old number.
  if (n == -1) return;
  CScene* scene = m_lpSceneFactory ? m_lpSceneFactory->CreateScene(n) : nullptr;
  m_lpScene.Release();
  if (!scene) return;
  m_lpScene.Reset(scene);
  // The scene is linked and current before OnInit, so a request made in OnInit runs in
  // RunCommands' next round; the number changes only after OnInit.
  scene->m_lpSceneControl = this;
  scene->OnInit();
  m_nSceneNo = n;
}

bool CSceneControl::DoCommand(int c, int nScene) {
  switch (c) {
    case eSceneCmd_Jump:
      m_lpScene.Release();
      CreateScene(nScene);
      break;
    case eSceneCmd_Call:
      m_lpScene.Release();
      m_SceneStack.push_back(SceneRecord{CRingPtr<CScene>(), m_nSceneNo});
      CreateScene(nScene);
      break;
    case eSceneCmd_CallKeep:
      // The record shares the caller, so CreateScene's release does not destroy it, and Return
      // gives back the same object with its state.
      m_SceneStack.push_back(SceneRecord{m_lpScene, m_nSceneNo});
      CreateScene(nScene);
      break;
    case eSceneCmd_Return: {
      m_lpScene.Release();
      // Read before the stack check; with an empty stack the scene stays null and the controller
      // ends.
      const int from = m_nSceneNo;
      if (m_SceneStack.empty()) break;
      m_lpScene = m_SceneStack.back().lpScene;
      m_nSceneNo = m_SceneStack.back().nSceneNo;
      m_SceneStack.pop_back();
      if (m_lpScene) {
        m_lpScene->OnReturn(from);
      } else {
        // A rebuilt scene gets OnInit and then OnReturn; a kept one gets only OnReturn.
        CreateScene(m_nSceneNo);
        if (m_lpScene) m_lpScene->OnReturn(from);
      }
      break;
    }
    case eSceneCmd_Exit:
      return true;
    default:
      break;
  }
  return false;
}

int CSceneControl::RunCommands(CAbstractPlane* plane, bool bMoveOnly) {
  for (int round = 0; round < kMaxCommandsPerTurn; ++round) {
    const int c = m_nCommand;
    // Cleared before DoCommand, so requests from OnInit, OnReturn or the frame become the next
    // round's command. Example: the title's frame calls JumpScene(eScene_Game); round 1 builds the
    // game and runs its frame, and with nothing pending the turn ends.
    m_nCommand = eSceneCmd_None;
    if (DoCommand(c, m_nCommandScene)) return 1;
    if (m_lpScene) {
      // A co-owner keeps the scene alive through its own frame whatever it requests.
      CRingPtr<CScene> scene = m_lpScene;
      if (bMoveOnly)
        scene->OnMove(plane);
      else
        scene->OnFrame(plane);
    }
    if (m_nCommand == eSceneCmd_None) return 0;
  }
  ErrorLog.Out(SJ("CSceneControl::OnFrameでシーンの切り替えが%d回続いたので次のフレームに回します"),
               kMaxCommandsPerTurn);
  return 0;
}

int CSceneControl::OnFrame(CAbstractPlane* plane) { return RunCommands(plane, false); }

int CSceneControl::OnMove(CAbstractPlane* plane) { return RunCommands(plane, true); }

int CSceneControl::OnDraw(CAbstractPlane* plane) {
  if (m_lpScene) m_lpScene->OnDraw(plane);
  return 0;
}

bool CSceneControl::IsEnd() { return !m_lpScene; }

bool CSceneControl::IsNoTransition() { return m_lpScene ? m_lpScene->IsNoTransition() : false; }

int CSceneControl::GetSceneNo() { return m_nSceneNo; }

CScene* CSceneControl::GetScene() { return m_lpScene.get(); }
