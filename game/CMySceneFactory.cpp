#include "game/CMySceneFactory.h"

#include "engine/foundation/CErrorLog.h"
#include "game/CScene.h"
#include "platform/sjis.h"

CScene* CMySceneFactory::Adopt(CScene* scene) {
  if (scene) scene->m_lpAppMain = m_lpAppMain;
  return scene;
}

CScene* CMySceneFactory::CreateScene(int n) {
  CScene* scene = nullptr;
  switch (n) {
    // The scene classes join here as they are built; until then their numbers make none.
    default:
      break;
  }
  if (!scene) ErrorLog.Out(SJ("CMySceneFactory::CreateSceneでScene(%d)の作成に失敗"), n);
  return Adopt(scene);
}
