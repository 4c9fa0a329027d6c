#pragma once

#include "engine/foundation/CBinarySerializer.h"

#include <vector>

class CGameKey;
class CGameMouse;

// A record of play meant for recording input; the game only makes it, hands it the input
// objects and lets it go.
class CPlayRecord {
 public:
  CPlayRecord();
  virtual ~CPlayRecord();
  virtual void Serialize(CBinarySerializer& archive);

  // The objects stay the caller's.
  void SetInput(CGameKey* key, CGameMouse* mouse);
  CGameKey* GetGameKey() const { return m_lpGameKey; }
  CGameMouse* GetGameMouse() const { return m_lpGameMouse; }

 private:
  CGameKey* m_lpGameKey;
  CGameMouse* m_lpGameMouse;
  int m_nFrame;
  int m_nKeyCount;
  int m_nMouseCount;
  std::vector<int> m_anKey;
  std::vector<int> m_anMouse;
};
