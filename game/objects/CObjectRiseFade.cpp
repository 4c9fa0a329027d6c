/*
 * Each unpaused move sinks it one pixel, cuts alpha by 8 down to 0 and scale by 1310 while
 * positive, and destroys it on the 24th move.
 */
#include "game/objects/CObjectRiseFade.h"

#include <algorithm>

CObjectRiseFade::CObjectRiseFade() = default;
CObjectRiseFade::~CObjectRiseFade() = default;

void CObjectRiseFade::OnInit() {
  CMoveObject::OnInit();
  m_nLayer = 2;
}

void CObjectRiseFade::OnMove() {
  if (IsPause()) return;
  ++m_nY;
  SetAlpha(std::max(0, GetAlpha() - 8));
  int scale = 0;
  GetScale(&scale);
  if (scale > 0) SetScale(scale - 1310);
  if (++m_nFrameCount >= kLife) m_nState = eState_Destroy;
}
