#pragma once

#include "platform/win32types.h"

// MT19937 with the 1998 seeding; unseeded it runs as if seeded with 4357.
class CMersenneTwister {
 public:
  void SetSeed(DWORD seed);
  DWORD GetRand();

 private:
  static constexpr int kN = 624;
  static constexpr int kM = 397;
  void Generate();

  DWORD m_state[kN] = {};
  int m_index = kN + 1;  // never seeded
};
