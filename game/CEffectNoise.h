#pragma once

#include "engine/text/CScreenEffect.h"
#include "platform/win32types.h"

#include <vector>

// Full-screen grey noise that changes every frame; the level is not used.
class CEffectNoise : public CScreenEffect {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  CEffectNoise();
  int OnDraw(CAbstractPlane* target, int level) override;
  int OnMove(CAbstractPlane* target, int level) override { return 0; }

  unsigned int GetSeed() const { return m_nSeed; }
  void SetSeed(unsigned int seed) { m_nSeed = seed; }

 private:
  unsigned int m_nSeed = 0;
  std::vector<DWORD> m_Pixels;  // blue, green, red, fourth byte; rows top-down
  bool m_bReported = false;
};
