#pragma once

#include "game/objects/ShotParam.h"

class CGameObject;

// The part of the shooting-stage objects that makes shots: single shots from loose values
// or a movement record, and shot patterns scaled by the option level 0 to 5 (0 to 2 easy,
// 3 to 5 hard).
class CShotSpawner {
 public:
  static constexpr int kShotListMax = 128;

  CShotSpawner() = default;
  virtual ~CShotSpawner() = default;
  CShotSpawner(const CShotSpawner&) = delete;
  CShotSpawner& operator=(const CShotSpawner&) = delete;

  // A started shot of the given object type, or null (no owner, or the factory refused).
  // The object keeps the type it was made as.
  virtual CGameObject* CreateShotEx(int x, int y, int nMotion, int nFlags, int nDamage, int nSpeed, int nLife,
                                    int nAngle, bool bMultiHit, int nDrawMode, int nAlpha, int nDuration,
                                    int nType);
  // The same from a movement record, which the shot takes as its pattern. The record is
  // taken over in every case: it is deleted when no shot is made.
  virtual CGameObject* CreateShot(int x, int y, ShotParam* lpRecord, int nType);
  virtual int FirePattern(int x, int y, int nMotion, int nPattern, int nDamage, int nSpeed, int nLife, int nAngle,
                          bool bMultiHit, int nDrawMode, int nFrame, int nInterval, int nUnused,
                          int nMinInterval);
  // The number of shots made on this frame.
  virtual int FirePatternEx(int x, int y, int nUnused1, int nUnused2, int nMotion, int nPattern, int nDamage,
                            int nSpeed, int nLife, int nAngle, bool bMultiHit, int nDrawMode, int nFrame,
                            int nInterval, int nUnused3, int nMinInterval);

  void SetOwner(CGameObject* lpOwner);

  // The shots of the last pattern call, from the first entry; a pattern that makes more
  // shots than the list holds records only the first kShotListMax.
  CGameObject* m_lpShot[kShotListMax] = {};
  int m_nShotCount = 0;
  CGameObject* m_lpOwner = nullptr;
  int m_nDifficulty = 0;

 private:
  CGameObject* MakePatternShot(int x, int y, int nMotion, int nFlags, int nDamage, int nSpeed, int nLife,
                               int nAngle, bool bMultiHit, int nDrawMode, int nPattern);
  void Record(CGameObject* lpShot);
};
