#pragma once

// The shake button as the scenario interpreter drives it.
class IObjectShake {
 public:
  virtual void OnDraw() = 0;
  virtual void OnMove() = 0;
  virtual void SetVisible(bool bVisible) = 0;
  virtual bool IsVisible() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() = 0;
  virtual ~IObjectShake() = default;
};
