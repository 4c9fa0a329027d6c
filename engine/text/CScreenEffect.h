#pragma once

class CAbstractPlane;

// An effect that an effect slot of the scenario drawer runs over the picture at a level
// that moves from one value to another.
class CScreenEffect {
 public:
  virtual int OnDraw(CAbstractPlane* plane, int level) = 0;
  virtual int OnMove(CAbstractPlane* plane, int level) = 0;
  virtual int Draw(CAbstractPlane* plane, int level) {
    int r = OnDraw(plane, level);
    return r | OnMove(plane, level);
  }
  // A picture the effect works on (the cache keeps it; the effect does not own it).
  virtual void SetSource(CAbstractPlane* plane) {}
  virtual ~CScreenEffect() = default;
};
