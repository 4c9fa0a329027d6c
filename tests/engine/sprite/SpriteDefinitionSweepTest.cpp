// Random definition files built from the keys with extreme numbers: whatever a file says, the
// loaded character stays consistent and every frame draws without touching outside memory
// (ASan watches).
#include "SpriteTestSupport.h"
#include "engine/draw/BlendTables.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/CSpriteAnimation.h"
#include "engine/sprite/CSpriteChara.h"
#include "engine/sprite/SpriteDraw.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// #Sprite and #Rect appear twice among the 16 keys, so they are picked twice as often as the other
// keys. The lowercase keys are included next to the proper ones.
const char* const kKeys[] = {"#SpriteMax", "#SpriteF", "#SpritePlaneF", "#SpritePlane", "#Sprite", "#Plane",
                             "#ColorKeyA", "#ColorKeyB", "#ColorKey", "#RectOffset", "#RectA", "#Rect",
                             "#rect", "#spritemax", "#Sprite", "#Rect"};
// The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
// int. Listing 0 and 1 twice makes them come up more often.
const int kNumbers[] = {-2147483647 - 1, -65536, -1, 0, 0, 1, 1, 2, 3, 4, 7, 16, 255, 256, 65535, 2147483647};

// Returns a key followed by 0 to 9 numbers, except #Plane, which always gets exactly a plane index
// and a file name.
std::string RandomLine(std::mt19937& rng) {
  std::string line = kKeys[rng() % (sizeof(kKeys) / sizeof(kKeys[0]))];
  if (line == "#Plane") {
    // The plane index runs from 0 to 5. The name is either the registered picture or the same name
    // with a "..\" prefix.
    line += " " + std::to_string(rng() % 6) + (rng() % 2 ? " \"p.bmp\"" : " \"..\\p.bmp\"");
    return line;
  }
  const int count = (int)(rng() % 10);
  for (int i = 0; i < count; ++i) {
    // About two thirds of the values come from the small range -2..9 ((0..11) - 2). The rest are
    // drawn from kNumbers.
    const int v = rng() % 3 ? (int)(rng() % 12) - 2 : kNumbers[rng() % (sizeof(kNumbers) / sizeof(kNumbers[0]))];
    line += (rng() % 2 ? ", " : " ") + std::to_string(v);
  }
  return line;
}

// Silences the error log for the thousands of rejected lines; restores it and lets go of the
// draw target however the test ends.
struct QuietLog {
  // Mode 0 stops logging for the whole sweep. The destructor restores mode 1 and clears the target
  // even when an ASSERT leaves the test early.
  QuietLog() { ErrorLog.SetMode(0); }
  ~QuietLog() {
    ErrorLog.SetMode(1);
    g_lpDrawTarget = nullptr;
  }
};

TEST(SpriteDefinitionSweep, AnyFileLeavesAConsistentDrawableCharacter) {
  BuildBlendTables();
  SpriteTestEnv env;
  SpriteTestPlane::Pictures()["p.bmp"] = {24, 20, 0x1111, 0x2222};
  SpriteTestPlane target;
  target.Make(32, 32, 0);
  QuietLog quiet;
  g_lpDrawTarget = &target;
  // A fixed seed makes every run produce the same 80 files, so a failure can be reproduced.
  std::mt19937 rng(2024);
  for (int file = 0; file < 80; ++file) {
    // Every file starts with a motion count of 0 to 4 and plane 0, followed by 25 random lines
    // that may redefine or contradict them.
    std::string text = "#SpriteMax " + std::to_string(rng() % 5) + "\r\n#Plane 0 \"p.bmp\"\r\n";
    for (int i = 0; i < 25; ++i) text += RandomLine(rng) + "\r\n";
    env.Write("f.txt", text);
    CSpriteChara chara;
    const int r = chara.Load("f.txt");
    // On failure, the trace prints the full text of the file that caused it.
    SCOPED_TRACE(text);
    ASSERT_TRUE(r == 0 || r == 1 || r == 2);
    ASSERT_LE(chara.GetPlaneCount(), CSpriteChara::kMaxPlanes);
    ASSERT_GE(chara.GetSpriteMax(), 0);
    // A sprite base exists exactly when the character has at least one motion.
    ASSERT_EQ(chara.GetSpriteMax() > 0, chara.GetSpriteBase() != nullptr);
    for (int m = 0; m < chara.GetSpriteMax(); ++m) {
      CSpriteMotion* motion = chara.GetMotion(m);
      ASSERT_NE(nullptr, motion);
      for (int f = 0; f < motion->GetFrameCount(); ++f) {
        const SpriteFrame* frame = motion->GetFrame(f);
        // A frame's sheet is either null or one of the character's own planes.
        ASSERT_TRUE(!frame->lpPlane || chara.FindPlane(frame->lpPlane) >= 0);
      }
      CSpriteAnimation anim;
      anim.SetChara(chara.GetSpriteBase());
      anim.SetMotion(m);
      for (int f = 0; f < motion->GetFrameCount(); ++f) {
        // Positions run from -20 to 19. Half of the angles are 0 and the rest are 0 to 511; half
        // of the zooms are 0x10000 and the rest are 0 to 0x2FFFF. The add flag, alpha and swap
        // flag are random too.
        const int x = (int)(rng() % 40) - 20, y = (int)(rng() % 40) - 20;
        const int angle = rng() % 2 ? 0 : (int)(rng() % 512);
        const int zoom = rng() % 2 ? 0x10000 : (int)(rng() % 0x30000);
        DrawSprite(SpriteDrawParam{&anim, x, y, BYTE(rng() % 2), (int)(rng() % 256), angle, zoom, BYTE(rng() % 2),
                                   &chara});
        // The animation's own Draw is run over the same frames and positions as well.
        anim.Draw(&target, x, y);
      }
    }
  }
}

}  // namespace
