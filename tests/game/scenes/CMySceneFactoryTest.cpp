/*
 * Checks that the scene factory turns each scene number into an object of the matching scene
 * class, built with the central object it was given and with no controller yet. For numbers with
 * no scene, such as -1 and eScene_Count, it checks that the factory returns null and writes a line
 * naming the number to ErrorLog.txt in the current directory.
 */
#include "game/scenes/CMySceneFactory.h"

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
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

struct Case {
  int no;
  bool (*isClass)(CScene*);  // null: no scene of this number in this build
};

// Type check used by the case table: true only if the scene is a T or derives from it.
template <class T>
bool Is(CScene* s) {
  return dynamic_cast<T*>(s) != nullptr;
}

TEST(CMySceneFactoryTest, MakesTheSceneOfEachNumberWithTheCentralObject) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  // The scenes keep the pointer for their set-up; here it is only handed on.
  CAppMain* const appMain = reinterpret_cast<CAppMain*>(uintptr_t{0x1000});
  CMySceneFactory factory(appMain);
  const Case cases[] = {
      {eScene_Logo, Is<CSeneLogo>},       {eScene_OpeningDemo, Is<CSceneOpeningDemo>},
      {eScene_Title, Is<CSceneTitle>},    {eScene_Staff, Is<CSceneStaff>},
      {eScene_Option, Is<CSceneOption>},  {eScene_Game, Is<CSceneGame>},
      {eScene_DebugMode, Is<CSceneDebugMode>}, {eScene_Next, Is<CSceneNext>},
      {eScene_Telop, Is<CSceneTelop>},    {eScene_GallerySelect, Is<CSceneGallerySelect>},
      {eScene_Gallery, Is<CSceneGallery>}, {eScene_Voice, Is<CSceneVoice>},
      {-1, nullptr},                      {eScene_Count, nullptr},
  };
  for (const Case& k : cases) {
    // Each failure message names the scene number being tried.
    SCOPED_TRACE(k.no);
    std::unique_ptr<CScene> scene(factory.CreateScene(k.no));
    if (k.isClass) {
      // ASSERT ends the whole test here, so later cases do not dereference a null scene.
      ASSERT_NE(scene, nullptr);
      EXPECT_TRUE(k.isClass(scene.get()));
      EXPECT_EQ(scene->m_lpAppMain, appMain);
      EXPECT_EQ(scene->m_lpSceneControl, nullptr);
      EXPECT_FALSE(scene->IsNoTransition());
    } else {
      EXPECT_EQ(scene, nullptr);
      // The expected text goes through SJ so that it is in the same encoding as the bytes read
      // back from the log file.
      const std::string line = SJ("CMySceneFactory::CreateSceneでScene(") + std::to_string(k.no) + ")";
      EXPECT_NE(dir.read("ErrorLog.txt").find(line), std::string::npos);
    }
  }
}

}  // namespace
