#pragma once

#include "game/objects/CMoveObject.h"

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

  int m_nStartFrame = 0;
  int m_nEndFrame = 0;
  int m_nScaleMin = -0x10000;
  int m_nScaleMax = 0x10000;
  int m_nScaleStep = 0;
  int m_nCenterX = 0;
  int m_nCenterY = 0;
};
