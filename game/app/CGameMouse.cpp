/*
 * Puts a playback switch in front of the frame mouse. While playback is off, every query and SetXY
 * go to CFrameMouse. While it is on, position and buttons come from fields that SetXY and
 * SetReplayButton fill. The Live methods and Update always use the sampled mouse.
 */
#include "game/app/CGameMouse.h"

CGameMouse::CGameMouse()
    : m_bReplay(false), m_nReplayX(0), m_nReplayY(0), m_bReplayL(false), m_bReplayR(false) {}

CGameMouse::~CGameMouse() = default;

int CGameMouse::GetXY(int* x, int* y) {
  if (!m_bReplay) return CFrameMouse::GetXY(x, y);
  *x = m_nReplayX;
  *y = m_nReplayY;
  return 0;
}

bool CGameMouse::IsRButton() { return m_bReplay ? m_bReplayR : CFrameMouse::IsRButton(); }

bool CGameMouse::IsLButton() { return m_bReplay ? m_bReplayL : CFrameMouse::IsLButton(); }

void CGameMouse::GetButtonPushed(bool* left, bool* right) {
  if (!m_bReplay) {
    CFrameMouse::GetButtonPushed(left, right);
    return;
  }
  *left = m_bReplayL;
  *right = m_bReplayR;
}

bool CGameMouse::ResetButtonPushed() {
  // Always answers false, whatever the base reset would have returned.
  ResetButtonState();
  return false;
}

void CGameMouse::ResetButtonState() {
  if (m_bReplay) {
    m_bReplayL = false;
    m_bReplayR = false;
  }
  // The base reset runs in both modes, so the sampled button state is cleared during playback too.
  CFrameMouse::ResetButtonPushed();
}

int CGameMouse::SetXY(int x, int y) {
  if (!m_bReplay) return CFrameMouse::SetXY(x, y);
  m_nReplayX = x;
  m_nReplayY = y;
  return 0;
}

int CGameMouse::Update() { return CFrameMouse::Update(); }

bool CGameMouse::IsRButtonLive() { return CFrameMouse::IsRButton(); }

bool CGameMouse::IsLButtonLive() { return CFrameMouse::IsLButton(); }

int CGameMouse::SetReplayButton(bool left, bool right) {
  m_bReplayL = left;
  m_bReplayR = right;
  return 0;
}
