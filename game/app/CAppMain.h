// The game's central object: it owns the screen, the resource caches, the audio manager, the
// input objects, the frame pacing and the screen-change transition, and runs the whole game
// in Execute (start-up, main loop, shut-down). Scenes and game objects hold a pointer to it
// and reach every shared service through it.
#pragma once

#include "engine/draw/CMouseLayer.h"
#include "engine/draw/CPlaneCache.h"
#include "engine/foundation/CAppMainBase.h"
#include "engine/foundation/CFrameRateTimer.h"
#include "engine/foundation/CMersenneTwister.h"
#include "engine/foundation/COwnedPtr.h"
#include "engine/foundation/CRingPtr.h"
#include "game/scenes/CScreenTransition.h"
#include "platform/win32types.h"

class CAbstractPlane;
class CApplication;
class CAudioManager;
class CFastDraw;
class CFrameRateLayer;
class CGameKey;
class CGameMouse;
class CGameObject;
class CGameSetting;
class CMyObjectFactory;
class CMySceneFactory;
class CMyWindowHook;
class CPlayRecord;
class CSceneControl;
class CSpriteLoader;

class CAppMain : public CAppMainBase {
 public:
  static constexpr int kFlagCount = 85;

  CAppMain();
  ~CAppMain() override;
  CAppMain(const CAppMain&) = delete;
  CAppMain& operator=(const CAppMain&) = delete;

  void Execute() override;

  // A new object of the factory's type number, or null for a number it does not serve (or
  // outside the main loop, when there is no factory).
  CGameObject* CreateObject(int nType);
  // Object slot 0 or 1; null for any other number.
  CGameObject* GetObjectPtr(int n);
  void RequestBackToTitle() { m_bBackToTitle = true; }

  CApplication* GetApp() { return m_lpApp; }
  CFastDraw* GetFastDraw() { return m_lpFastDraw.get(); }
  CSpriteLoader* GetSpriteLoader() { return m_SpriteLoader.get(); }
  CPlaneCache* GetBGLoader() { return &m_BGLoader; }
  CPlaneCache* GetSCLoader() { return &m_SCLoader; }
  CPlaneCache* GetFaceLoader() { return &m_FaceLoader; }
  CPlaneCache* GetSamLoader() { return &m_SamLoader; }
  CPlaneCache* GetDataLoader() { return &m_DataLoader; }
  CAudioManager* GetAudioManager() { return m_AudioManager.get(); }
  CGameKey* GetGameKey() { return m_lpGameKey; }
  CGameMouse* GetGameMouse() { return m_GameMouse.get(); }
  CMouseLayer* GetMouseLayer() { return &m_MouseLayer; }
  CFrameRateTimer* GetFrameRateTimer() { return &m_FrameRateTimer; }
  CFrameRateLayer* GetFrameRateLayer() { return m_lpFrameRateLayer; }
  CSceneControl* GetSceneControl() { return m_lpSceneControl; }
  CScreenTransition* GetScreenTransition() { return &m_ScreenTransition; }
  CGameSetting* GetSetting() { return m_Setting.get(); }
  CMersenneTwister* GetRandom() { return &m_Random; }

  // Members in the order the game builds them; what is not owned points into Execute's
  // frame and is valid only while the main loop runs.
  CApplication* m_lpApp;
  CRingPtr<CFastDraw> m_lpFastDraw;
  COwnedPtr<CSpriteLoader> m_SpriteLoader;
  CPlaneCache m_BGLoader;
  CPlaneCache m_SCLoader;
  CPlaneCache m_FaceLoader;
  CPlaneCache m_SamLoader;
  CPlaneCache m_DataLoader;
  COwnedPtr<CAudioManager> m_AudioManager;
  CGameKey* m_lpGameKey;
  COwnedPtr<CGameMouse> m_GameMouse;
  CMouseLayer m_MouseLayer;
  CFrameRateTimer m_FrameRateTimer;
  CFrameRateLayer* m_lpFrameRateLayer;
  CRingPtr<CMyObjectFactory>* m_lpObjectFactory;
  CSceneControl* m_lpSceneControl;
  CScreenTransition m_ScreenTransition;
  COwnedPtr<CMyWindowHook> m_WindowHook;
  COwnedPtr<CGameSetting> m_Setting;
  COwnedPtr<CPlayRecord> m_PlayRecord;
  bool m_bDebug;
  int m_nLevel;
  int m_nOption[4];
  int m_nFrameRate;
  int m_nPadType;
  int m_nNextBase[2];
  int m_nScenarioNo;
  int m_nGalleryNo;
  int m_nVoiceSeq[3];
  bool m_bFlag[kFlagCount];
  bool m_bStageFlag[2];
  bool m_bStageEnemyFlag;
  int m_nStageLevel;
  bool m_bBackToTitle;
  CGameObject* m_lpObject[2];
  bool m_bPause;
  int m_nPauseTime;
  CGameObject* m_lpPauseOwner;
  int m_nNextIndex;
  bool m_bDemoPlay;
  CMersenneTwister m_Random;

 protected:
  // The scene factory the controller builds scenes with; a test game swaps in its own.
  virtual CMySceneFactory* NewSceneFactory();

 private:
  // Start-up steps; false ends the game body.
  bool SetUpScreen();
  bool SetUpPointer();
  int LoadSoundLists();
  int LoadPictureLists();
  // Takes the settings record's values into the members and the audio manager.
  void ApplySetting();
  void RunMainLoop(CGameKey& key, CSceneControl& sceneControl, CAbstractPlane* debugLabel);
};
