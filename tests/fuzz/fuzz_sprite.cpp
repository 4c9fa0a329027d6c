// A sprite definition file read into a sprite character, then every frame of every motion
// drawn onto a screen plane with the drawing front end (copy, blend, add, zoom, rotation).
// The program directory holds a few pictures the definition may name (fuzz::WriteSamplePictures).
#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/sprite/CGameSpriteAnimation.h"
#include "engine/sprite/CSpriteChara.h"
#include "engine/sprite/CSpriteMotion.h"
#include "engine/sprite/SpriteDraw.h"
#include "tests/fuzz/FuzzScreen.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  fuzz::Screen::Get(16);
  fuzz::WriteSamplePictures();
  fuzz::WriteFile("chara.txt", data, size);

  static CFastPlane* target = [] {
    auto* p = new CFastPlane;
    p->CreateSurface(64, 48, false);
    return p;
  }();
  CSpriteChara chara;
  if (chara.Load("chara.txt") != 0) return 0;
  // Motions and frames past the ends are asked for too: they must answer null.
  for (int m = -1; m <= chara.GetSpriteMax() && m < 64; ++m) {
    CSpriteMotion* motion = chara.GetMotion(m);
    if (!motion) continue;
    for (int f = -1; f <= motion->GetFrameCount() && f < 64; ++f) motion->GetFrame(f);
    CGameSpriteAnimation anim;
    anim.SetChara(chara.GetSpriteBase());
    anim.SetMotion(m);
    g_lpDrawTarget = target;
    const int stretch[2] = {17, 9};
    for (int step = 0; step < 4 && step < motion->GetFrameCount() + 1; ++step) {
      int w = 0, h = 0;
      GetSpriteSize(&anim, &w, &h);
      BltSprite(&anim, step * 7 - 5, 3);
      BlendBltSprite(&anim, 2, -4, 128, stretch);
      AddBltSprite(&anim, 30, 20, 200);
      AlphaBltSprite(&anim, -10, 10, 99, 0);
      SpriteDrawParam param{};
      param.lpAnim = &anim;
      param.nX = 10;
      param.nY = 10;
      param.bAdd = BYTE(step == 3);
      param.nAlpha = step == 1 ? 100 : 255;
      param.nZoom = 0x8000 + step * 0x10000;
      param.nAngle = step * 77;
      param.bSwap = BYTE(step & 1);
      param.lpChara = &chara;
      DrawSprite(param);
      anim.Next();
    }
    g_lpDrawTarget = nullptr;
  }
  // Loading again over the loaded character starts from empty.
  chara.Load("chara.txt");
  return 0;
}
