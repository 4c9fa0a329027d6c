/*
 * Keeps a sprite centred on the mouse pointer each move and draws it additively around that point;
 * it skips the window's start delay and scaling but still ends after its end frame.
 */
#include "game/objects/CObjectSpriteScale.h"

#include "game/app/CAppMain.h"
#include "game/app/CGameMouse.h"

#include <algorithm>

CObjectSpriteScale::CObjectSpriteScale() = default;
CObjectSpriteScale::~CObjectSpriteScale() = default;

void CObjectSpriteScale::OnInit() {
  CObjectWindow::OnInit();
  SetSprite(99);
  if (GetSpriteBase()) SetSpriteNo(11);
  m_nLayer = 5;
}

void CObjectSpriteScale::OnMove() {
  CGameMouse* lpMouse = m_lpAppMain ? m_lpAppMain->GetGameMouse() : nullptr;
  if (lpMouse) {
    int x = 0, y = 0;
    lpMouse->GetXY(&x, &y);
    int w = 0, h = 0;
    GetSize(&w, &h);
    // Half the picture stays on each side of the point, so the whole picture is on screen.
    x = std::clamp(x, w / 2, std::max(w / 2, 640 - w / 2));
    y = std::clamp(y, h / 2, std::max(h / 2, 480 - h / 2));
    SetPos(x, y);
  }
  ++m_nFrameCount;
  if (m_nEndFrame != 0 && m_nFrameCount > m_nEndFrame) m_nState = eState_Destroy;
}

void CObjectSpriteScale::OnDraw() {
  int w = 0, h = 0;
  GetSize(&w, &h);
  DrawAdd(m_nX - w / 2, m_nY - h / 2, GetAlpha());
}
