// Pieces the courtroom interface objects share: the mouse of the frame, sound, sprite sets,
// data pictures and the click test. Every helper takes the object's application and does
// nothing (or answers "none") when it or the service is missing.
#pragma once

#include "platform/win32types.h"

class CAppMain;
class CFastPlane;
class IScenarioInterpreter;
class CSpriteAnimation;
class CSpriteMotion;

namespace court {

// The pointer position and whether the left button went down this frame.
struct Click {
  int x = 0;
  int y = 0;
  bool pushed = false;
};
// While the interpreter shows the picture alone no press reaches an object: the click that
// brings the scene back does only that, whatever lies unseen under it.
Click ReadClick(CAppMain* lpApp, IScenarioInterpreter* lpScenario);

void PlaySE(CAppMain* lpApp, int n);
void PlayVoice(CAppMain* lpApp, int n);

// The motion table of sprite set n of the application's sprite cache, or null.
CSpriteMotion* FetchSprite(CAppMain* lpApp, int n);
// Attaches the table and selects motion n (no motion without a table).
void SetAnim(CSpriteAnimation& anim, CSpriteMotion* lpTable, int n);

// Picture n of the data picture cache, or null.
CFastPlane* GetDataPicture(CAppMain* lpApp, int n);

// The animation's current frame placed at (x, y); an empty rectangle at (x, y) when it has
// no frame.
RECT AnimRect(CSpriteAnimation& anim, int x, int y);
// Where the animation's current frame lands when drawn at (x, y): moved by the frame's and
// the animation's offsets as the sprite draws move it. An empty rectangle at (x, y) when it
// has no frame.
RECT DrawnRect(CSpriteAnimation& anim, int x, int y);
// The click test of every interface button: the point lies strictly inside the rectangle,
// not on its edge.
bool IsInside(const RECT& rc, int x, int y);
// The point is one of the rectangle's pixels (right and bottom exclusive): its top row and
// left column count.
bool IsOnPixel(const RECT& rc, int x, int y);
// The point lies on the rectangle or its edges, x0 <= x <= x0 + width (and so for y): a
// click there is kept from the text. An empty rectangle covers nothing.
bool IsOver(const RECT& rc, int x, int y);

}  // namespace court

namespace court {

// A button as the shake and thrust buttons draw it: half-strength shadow 8 pixels down and
// right, the button, its lettering 20 and 12 pixels in; each animation advanced.
void DrawButton(CSpriteAnimation& shadow, CSpriteAnimation& button, CSpriteAnimation& label, int x, int y);

// Slides a value by step per frame while counter runs (counting it down), clamped to the
// bound it moves toward.
void Slide(int& counter, int& value, int step, int bound);

}  // namespace court
