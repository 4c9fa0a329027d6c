/*
 * Makes shot objects for its owner from ShotParam records and fires pattern volleys. CreateShot
 * copies a record into an object made by the owner's CreateObject and hands the record to the
 * shot's pattern list. FirePatternEx scales speed and interval by m_nDifficulty, fires on frames
 * that are multiples of the interval, lists up to kShotListMax shots in m_lpShot and returns how
 * many it made. Without an owner, every create call returns null.
 */
#include "game/objects/CShotSpawner.h"

#include "game/objects/CGameObject.h"
#include "game/objects/CMoveObject.h"
#include "game/objects/ObjectType.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Pattern angles that pattern 7 holds back for its second volley.
bool IsDiagonal(int a) { return a == 64 || a == 192 || a == 320 || a == 448; }

// Keeps widened speed, angle and damage results inside int.
int ClampToInt(long long v) { return (int)std::clamp<long long>(v, INT_MIN, INT_MAX); }

}  // namespace

void CShotSpawner::SetOwner(CGameObject* lpOwner) {
  m_lpOwner = lpOwner;
  // Level 2 is left unchanged by both scaling switches in FirePatternEx.
  m_nDifficulty = 2;
}

CGameObject* CShotSpawner::CreateShotEx(int x, int y, int nMotion, int nFlags, int nDamage, int nSpeed, int nLife,
                                        int nAngle, bool bMultiHit, int nDrawMode, int nAlpha, int nDuration,
                                        int nType) {
  if (!m_lpOwner) return nullptr;
  return CreateShot(x, y,
                    CreateShotParam(nMotion, nFlags, nDamage, nSpeed, nLife, nAngle, bMultiHit, nDrawMode, nAlpha,
                                    nDuration, 0, 0),
                    nType);
}

CGameObject* CShotSpawner::CreateShot(int x, int y, ShotParam* lpRecord, int nType) {
  // The record is owned from the start, so every early return deletes it. On success, a moving
  // shot keeps it, and any other shot lets it be deleted here after its fields are copied.
  std::unique_ptr<ShotParam> record(lpRecord);
  if (!m_lpOwner || !record) return nullptr;
  CGameObject* lpShot = m_lpOwner->CreateObject(nType);
  if (!lpShot) return nullptr;
  // The shot keeps the type it was made as: the hit rules tell shots from other objects by it.
  auto* lpMover = dynamic_cast<CMoveObject*>(lpShot);
  lpShot->SetOwner(m_lpOwner);
  // The side is copied only when both the shot and the owner are moving objects.
  if (auto* lpOwnerMover = dynamic_cast<CMoveObject*>(m_lpOwner); lpMover && lpOwnerMover)
    lpMover->SetSide(lpOwnerMover->GetSide());
  lpShot->m_nLayer = 3;
  lpShot->SetPos(x, y);
  lpShot->SetSprite(m_lpOwner->GetSpriteLoader());
  if (lpShot->GetSpriteBase()) lpShot->SetSpriteNo(record->m_nMotion);
  lpShot->m_nDamage = record->m_nDamage;
  lpShot->m_nSpeed = record->m_nSpeed;
  lpShot->m_nLife = record->m_nLife;
  lpShot->m_nDrawMode = record->m_nDrawMode;
  lpShot->m_nKind = record->m_nMoveFlags;
  lpShot->SetAlpha(record->m_nValue);
  if (lpMover) {
    lpMover->m_nAngle = record->m_nAngle;
    lpMover->AddPattern(record.release());
  }
  lpShot->m_nState = CGameObject::eState_Start;
  return lpShot;
}

int CShotSpawner::FirePattern(int x, int y, int nMotion, int nPattern, int nDamage, int nSpeed, int nLife,
                              int nAngle, bool bMultiHit, int nDrawMode, int nFrame, int nInterval, int nUnused,
                              int nMinInterval) {
  return FirePatternEx(x, y, 0, 0, nMotion, nPattern, nDamage, nSpeed, nLife, nAngle, bMultiHit, nDrawMode, nFrame,
                       nInterval, nUnused, nMinInterval);
}

void CShotSpawner::Record(CGameObject* lpShot) {
  // Shots past the list size are still made, only not listed.
  if (lpShot && m_nShotCount < kShotListMax) m_lpShot[m_nShotCount++] = lpShot;
}

