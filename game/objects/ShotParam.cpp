/*
 * Builds a ShotParam on the heap from the given values; the homing fields keep their defaults, so
 * m_bHoming stays false. The caller owns the result, for instance by handing it to CreateShot.
 */
#include "game/objects/ShotParam.h"

ShotParam* CreateShotParam(int nMotion, int nMoveFlags, int nDamage, int nSpeed, int nLife, int nAngle,
                           bool bMultiHit, int nDrawMode, int nValue, int nDuration, int nOffsetX,
                           int nOffsetY) {
  auto* p = new ShotParam;
  p->m_nMotion = nMotion;
  p->m_nMoveFlags = nMoveFlags;
  p->m_nDamage = nDamage;
  p->m_nSpeed = nSpeed;
  p->m_nLife = nLife;
  p->m_nAngle = nAngle;
  p->m_bMultiHit = bMultiHit;
  p->m_nDrawMode = nDrawMode;
  p->m_nValue = nValue;
  p->m_nDuration = nDuration;
  p->m_nOffsetX = nOffsetX;
  p->m_nOffsetY = nOffsetY;
  return p;
}
