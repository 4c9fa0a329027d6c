/*
 * Moves a shot and decides what happens when it meets another object. While not paused, a shot
 * with a fading trail leaves a rise-fade copy of its own sprite on each even frame. A hit starts a
 * destroy phase that steps m_DestroyCount up to 20 and then marks the shot destroyed. OnHit picks
 * the outcome by the hitter's object type, using the shot's frame count as its age.
 */
#include "game/objects/CObjectEXShot.h"

#include "game/objects/ObjectType.h"

#include <cstdlib>

CObjectEXShot::CObjectEXShot() = default;
CObjectEXShot::~CObjectEXShot() = default;

void CObjectEXShot::OnInit() {
  CMoveObject::OnInit();
  // OnDestroying waits while the counter is still at 0, so the counter must start there.
  m_DestroyCount.Set(0, 20, 1);
  m_DestroyCount.Reset();
  m_bClash = false;
  m_bFadeTrail = false;
  m_bHitCheck = true;
  m_bHittable = true;
}

void CObjectEXShot::OnMove() {
  CMoveObject::OnMove();
  if (IsPause()) return;
  // m_nFrameCount counts up after this check, so copies fall on frames 0, 2, 4 and so on of the
  // shot's life.
  if (m_bFadeTrail && m_nFrameCount % 2 == 0) {
    if (CGameObject* lpFade = CreateObject(OBJECT_RISEFADE)) {
      lpFade->SetOwner(GetOwner());
      lpFade->m_nDrawMode = 1;
      lpFade->SetSprite(m_nTrailSprite);
      if (lpFade->GetSpriteBase()) lpFade->SetSpriteNo(m_nTrailMotion);
      lpFade->SetPos(m_nX, m_nY);
      lpFade->m_nState = eState_Start;
    }
  }
  // Only unpaused frames add to the age that OnHit compares.
  ++m_nFrameCount;
}

void CObjectEXShot::OnDestroyStart() {
  // This first step lifts the counter to 1, which lets OnDestroying run; 19 more frames bring it
  // to 20.
  m_DestroyCount.IncSaturate();
  m_nTrailCount = 0;
  m_nTrailLength = 1;
  m_nTrailStep = 1;
}

void CObjectEXShot::OnDestroying() {
  // The counter stays at 0 until OnDestroyStart has run.
  if (m_DestroyCount.Get() <= 0) return;
  m_DestroyCount.IncSaturate();
  if (m_DestroyCount.Get() >= 20) m_nState = eState_Destroy;
}

bool CObjectEXShot::PiercedBy(const CMoveObject* lpHitter) {
  // An equal strength does not pierce; the hitter's must be strictly higher.
  return lpHitter->m_bHitOption && m_nHitOption < lpHitter->m_nHitOption;
}

int CObjectEXShot::OnHit(int, CGameObject* lpHitter, int) {
  auto* lpMover = dynamic_cast<CMoveObject*>(lpHitter);
  // Hitters that do not move, or that are on the same side, never change anything.
  if (!lpMover || lpMover->GetSide() == m_nSide) return 0;
  switch (lpHitter->m_nType) {
    case OBJECT_EXSHOT: {
      if (PiercedBy(lpMover)) {
        m_nState = eState_DestroyStart;
        return 0;
      }
      auto* lpShot = dynamic_cast<CObjectEXShot*>(lpHitter);
      if (!lpShot || !m_bClash || !lpShot->m_bClash) return 0;
      // Shots of nearly the same age cancel each other; else the older one goes.
      if (std::abs((long long)m_nFrameCount - lpShot->m_nFrameCount) < 5) {
        m_nState = eState_DestroyStart;
        lpShot->m_nState = eState_DestroyStart;
        return 1;
      }
      if (lpShot->m_nFrameCount > m_nFrameCount) {
        lpShot->m_nState = eState_DestroyStart;
        return 1;
      }
      m_nState = eState_DestroyStart;
      return 0;
    }
    case 5:
      if (PiercedBy(lpMover)) m_nState = eState_DestroyStart;
      return 0;
    // The special-attack effect always destroys the shot.
    case OBJECT_EXWIZ:
      m_nState = eState_DestroyStart;
      return 0;
    default:
      return 0;
  }
}
