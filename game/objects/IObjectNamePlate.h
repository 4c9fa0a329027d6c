/*
 * Declares the name plate interface: the drawer hands in a text source and a draw object, then
 * sets the name number and position on every draw.
 */
#pragma once

#include "engine/foundation/CRingPtr.h"

class CTextDraw;
class CTextSource;

// What the scenario interpreter sees of a name plate.
class IObjectNamePlate {
 public:
  virtual void OnDraw() = 0;
  virtual void OnMove() = 0;
  virtual void SetTextSource(CRingPtr<CTextSource> lpTextSource) = 0;
  virtual void SetTextObject(CRingPtr<CTextDraw> lpTextDraw) = 0;
  virtual void SetName(int nName) = 0;
  virtual void SetPos(int x, int y) = 0;
  virtual void SetVisible(bool bVisible) = 0;
  virtual bool IsVisible() = 0;
  virtual ~IObjectNamePlate() = default;
};
