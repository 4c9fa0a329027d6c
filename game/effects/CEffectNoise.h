#pragma once

#include "engine/text/CScreenEffect.h"
#include "platform/win32types.h"

#include <vector>

class CFastPlane;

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
  // Writes the noise into a screen plane of a 16, 24 or 32-bit type; 1 for other types.
  int DrawOnScreenPlane(CFastPlane* target);

  unsigned int m_nSeed = 0;
  std::vector<DWORD> m_Pixels;  // blue, green, red, fourth byte; rows top-down
  bool m_bReported = false;
};
