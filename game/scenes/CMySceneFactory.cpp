/*
 * Maps a scene number to a new object of the matching scene class, and gives every scene it builds
 * the factory's central game object before returning it. A number without a case yields null after
 * an error-log line, and Adopt passes that null on untouched.
 */
#include "game/scenes/CMySceneFactory.h"

#include "engine/foundation/CErrorLog.h"
#include "game/scenes/CScene.h"
#include "game/scenes/CSceneDebugMode.h"
#include "game/scenes/CSceneGame.h"
#include "game/scenes/CSceneGallery.h"
#include "game/scenes/CSceneGallerySelect.h"
#include "game/scenes/CSceneNext.h"
#include "game/scenes/CSceneOpeningDemo.h"
#include "game/scenes/CSceneOption.h"
#include "game/scenes/CSceneStaff.h"
#include "game/scenes/CSceneTelop.h"
#include "game/scenes/CSceneTitle.h"
#include "game/scenes/CSceneVoice.h"
#include "game/scenes/CSeneLogo.h"
#include "platform/sjis.h"

CScene* CMySceneFactory::Adopt(CScene* scene) {
  // Set here rather than in each scene's constructor, so every scene built through the factory can
  // reach the game object from its OnInit on.
  if (scene) scene->m_lpAppMain = m_lpAppMain;
  return scene;
}

CScene* CMySceneFactory::CreateScene(int n) {
  CScene* scene = nullptr;
  switch (n) {
    case eScene_Logo:
      scene = new CSeneLogo;
      break;
    case eScene_OpeningDemo:
      scene = new CSceneOpeningDemo;
      break;
    case eScene_Title:
      scene = new CSceneTitle;
      break;
    case eScene_Staff:
      scene = new CSceneStaff;
      break;
    case eScene_Option:
      scene = new CSceneOption;
      break;
    case eScene_Game:
      scene = new CSceneGame;
      break;
    case eScene_DebugMode:
      scene = new CSceneDebugMode;
      break;
    case eScene_Next:
      scene = new CSceneNext;
      break;
    case eScene_Telop:
      scene = new CSceneTelop;
      break;
    case eScene_GallerySelect:
      scene = new CSceneGallerySelect;
      break;
    case eScene_Gallery:
      scene = new CSceneGallery;
      break;
    case eScene_Voice:
      scene = new CSceneVoice;
      break;
    default:
      break;
  }
  // Reached for numbers outside the eScene cases, such as eScene_Count (12); the log line carries
  // n.
  if (!scene) ErrorLog.Out(SJ("CMySceneFactory::CreateSceneでScene(%d)の作成に失敗"), n);
  return Adopt(scene);
}
