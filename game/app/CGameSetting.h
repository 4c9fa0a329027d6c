#pragma once

#include "engine/foundation/CBinarySerializer.h"

#include <cstdint>
#include <vector>

// The user's settings. The game fills it with the defaults at every start; the option
// scene and the sound dialog change it for the rest of the run.
class CGameSetting {
 public:
  static constexpr int kFlagCount = 85;

  CGameSetting();
  virtual ~CGameSetting();
  virtual void Serialize(CBinarySerializer& archive);
  // 85 cleared seen flags and version 0.
  virtual void ClearFlags();
  // Reads every field that is stored under the program's registry key; 0, or 1 when the
  // key is missing (the fields keep their values).
  virtual int Load();
  // 0, or 1 when the key cannot be made.
  virtual int Save();

  int m_nVersion;
  int m_nTimeMode;
  int m_nFpsMode;
  int m_nPadType;
  int m_nBGMMode;
  bool m_bUseSE;
  bool m_bUseVoice;
  int m_nBGMVolume;
  int m_nVoiceVolume;
  int m_nSEVolume;
  int m_nCDDADrive;
  int m_nHighScore;
  std::vector<uint8_t> m_Flags;
};
