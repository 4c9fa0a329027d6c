/*
 * Implements the court helpers: reading the frame's click, playing sounds, fetching sprite tables
 * and data pictures, working out sprite rectangles, three hit tests that differ only at the edges,
 * drawing a shadowed button and sliding a value toward a bound. The service lookups start from the
 * application pointer and fall back to an empty result when it is null.
 */
#include "game/objects/CourtSupport.h"

#include "engine/draw/CPlaneCache.h"
#include "engine/sprite/CSpriteAnimation.h"
#include "engine/sprite/CSpriteLoader.h"
#include "engine/sprite/SpriteDraw.h"
#include "engine/sprite/SpriteFrame.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/app/CGameMouse.h"
#include "game/objects/IScenarioInterpreter.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace court {

Click ReadClick(CAppMain* lpApp, IScenarioInterpreter* lpScenario) {
  Click click;
  CGameMouse* lpMouse = lpApp ? lpApp->GetGameMouse() : nullptr;
  if (!lpMouse) return click;
  lpMouse->GetXY(&click.x, &click.y);
  bool right = false;
  lpMouse->GetButtonPushed(&click.pushed, &right);
  // Only the press is dropped while the scene is hidden; the pointer position is still reported.
  if (lpScenario && !lpScenario->IsShowScene()) click.pushed = false;
  return click;
}

void PlaySE(CAppMain* lpApp, int n) {
  if (CAudioManager* lpAudio = lpApp ? lpApp->GetAudioManager() : nullptr) lpAudio->SEPlay(n);
}

void PlayVoice(CAppMain* lpApp, int n) {
  if (CAudioManager* lpAudio = lpApp ? lpApp->GetAudioManager() : nullptr) lpAudio->VoicePlay(n);
}

CSpriteMotion* FetchSprite(CAppMain* lpApp, int n) {
  CSpriteLoader* lpLoader = lpApp ? lpApp->GetSpriteLoader() : nullptr;
  return lpLoader ? lpLoader->GetSprite(n) : nullptr;
}

void SetAnim(CSpriteAnimation& anim, CSpriteMotion* lpTable, int n) {
  anim.SetChara(lpTable);
  if (lpTable) anim.SetMotion(n);
}

CFastPlane* GetDataPicture(CAppMain* lpApp, int n) {
  if (!lpApp || n < 0) return nullptr;
  return lpApp->GetDataLoader()->GetPlane(n);
}

RECT AnimRect(CSpriteAnimation& anim, int x, int y) {
  int w = 0, h = 0;
  GetSpriteSize(&anim, &w, &h);
  return RECT{x, y, x + w, y + h};
}

RECT DrawnRect(CSpriteAnimation& anim, int x, int y) {
  int w = 0, h = 0;
  // The result of GetSpriteSize decides whether there is a frame at all; without one the rectangle
  // shrinks to the point.
  const SpriteFrame* f = GetSpriteSize(&anim, &w, &h) ? anim.GetFrame() : nullptr;
  if (!f) return RECT{x, y, x, y};
  int ox = 0, oy = 0;
  anim.GetOffset(&ox, &oy);
  // A sprite file's offsets may be anything an int holds.
  auto clamp = [](int64_t v) { return (int)std::clamp<int64_t>(v, INT_MIN, INT_MAX); };
  // The sums are widened to 64 bits before clamping, so a large offset stops at INT_MAX instead of
  // wrapping; right and bottom are clamped again after adding the size.
  const int left = clamp((int64_t)x + f->nOffsetX + ox), top = clamp((int64_t)y + f->nOffsetY + oy);
  return RECT{left, top, clamp((int64_t)left + w), clamp((int64_t)top + h)};
}

bool IsInside(const RECT& rc, int x, int y) {
  // Example: for rc {0,0,10,10}, x 0 and x 10 both fail and only 1 to 9 pass.
  return rc.left < x && x < rc.right && rc.top < y && y < rc.bottom;
}

bool IsOnPixel(const RECT& rc, int x, int y) {
  // Example: for rc {0,0,10,10}, x 0 passes and x 10 fails.
  return rc.left <= x && x < rc.right && rc.top <= y && y < rc.bottom;
}

bool IsOver(const RECT& rc, int x, int y) {
  // The test below is inclusive, so without this check a zero-width rectangle would still match
  // the points on its own edge.
  if (rc.left >= rc.right || rc.top >= rc.bottom) return false;
  return rc.left <= x && x <= rc.right && rc.top <= y && y <= rc.bottom;
}

}  // namespace court

namespace court {

void DrawButton(CSpriteAnimation& shadow, CSpriteAnimation& button, CSpriteAnimation& label, int x, int y) {
  // The order matters: the shadow goes first so that it lies under the button, and the label goes
  // last so that it lies on top.
  BlendBltSpriteNoKey(&shadow, x + 8, y + 8, 128);
  shadow.Next();
  BltSprite(&button, x, y);
  button.Next();
  AlphaBltSprite(&label, x + 20, y + 12, 255, 0);
  label.Next();
}

void Slide(int& counter, int& value, int step, int bound) {
  // Example: counter 2, value 90, step 10, bound 100 gives 100, then 110 clamped to 100, and after
  // that nothing changes; a step of 0 never clamps.
  if (counter <= 0) return;
  --counter;
  value += step;
  if (step > 0 && value > bound) value = bound;
  if (step < 0 && value < bound) value = bound;
}

}  // namespace court
