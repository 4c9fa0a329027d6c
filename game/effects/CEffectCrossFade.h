#pragma once

#include "engine/draw/CDIBPlane.h"
#include "engine/draw/CFastPlane.h"
#include "engine/text/CScreenEffect.h"

// Cross-fade toward a saved picture; the level is the saved picture's weight.
class CEffectCrossFade : public CScreenEffect {
 public:
  CEffectCrossFade();
  int OnDraw(CAbstractPlane* target, int level) override;
  int OnMove(CAbstractPlane* target, int level) override { return 0; }
  void SetSource(CAbstractPlane* plane) override;

 private:
  CDIBPlane m_SourcePlane;
  bool m_bReported = false;
  // The saved picture when it came from a screen plane (the game's background cache).
  CFastPlane m_ScreenSource;
};
