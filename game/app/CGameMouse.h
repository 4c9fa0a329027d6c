#pragma once

#include "engine/foundation/CFrameMouse.h"

// The game's mouse: the frame-sampled window mouse, which can answer from a stored position
// and buttons instead (playback). The game never turns playback on; tests script with it.
class CGameMouse : public CFrameMouse {
 public:
  CGameMouse();
  ~CGameMouse() override;

  int GetXY(int* x, int* y) override;
  bool IsRButton() override;
  bool IsLButton() override;
  void GetButtonPushed(bool* left, bool* right) override;
  // The frame mouse's reset under the game's name; also clears the playback buttons.
  bool ResetButtonPushed() override;
  virtual void ResetButtonState();
  int SetXY(int x, int y) override;
  int Update() override;
  // The sampled buttons, whatever the playback mode.
  virtual bool IsRButtonLive();
  virtual bool IsLButtonLive();
  virtual int SetReplayButton(bool left, bool right);

  void SetReplay(bool replay) { m_bReplay = replay; }
  bool IsReplay() const { return m_bReplay; }

 private:
  bool m_bReplay;
  int m_nReplayX;
  int m_nReplayY;
  bool m_bReplayL;
  bool m_bReplayR;
};
