#pragma once

#include "game/objects/ObjectType.h"

class CAppMain;
class CGameObject;

// Makes one new object of a class; null when it cannot.
using ObjectMaker = CGameObject* (*)();

// Turns an object type number into a new, set-up object. Nothing in the game constructs a
// game object class directly: everything comes through CAppMain::CreateObject and here.
class CMyObjectFactory {
 public:
  explicit CMyObjectFactory(CAppMain* lpAppMain);
  virtual CGameObject* CreateObject(int nType);
  virtual ~CMyObjectFactory() = default;

  CAppMain* m_lpAppMain;

  // The game's table: one maker per type number, null where no class serves the number.
  static const ObjectMaker* GetMakerTable();

 protected:
  // A factory over another table of OBJECT_MAX makers (tests supply their own classes).
  CMyObjectFactory(CAppMain* lpAppMain, const ObjectMaker* lpMakers);

 private:
  const ObjectMaker* m_lpMakers;
};
