/*
 * Keeps borrowed input pointers and three counters; Serialize moves only the counters, never the
 * pointers or vectors.
 */
#include "game/app/CPlayRecord.h"

CPlayRecord::CPlayRecord()
    : m_lpGameKey(nullptr), m_lpGameMouse(nullptr), m_nFrame(0), m_nKeyCount(0), m_nMouseCount(0) {}

CPlayRecord::~CPlayRecord() = default;

void CPlayRecord::Serialize(CBinarySerializer& archive) {
  archive.SerializeInt(m_nFrame).SerializeInt(m_nKeyCount).SerializeInt(m_nMouseCount);
}

void CPlayRecord::SetInput(CGameKey* key, CGameMouse* mouse) {
  m_lpGameKey = key;
  m_lpGameMouse = mouse;
}
