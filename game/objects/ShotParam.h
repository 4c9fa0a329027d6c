#pragma once

// One movement pattern of a moving object: the values it gives the object when it begins
// and how many frames it runs.
struct ShotParam {
  int m_nMotion = 0;
  int m_nMoveFlags = 0;
  int m_nDamage = 0;
  int m_nSpeed = 0;
  int m_nLife = 0;
  int m_nAngle = -1;  // used when 0 or more
  bool m_bMultiHit = false;
  int m_nDrawMode = 0;
  int m_nValue = 255;  // not read by the movement
  int m_nDuration = 0;
  int m_nOffsetX = 0;
  int m_nOffsetY = 0;
  // The homing values below replace the object's own only when this is set.
  bool m_bHoming = false;
  int m_nAimDelay = 0;
  int m_nHomingInterval = 0;
  int m_nHomingCount = 0;
  int m_nTurnRate = 0;
};

// A new pattern with these values and no homing values.
ShotParam* CreateShotParam(int nMotion, int nMoveFlags, int nDamage, int nSpeed, int nLife, int nAngle,
                           bool bMultiHit, int nDrawMode, int nValue, int nDuration, int nOffsetX,
                           int nOffsetY);
