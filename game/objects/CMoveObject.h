#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/foundation/CStepCounter.h"
#include "game/objects/CGameObject.h"
#include "game/objects/ShotParam.h"

#include <vector>

// The moving-object base of the game's object classes: straight motion by angle and
// speed, velocity with gravity, homing, a cubic curve path, wave and circle offsets,
// following the owner, bouncing, movement patterns, a trail of afterimages, a collision
// test against every other object and off-screen tests that include the trail.
// Angles have 512 steps per turn, 0 pointing right and 128 up.
class CMoveObject : public CGameObject {
 public:
  enum {
    eMove_Straight = 0x01,
    eMove_TurnBack = 0x04,
    eMove_Bounce = 0x08,
    eMove_HomingQuadrant = 0x10,
    eMove_HomingAccelerate = 0x20,
    eMove_HomingSteer = 0x40,
    eMove_Wave = 0x80,
    eMove_Gravity = 0x100,
    eMove_Circle = 0x200,
    eMove_Follow = 0x400,
    eMove_Curve = 0x800,
  };
  static constexpr int kTrailMax = 512;
  static constexpr int kTrailUnset = (int)0x80000000;
  static constexpr int kPathUnset = -1;

  CMoveObject();
  ~CMoveObject() override;

  void OnDraw() override;
  void OnMove() override;
  void OnStart() override;
  RECT* GetHitRect(int nIndex) override;
  bool IsMoveObject() override { return true; }

  virtual void Move(int nFlags);
  // The type number of the last object that accepted a hit, -1 when none.
  virtual int HitCheck();
  virtual int OnHitCheck();
  virtual int OnHitCheck2();
  virtual bool IsOutX(int nSide, int nMargin);
  virtual bool IsOutY(int nSide, int nMargin);
  virtual bool IsOutAngle(int nAngle, int nMargin);
  virtual void SetSpeed(int vx, int vy);
  virtual void SetSpeedX(int vx);
  virtual void SetSpeedY(int vy);
  virtual void AddSpeedX(int vx);
  virtual void AddSpeedY(int vy);

  void SetSide(int nSide) { m_nSide = nSide; }
  int GetSide() const { return m_nSide; }
  int GetDirection() const { return m_nDirection; }
  // The eighth of the turn the object moves in: 0 around angle 0, then 1 to 7.
  int GetDirection8() const;
  void SetAimedBy(int nValue, int nID);
  // The target object (null when none or only a point); the point to aim at in *x, *y.
  CGameObject* FindTarget(int* x, int* y, bool bNearest);
  // Angle from the sprite centre to (x, y), -256 to 256.
  int GetAngleTo(int x, int y);
  void SetPathSteps(int n);
  void SetPathPoint(int i, int x, int y);
  void InitMotion();
  // Takes ownership of the pattern.
  void AddPattern(ShotParam* lpPattern);

  bool m_bMergeOnPattern = false;
  bool m_bKillOffScreen = true;
  int m_nMoveFlags = 0;
  int m_nAngle = 0;
  int m_nTurnRate = 16;
  int m_nWaveX = 0;
  int m_nWaveY = 0;
  int m_nWavePhase = 0;
  int m_nWaveSpeed = 0;
  bool m_bMultiHit = false;
  int m_nHitMode = 3;
  bool m_bHitOption = false;
  int m_nHitOption = 10;
  int m_nSide = -1;
  int m_nTrailLength = 1;
  int m_nTrailStep = 1;
  int m_nTrailCount = 0;
  int m_aTrailX[kTrailMax];
  int m_aTrailY[kTrailMax];
  int m_aTrailAlpha[kTrailMax] = {};
  int m_nTrailFade = 0;
  RECT m_rcCustomHit = {0, 0, 0, 0};
  bool m_bCustomHit = false;
  bool m_bAccelerate = false;
  int m_nMinSpeed = 4;
  int m_nMaxSpeed = 20;
  int m_nDirection = 0;
  int m_nRotation = 0;
  int m_nRotationSpeed = 0;
  bool m_bSwapPlane = false;
  int m_nFrameCount = 0;
  // Kept here for the shooting-stage player.
  int m_nPlayerMode = 0;
  int m_nPrevMode = 0;
  int m_nModeStep = 0;
  int m_nModeStepTime = 0;
  int m_nTargetID = 0;
  int m_nAimedValue = 0;
  int m_nAimedByID = 0;
  bool m_bAimed = false;
  CStepCounter m_AimCounter;
  int m_nAimDelay = 0;
  int m_nHomingInterval = 0;
  int m_nHomingTimer = 0;
  int m_nHomingCount = 2147483647;
  int m_nTurnLock = 0;
  bool m_bUseTurnLock = false;
  bool m_bFixedTarget = false;
  POINT m_ptFixedTarget = {0, 0};
  bool m_bFallbackTarget = false;
  POINT m_ptFallbackTarget = {0, 0};
  int m_nAccelX = 0;
  int m_nAccelY = 0x37C04;
  bool m_bGravity = false;
  int m_nGravityX = 0;
  int m_nGravityY = 0;
  int m_aPathX[4];
  int m_aPathY[4];
  int m_nPathSteps = 30;
  int m_nPathStep = 0;
  int m_nDirX = 0;
  int m_nDirY = 0;
  int m_nSpeedSteps = 0;
  int m_nUnit = 0x10000;
  int m_nSubX = 0;
  int m_nSubY = 0;
  int m_nSpeedX = 0;
  int m_nSpeedY = 0;
  int m_nMinSpeedX = (int)0xFFF00000;
  int m_nMaxSpeedX = 0x100000;
  int m_nMinSpeedY = (int)0xFFF00000;
  int m_nMaxSpeedY = 0x100000;
  std::vector<int> m_vIgnoreID;
  int m_nIgnoreReset = 8;
  int m_nIgnoreCountdown = 8;
  int m_nPatternIndex = 0;
  bool m_bPatternPending = false;
  int m_nPatternTime = 0;
  std::vector<CRingPtr<ShotParam>> m_vPattern;

 private:
  void BeginPattern();
  void RunHoming(int nFlags);
  void TurnQuadrant(int tx, int ty);
  void TurnAccelerate(int tx, int ty);
  void TurnSteer(int tx, int ty);
  bool EndsOffScreen(int nFlags);
  void EndByHit();
  // The x and y extent over the position and the kept trail.
  void GetExtent(int* left, int* top, int* right, int* bottom);
  int ClampedTrailLength() const;
  // A point is unset while both its coordinates are -1.
  bool IsPathPointSet(int i) const;
};

// True for a live object in eState_Active: what the collision test looks at.
bool IsHitTarget(const CGameObject* lpObject);
