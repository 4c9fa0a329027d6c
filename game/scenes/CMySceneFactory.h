// Builds the game's scenes by number and hands each the central game object.
#pragma once

class CAppMain;
class CScene;

class CMySceneFactory {
 public:
  explicit CMySceneFactory(CAppMain* lpAppMain) : m_lpAppMain(lpAppMain) {}
  // Virtual so that a stand-in factory is deleted whole through the controller's pointer.
  virtual ~CMySceneFactory() = default;
  // A new scene of number n, or null (logged) for a number with no scene.
  virtual CScene* CreateScene(int n);

  CAppMain* m_lpAppMain;

 protected:
  // Gives a new scene its central object; null stays null.
  CScene* Adopt(CScene* scene);
};
