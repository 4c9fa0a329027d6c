#pragma once

#include "engine/foundation/CRingPtr.h"

class CTextDraw;
class IScenarioInterpreter;

// What the scenario interpreter sees of a message window.
class IObjectMessageWindow {
 public:
  virtual void OnDraw() = 0;
  virtual void OnMove() = 0;
  virtual void SetTextObject(CRingPtr<CTextDraw> lpTextDraw) = 0;
  // The interpreter whose state the window follows; never owned.
  virtual void SetScenario(IScenarioInterpreter* lpScenario) = 0;
  virtual void Lock(bool bLock) = 0;
  virtual void SetType(int nType) = 0;
  virtual void SetMode(int nMode) = 0;
  virtual void SetPos(int x, int y) = 0;
  virtual void SetVisible(bool bVisible) = 0;
  virtual bool IsVisible() = 0;
  virtual ~IObjectMessageWindow() = default;
};
