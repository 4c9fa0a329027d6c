#pragma once

// The thrust button as the scenario interpreter drives it.
class IObjectThrust {
 public:
  virtual void OnDraw() = 0;
  virtual void OnMove() = 0;
  virtual void SetVisible(bool bVisible) = 0;
  virtual bool IsVisible() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() = 0;
  virtual ~IObjectThrust() = default;
};
