// Keeps the current scene and the stack of scenes to return to, and carries out the scenes'
// requests (jump, call, call keeping the caller, return, exit) at a fixed point of the frame:
// a request made during a scene's frame is carried out in the same turn, and the new scene
// draws and moves its first frame in that turn too.
#pragma once

#include "engine/foundation/CRingPtr.h"
#include "platform/win32types.h"

#include <deque>

class CAbstractPlane;
class CMySceneFactory;
class CScene;

enum SceneCommand : int {
  eSceneCmd_None = 0,
  eSceneCmd_Jump = 1,
  eSceneCmd_Call = 2,
  eSceneCmd_CallKeep = 3,
  eSceneCmd_Return = 4,
  eSceneCmd_Exit = 5,
};

class CSceneControl {
 public:
  static constexpr int kSceneDataSize = 64;
  // A turn carries out at most this many requests; a chain of scenes that change again in
  // every first frame goes on in the next turn instead of holding the game in one turn.
  static constexpr int kMaxCommandsPerTurn = 32;

  explicit CSceneControl(CRingPtr<CMySceneFactory> lpSceneFactory);
  virtual ~CSceneControl();
  CSceneControl(const CSceneControl&) = delete;
  CSceneControl& operator=(const CSceneControl&) = delete;

  virtual void JumpScene(int n);
  virtual void CallScene(int n);
  virtual void CallSceneKeep(int n);
  virtual void ReturnScene();
  virtual void ExitScene();
  // Pushes a record of scene n at once, so that a later return builds a new scene n.
  virtual void PushScene(int n);
  // The pending commands and the current scene's frame; 1 on an exit command, else 0.
  virtual int OnFrame(CAbstractPlane* plane);
  virtual int OnDraw(CAbstractPlane* plane);
  // As OnFrame with the scene's move only.
  virtual int OnMove(CAbstractPlane* plane);
  virtual bool IsEnd();
  virtual bool IsNoTransition();
  virtual int GetSceneNo();
  virtual CScene* GetScene();
  virtual void CreateScene(int n);

  BYTE* GetSceneData() { return m_SceneData; }
  int GetCommand() const { return m_nCommand; }
  int GetCommandScene() const { return m_nCommandScene; }
  size_t GetStackDepth() const { return m_SceneStack.size(); }

 private:
  struct SceneRecord {
    CRingPtr<CScene> lpScene;
    int nSceneNo;
  };
  // Runs the pending commands with the scene's frame (bMoveOnly: its move) between them.
  int RunCommands(CAbstractPlane* plane, bool bMoveOnly);
  // Carries out command c; true for an exit.
  bool DoCommand(int c, int nScene);

  CRingPtr<CMySceneFactory> m_lpSceneFactory;
  int m_nCommand;
  int m_nCommandScene;
  CRingPtr<CScene> m_lpScene;
  int m_nSceneNo;
  std::deque<SceneRecord> m_SceneStack;
  BYTE m_SceneData[kSceneDataSize];
};
