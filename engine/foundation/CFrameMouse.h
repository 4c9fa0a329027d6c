#pragma once

#include "engine/foundation/CMouseInput.h"

// The mouse sampled once per frame, so that every reader of a frame sees the same position,
// buttons and edges. The guarded edge queries stay false until the second update, so that
// a click that started the game does not act inside it.
class CFrameMouse : public CMouseInput {
 public:
  CFrameMouse();

  int GetXY(int* x, int* y) override;
  bool IsRButton() override;
  bool IsLButton() override;
  int GetInfo(int* x, int* y, int* buttons) override;
  void GetButtonPushed(bool* left, bool* right) override;
  bool ResetButtonPushed() override;
  int SetXY(int x, int y) override;
  ~CFrameMouse() override;

  virtual bool IsRPushed();
  virtual bool IsLPushed();
  // Down in the previous sample and not in this one; returns the left value.
  virtual bool GetButtonReleased(bool* left, bool* right);
  virtual bool IsRReleased();
  virtual bool IsLReleased();
  // Takes this frame's sample; once per main-loop turn, before anything reads the mouse.
  virtual int Update();
  virtual bool IsInGuard();
  // Left for the game's mouse class.
  virtual void Reserved();

  // No guarded edge is reported during the next n updates.
  void SetGuardCount(int n) { m_nGuardCount = n < 0 ? 0 : n; }

 protected:
  bool m_bSampleRB;
  bool m_bSampleLB;
  int m_nButtons;  // bit 0 right, bit 1 left
  int m_nX;
  int m_nY;
  int m_nGuardCount;
};
