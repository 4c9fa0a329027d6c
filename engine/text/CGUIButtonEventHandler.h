#pragma once

class CAbstractPlane;

// What a mouse listener tells the button it drives. The bodies are those of a button that
// does nothing; its hit test answers true everywhere.
class CGUIButtonEventHandler {
 public:
  virtual void ResetClick() {}
  virtual void OnRButtonClick() {}
  virtual void OnLButtonClick() {}
  virtual void OnRButtonDown() {}
  virtual void OnLButtonDown() {}
  virtual void OnRButtonUp() {}
  virtual void OnLButtonUp() {}
  // (x, y) relative to the button's position.
  virtual bool IsHit(int x, int y) { return true; }
  virtual int OnDraw(CAbstractPlane* plane, int x, int y, bool pressed, bool hover) { return 0; }
  virtual bool IsLClick() { return false; }
  virtual bool IsRClick() { return false; }
  virtual ~CGUIButtonEventHandler() = default;
};
