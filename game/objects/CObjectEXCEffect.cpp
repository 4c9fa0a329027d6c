/*
 * Moves the special attack's character picture. OnStart takes the owner's direction, loads sprite
 * set 99 plus the character number, and places the picture off one side of the screen. OnMove
 * slides it across at a speed that depends on the frame, and destroys it after kLife frames or
 * once the owner is gone. OnDraw enlarges and fades the picture as the frame count grows.
 */
#include "game/objects/CObjectEXCEffect.h"

#include "engine/foundation/CErrorLog.h"
#include "game/app/CAppMain.h"
#include "platform/sjis.h"

#include <algorithm>

CObjectEXCEffect::CObjectEXCEffect() = default;
CObjectEXCEffect::~CObjectEXCEffect() = default;

void CObjectEXCEffect::OnInit() {
  CMoveObject::OnInit();
  m_nLayer = 5;
}

void CObjectEXCEffect::OnStart() {
  OwnSpawner();
  if (auto* lpOwner = dynamic_cast<CMoveObject*>(GetOwner())) m_nDirection = lpOwner->GetDirection();
  SetSprite(99 + m_nCharacter);
  if (GetSpriteBase()) SetSpriteNo(0);
  // With direction 4 the picture starts at x 730 and moves left; with any other direction it
  // starts at -550 and moves right.
  m_ptSlide = m_nDirection == 4 ? POINT{730, 0} : POINT{-550, 0};
  std::fill(std::begin(m_aptHistory), std::end(m_aptHistory), m_ptSlide);
  m_nFrameCount = 0;
}

void CObjectEXCEffect::OnMove() {
  const int f = m_nFrameCount;
  if (!GetOwner()) {
    ErrorLog.Out(SJ("CObjectEXCEffect::OnMoveでオーナーが見つからない"));
    m_nState = eState_Destroy;
    return;
  }
  // The stage enemy flag is raised only on frames 0, 1, 4, 5 and 8.
  if (m_lpAppMain && (f == 0 || f == 1 || f == 4 || f == 5 || f == 8)) m_lpAppMain->m_bStageEnemyFlag = true;
  // Fast in, slow through the middle, fast out: 1300 pixels over 100 frames.
  int step = 0;
  // From frame 100 on the step is 0, so the picture stays still for the rest of its life.
  if (f >= 0 && f < 20) step = 20;
  else if (f >= 20 && f < 40) step = 10;
  else if (f >= 40 && f < 60) step = 5;
  else if (f >= 60 && f < 80) step = 10;
  else if (f >= 80 && f < 100) step = 20;
  m_ptSlide.x += m_nDirection == 4 ? -step : step;
  std::copy_backward(std::begin(m_aptHistory), std::end(m_aptHistory) - 1, std::end(m_aptHistory));
  m_aptHistory[0] = m_ptSlide;
  if (++m_nFrameCount >= kLife) m_nState = eState_Destroy;
}

void CObjectEXCEffect::OnDraw() {
  const int f = m_nFrameCount;
  int w = 0, h = 0;
  GetSize(&w, &h);
  // For a width of 320 at frame 32, the size is 320 + 32 * 10 = 640, which the centring turns into
  // x = 0. The blend level reaches 0 at frame 64.
  const int size[2] = {w + f * (w / 32), h + f * (h / 32)};
  DrawBlend(m_ptSlide.x + (640 - size[0]) / 2, m_ptSlide.y + (480 - size[1]) / 2, std::max(0, 255 - 4 * f), size);
}
