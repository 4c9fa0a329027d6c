// Base of the game's scenes. The controller builds a scene by number, calls OnInit once and
// then OnFrame once per main-loop turn while the scene is current; a scene asks its
// controller for changes, as a rule from its OnMove.
#pragma once

#include "platform/win32types.h"

class CAbstractPlane;
class CAppMain;
class CSceneControl;

enum SceneNo : int {
  eScene_Logo = 0,
  eScene_OpeningDemo = 1,
  eScene_Title = 2,
  eScene_Staff = 3,
  eScene_Option = 4,
  eScene_Game = 5,
  eScene_DebugMode = 6,
  eScene_Next = 7,
  eScene_Telop = 8,
  eScene_GallerySelect = 9,
  eScene_Gallery = 10,
  eScene_Voice = 11,
  eScene_Count = 12,
};

class CScene {
 public:
  CScene();
  // Draws, then moves; returns the move's result.
  virtual int OnFrame(CAbstractPlane* plane);
  virtual int OnDraw(CAbstractPlane* plane);
  virtual int OnMove(CAbstractPlane* plane);
  virtual void OnInit();
  // The scene became current again through a return from scene nFromScene.
  virtual void OnReturn(int nFromScene);
  virtual bool IsNoTransition();
  // The controller's data area shared by all its scenes; null without a controller.
  virtual BYTE* GetSceneData();
  virtual ~CScene();
  CScene(const CScene&) = delete;
  CScene& operator=(const CScene&) = delete;

  void ReturnScene();

  CSceneControl* m_lpSceneControl;
  bool m_bNoTransition;
  CAppMain* m_lpAppMain;
};
