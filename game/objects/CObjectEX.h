#pragma once

#include "game/objects/CMoveObject.h"
#include "game/objects/CShotSpawner.h"

// Base of the special attack's objects: a moving object with its own shot spawner and a
// character number that picks its sprite set (99 + n).
class CObjectEX : public CMoveObject, public CShotSpawner {
 public:
  CObjectEX();
  ~CObjectEX() override;

  // The owner of the game object; the spawner part's owner is named in full.
  using CGameObject::SetOwner;

  void OnStart() override;
  virtual void SetCharacter(int n) { m_nCharacter = n; }

  int m_nCharacter = 0;

 protected:
  // The spawner part made the object's own, at the application's option level.
  void OwnSpawner();
};
