#pragma once

#include "game/objects/CMoveObject.h"

class IScenarioInterpreter;

// The moving object every courtroom interface object stands on: it waits some frames
// before it moves and shows, may die after a number of frames, and can grow or shrink by
// a scale step while its picture stays centred on the unscaled one.
class CObjectWindow : public CMoveObject {
 public:
  CObjectWindow();
  ~CObjectWindow() override;

  void OnInit() override;
  void OnMove() override;
  void OnDraw() override;

  // The active span: shown from frame start; destroyed once the frame count passes end
  // (0 never).
  void SetLife(int start, int end);
  void SetCenterOffset(int cx, int cy);
  // The scenario interpreter the window reports to; never owned. The game-play scene
  // sets it on every interface object it makes; without it the object takes no part in
  // the scenario.
  virtual void SetScenario(IScenarioInterpreter* lpScenario) { m_lpScenario = lpScenario; }

  int m_nStartFrame = 0;
  int m_nEndFrame = 0;
  int m_nScaleMin = -0x10000;
  int m_nScaleMax = 0x10000;
  int m_nScaleStep = 0;
  int m_nCenterX = 0;
  int m_nCenterY = 0;
  IScenarioInterpreter* m_lpScenario = nullptr;
};
