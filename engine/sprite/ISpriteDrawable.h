// What the drawing side of a game object offers to the rest of the game.
#pragma once

class ISpriteDrawable {
 public:
  virtual void GetSize(int* width, int* height) = 0;
  virtual void GetDrawSize(int* width, int* height) = 0;
  virtual void SetScale(int scale) = 0;
  virtual void GetScale(int* scale) = 0;
  virtual void SetAlpha(int alpha) = 0;
  virtual int GetAlpha() = 0;
  virtual void SetAlphaSpeed(int speed) = 0;
  virtual int GetAlphaSpeed() = 0;
  virtual void SetVisible(bool bVisible) = 0;
  virtual bool IsVisible() = 0;
  virtual void SetSolid(bool bSolid) = 0;

 protected:
  ~ISpriteDrawable() = default;
};