CGameObject* CShotSpawner::MakePatternShot(int x, int y, int nMotion, int nFlags, int nDamage, int nSpeed,
                                           int nLife, int nAngle, bool bMultiHit, int nDrawMode, int nPattern) {
  CGameObject* lpShot = CreateShotEx(x, y, nMotion, nFlags, nDamage, nSpeed, nLife, nAngle, bMultiHit, nDrawMode,
                                     255, 0, OBJECT_EXSHOT);
  Record(lpShot);
  auto* lpMover = dynamic_cast<CMoveObject*>(lpShot);
  if (lpMover && nPattern >= 1 && nPattern <= 7 && !bMultiHit) lpMover->m_nHitOption = 5;
  return lpShot;
}

int CShotSpawner::FirePatternEx(int x, int y, int, int, int nMotion, int nPattern, int nDamage, int nSpeed,
                                int nLife, int nAngle, bool bMultiHit, int nDrawMode, int nFrame, int nInterval,
                                int, int nMinInterval) {
  const int level = m_nDifficulty;
  int e = nSpeed;
  long long o = nInterval;
  // Speed changes only when it is above 8 or the level is 3 to 5: speed 12 gives 6 at level 0, 9
  // at level 1 and 15 at level 3.
  if (e > 8 || level > 2) {
    switch (level) {
      case 0: e = e / 2; break;
      case 1: e = e - e / 4; break;
      case 3: e = ClampToInt((long long)e + e / 4); o = o - o / 4; break;
      case 4:
      case 5: e = ClampToInt((long long)e + e / 4); o = o / 2; break;
    }
  }
  // Levels 3 to 5 cut the interval in both switches: 40 becomes 30 then 23 at level 3, and 20 then
  // 10 at levels 4 and 5; level 0 doubles it.
  switch (level) {
    case 0: o = 2 * o; break;
    case 1: o = o + o / 4; break;
    case 3: o = o - o / 4; break;
    case 4:
    case 5: o = o / 2; break;
  }
  // The interval is at least 1, so the modulo in fires never divides by zero; the upper clamp
  // keeps the later int casts in range.
  if (o <= 0) o = 1;
  if (o > INT_MAX) o = INT_MAX;
  // The interval floors from raise apply only at levels 3 to 5; the speed floors from atLeast
  // apply at every level.
  const bool hard = level >= 3 && level <= 5;
  auto raise = [&](long long minimum) {
    if (hard && o < minimum) o = minimum;
  };
  auto atLeast = [&](int minimum) { e = std::max(e, minimum); };
  auto fires = [&](long long frame) { return frame % o == 0; };

  m_nShotCount = 0;
  std::fill(std::begin(m_lpShot), std::end(m_lpShot), nullptr);
  int made = 0;
  // INT_MIN stands for no damage given, so the call's nDamage is used.
  auto shot = [&](int flags, int angle, int damage = INT_MIN) -> CGameObject* {
    CGameObject* lpShot = MakePatternShot(x, y, nMotion, flags, damage == INT_MIN ? nDamage : damage, e, nLife,
                                          angle, bMultiHit, nDrawMode, nPattern);
    if (lpShot) ++made;
    return lpShot;
  };
  auto homing = [](CGameObject* lpShot, int aimDelay, int turnRate) {
    if (auto* m = dynamic_cast<CMoveObject*>(lpShot)) {
      if (aimDelay) m->m_nAimDelay = aimDelay;
      m->m_nTurnRate = turnRate;
      m->m_nTrailLength = 24;
    }
  };
  const int drawModeOne = nDrawMode == -1 ? 1 : nDrawMode;

  switch (nPattern) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
      if (!fires(nFrame)) break;
      // Patterns 1 and 2 fire one shot; 3, 4 and 5 fan out 3, 5 and 7 shots 16 apart, so pattern 4
      // at angle 100 fires from 68 to 132.
      const int side = nPattern <= 2 ? 0 : nPattern - 2;
      for (int k = -side; k <= side; ++k) shot(CMoveObject::eMove_Straight, ClampToInt((long long)nAngle + 16 * k));
      break;
    }
    case 6: {
      raise(8);
      atLeast(4);
      if (!fires(nFrame)) break;
      // An interval of 32 gives 16 shots at 0, 32 up to 480; any interval below 16 still spaces
      // them 16 apart.
      const int s = (int)std::max<long long>(o, 16);
      for (int i = 0; i < 512 / s; ++i) shot(CMoveObject::eMove_Straight, i * s);
      break;
    }
    case 7: {
      raise(8);
      atLeast(4);
      // An interval of 32 gives 8 shots at 0, 64 up to 448. The four at 64, 192, 320 and 448 fire
      // 8 frames before the others' volley, and an interval over 256 fires none.
      const int n = (int)(256 / o);
      const bool first = fires(nFrame), second = fires((long long)nFrame + 8);
      for (int k = 0; k < n; ++k) {
        const int a = (int)(2 * o * k);
        if (IsDiagonal(a) ? second : first) shot(CMoveObject::eMove_Straight, a);
      }
      break;
    }
    case 8: {
      raise(16);
      atLeast(8);
      if (!fires(nFrame)) break;
      // Rides on its owner for 9 frames, then flies off on its own.
      CGameObject* lpShot = shot(CMoveObject::eMove_Follow, nAngle, nDamage / 2);
      if (auto* m = dynamic_cast<CMoveObject*>(lpShot); m && !m->m_vPattern.empty()) {
        ShotParam* first = m->m_vPattern.front().get();
        first->m_nSpeed = 0;
        first->m_nDuration = 9;
        first->m_nOffsetY = 24;
        // The speed is zeroed on the object too, because CreateShot has already copied the
        // record's speed.
        m->m_nSpeed = 0;
        // The second stage turns back at full damage with the next motion.
        m->AddPattern(CreateShotParam(nMotion + 1, CMoveObject::eMove_TurnBack, nDamage, e, nLife, nAngle, bMultiHit,
                                      nDrawMode, 255, 0, 0, 24));
      }
      break;
    }
    case 10:
      raise(16);
      atLeast(4);
      // The homing patterns differ in turn rate, aim delay and speed floor: 15 waits 8 before
      // aiming, and 19 keeps the scaled speed.
      if (fires(nFrame)) homing(shot(CMoveObject::eMove_Straight, nAngle), 0, 16);
      break;
    case 15:
      raise(16);
      atLeast(4);
      if (fires(nFrame)) homing(shot(CMoveObject::eMove_HomingQuadrant, nAngle), 8, 4);
      break;
    case 17:
      raise(16);
      atLeast(4);
      if (fires(nFrame)) homing(shot(CMoveObject::eMove_HomingQuadrant, nAngle), 0, 8);
      break;
    case 18:
    case 19:
      raise(16);
      if (nPattern == 18) atLeast(4);
      if (fires(nFrame)) homing(shot(CMoveObject::eMove_HomingQuadrant, nAngle), 0, 4);
      break;
    case 29:
      if (fires(nFrame)) shot(CMoveObject::eMove_Straight, nAngle, ClampToInt((long long)nDamage * -30));
      break;
    case 31:
      raise(16);
      if (fires(nFrame))
        for (int a : {0, 128, 256, 384}) shot(CMoveObject::eMove_Straight, a);
      break;
    case 33:
      raise(4);
      atLeast(4);
      if (fires(nFrame)) {
        // The lambda reads nDrawMode by reference, so replacing -1 with 1 here reaches the shot.
        nDrawMode = drawModeOne;
        shot(CMoveObject::eMove_HomingQuadrant, nAngle);
      }
      break;
    case 34:
      atLeast(4);
      if (fires(nFrame)) {
        nDrawMode = drawModeOne;
        if (CGameObject* lpShot = shot(CMoveObject::eMove_Gravity, nAngle)) lpShot->m_bHittable = false;
      }
      break;
    case 36:
      // This is the caller's minimum interval, applied at levels 3 to 5 only.
      raise(nMinInterval);
      atLeast(8);
      if (fires(nFrame)) shot(CMoveObject::eMove_Straight, nAngle);
      break;
    case 37:
      raise(8);
      atLeast(8);
      if (fires(nFrame)) {
        CGameObject* lpShot = shot(CMoveObject::eMove_HomingQuadrant, nAngle);
        if (auto* m = dynamic_cast<CMoveObject*>(lpShot); m && !m->m_vPattern.empty()) {
          // Its first stage lasts 8 frames.
          m->m_vPattern.front()->m_nDuration = 8;
        }
        homing(lpShot, 0, 4);
      }
      break;
    default:
      break;
  }
  return made;
}
