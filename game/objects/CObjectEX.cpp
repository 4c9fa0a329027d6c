/*
 * Makes the shot spawner part belong to this object and copies the application's level into its
 * difficulty when the object starts.
 */
#include "game/objects/CObjectEX.h"

#include "game/app/CAppMain.h"

CObjectEX::CObjectEX() = default;
CObjectEX::~CObjectEX() = default;

void CObjectEX::OwnSpawner() {
  CShotSpawner::SetOwner(this);
  if (m_lpAppMain) m_nDifficulty = m_lpAppMain->m_nLevel;
}

void CObjectEX::OnStart() { OwnSpawner(); }
