#pragma once

#include <string>

// The choice window as the scenario interpreter drives it.
class IObjectSelect {
 public:
  virtual void OnDraw() = 0;
  virtual void OnMove() = 0;
  virtual void SetVisible(bool bVisible) = 0;
  virtual bool IsVisible() = 0;
  virtual void Start() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() = 0;
  virtual void AddSelectItem(int nIndex, std::string text) = 0;
  virtual ~IObjectSelect() = default;
};
