#pragma once

#include <string>

// The court interface as the scenario interpreter drives it. Who is 0 for the lawyer and
// 1 for the prosecutor.
class IObjectCourt {
 public:
  virtual void OnDraw() = 0;
  virtual void OnMove() = 0;
  virtual void SetVisible(bool bVisible) = 0;
  virtual bool IsVisible() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Command(int nKind, int n) = 0;
  virtual void Wait(int nWho, int nUnused) = 0;
  virtual void Objection(int nWho, int nUnused) = 0;
  virtual void OrderCursor(int nMode) = 0;
  virtual void OrderCursorBackLabel(std::string label) = 0;
  virtual ~IObjectCourt() = default;
};
