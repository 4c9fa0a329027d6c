/*
 * Implements the moving object's per-frame motion, aiming, collision and afterimage drawing. Move
 * is the frame step: it advances the pattern list, runs any homing styles, sets up the curve path,
 * sums straight, velocity and gravity motion in 16.16 fractions into whole pixels, then applies
 * curve, bounce, wave, circle and follow. It then records the trail, runs HitCheck and may mark
 * the object for destruction off screen. FindTarget serves both homing and the curve, and keeps
 * its choice as an ID that later frames look up again through FindObject. OnDraw reads the trail
 * that Move fills, so its afterimages show positions from earlier frames.
 */
#include "game/objects/CMoveObject.h"

#include "engine/foundation/CCosTable.h"
#include "engine/foundation/FixedPoint.h"
#include "game/app/CAppMain.h"
#include "game/objects/ObjectType.h"
#include "game/objects/ReturnZero.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Screen size in pixels, used by bouncing and the off-screen tests; positions beyond it still
// exist but count as out.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kOne = 0x10000;  // 1.0 in 16.16
constexpr double kPi = 3.14159265358979323846;
constexpr int kHomingFlags =
    CMoveObject::eMove_HomingQuadrant | CMoveObject::eMove_HomingAccelerate | CMoveObject::eMove_HomingSteer;

// The mask keeps any angle, negative ones included, inside table entries 0..511; sine reads the
// same table a quarter turn (128) earlier, so Sin(128) equals Cos(0).
int Cos(int a) { return CosTable[a & 511]; }
int Sin(int a) { return CosTable[(a - 128) & 511]; }

// C++ % keeps the dividend's sign, so -1 % 512 is -1, plus 512 gives 511; the second % brings
// positives back, e.g. 600 gives 88, then 600, then 88.
int Wrap512(long long a) { return (int)(((a % 512) + 512) % 512); }

// Saturates 64-bit sums instead of wrapping, e.g. INT_MAX + 1 stays INT_MAX.
int ClampToInt(long long v) { return (int)std::clamp<long long>(v, INT_MIN, INT_MAX); }

// Like ClampToInt but into the caller's range; when lo > hi the result is hi.
int ClampRange(long long v, int lo, int hi) {
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return (int)v;
}

// Truncating toward zero, kept inside int.
int TruncToInt(double v) {
  // NaN is the only value not equal to itself, so a NaN from atan2 or the curve becomes 0.
  if (!(v == v)) return 0;
  // Casting an out-of-range double to int is undefined in C++, so such values saturate first.
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return (int)v;
}

// Points within x -640..1280 and y -480..960 still take part in aiming.
bool InAimField(long long x, long long y) { return x >= -640 && x <= 1280 && y >= -480 && y <= 960; }

// Cubic Bezier through p0..p3 at t, truncated toward zero.
int Bezier(int p0, int p1, int p2, int p3, double t) {
  // Power form of the cubic: p0 + c t + b t^2 + a t^3 equals the Bernstein form. Example p0 = p1 =
  // p2 = 0, p3 = 8 at t = 0.5: c = 0, b = 0, a = 8, giving 1.
  const double c = 3.0 * ((double)p1 - p0);
  const double b = 3.0 * ((double)p2 - p1) - c;
  const double a = (double)p3 - p0 - c - b;
  return TruncToInt(p0 + c * t + b * t * t + a * t * t * t);
}

// The point num / 4 of the way from p0 to p3, truncated toward zero.
int Between(int p0, int p3, int num) { return ClampToInt((long long)p0 + ((long long)p3 - p0) * num / 4); }

// Turn allowed to the steering style, by 2 x (minimum speed - speed) + 32.
constexpr int kSteerTurn[32] = {2,  4,  6,  8,  10, 12, 14, 14, 16, 16, 18, 18, 20, 20, 22, 22,
                                24, 24, 26, 26, 26, 28, 28, 28, 30, 30, 30, 30, 32, 32, 32, 32};

}  // namespace

bool IsHitTarget(const CGameObject* lpObject) {
  return lpObject && lpObject->m_bAlive && lpObject->m_nState == CGameObject::eState_Active;
}

// Trail slots start as kTrailUnset so drawing and GetExtent skip positions not yet recorded; path
// points start unset so Move fills them from the position and the target.
CMoveObject::CMoveObject() {
  std::fill(std::begin(m_aTrailX), std::end(m_aTrailX), kTrailUnset);
  std::fill(std::begin(m_aTrailY), std::end(m_aTrailY), kTrailUnset);
  std::fill(std::begin(m_aPathX), std::end(m_aPathX), kPathUnset);
  std::fill(std::begin(m_aPathY), std::end(m_aPathY), kPathUnset);
  m_aPathX[0] = m_nX;
  m_aPathY[0] = m_nY;
  // RunHoming clears m_bAimed whenever this counter reads 0.
  m_AimCounter.Set(0, 120, 1);
  m_AimCounter.Reset();
}

CMoveObject::~CMoveObject() = default;

// Keeps the trail length inside the arrays: 0 or less gives 1, more than 512 gives 512.
int CMoveObject::ClampedTrailLength() const { return std::clamp(m_nTrailLength, 1, kTrailMax); }

void CMoveObject::OnMove() { Move(m_nMoveFlags); }

// Move works from m_ptPos, so it is copied from the summed position before motion starts.
void CMoveObject::OnStart() {
  m_ptPos = {m_nX, m_nY};
  InitMotion();
  // In this file gravity is only ever switched on, here and by later patterns.
  if (m_nMoveFlags & eMove_Gravity) m_bGravity = true;
}

// The custom rectangle is relative to the position and rebuilt into m_rcHit on each call, so the
// returned pointer changes with the next call; e.g. custom {2, 2, 10, 10} at (100, 50) gives {102,
// 52, 110, 60}.
RECT* CMoveObject::GetHitRect(int nIndex) {
  if (!m_bCustomHit) return CGameObject::GetHitRect(nIndex);
  m_rcHit = {m_rcCustomHit.left + m_nX, m_rcCustomHit.top + m_nY, m_rcCustomHit.right + m_nX,
             m_rcCustomHit.bottom + m_nY};
  return &m_rcHit;
}

int CMoveObject::OnHitCheck() { return ReturnZero(); }
int CMoveObject::OnHitCheck2() { return ReturnZero(); }

void CMoveObject::SetSpeed(int vx, int vy) {
  SetSpeedX(vx);
  SetSpeedY(vy);
}
void CMoveObject::SetSpeedX(int vx) { m_nSpeedX = vx; }
void CMoveObject::SetSpeedY(int vy) { m_nSpeedY = vy; }
// Saturating add: the speed sticks at INT_MIN or INT_MAX instead of wrapping.
void CMoveObject::AddSpeedX(int vx) { m_nSpeedX = ClampToInt((long long)m_nSpeedX + vx); }
void CMoveObject::AddSpeedY(int vy) { m_nSpeedY = ClampToInt((long long)m_nSpeedY + vy); }

// Move then walks t from 0 to 1 over n + 1 frames, since it steps while m_nPathStep <= n.
void CMoveObject::SetPathSteps(int n) {
  m_nPathSteps = n;
  m_nPathStep = 0;
}

// Indices outside 0..3 are ignored; a point set to (-1, -1) counts as unset, so Move recomputes
// it.
void CMoveObject::SetPathPoint(int i, int x, int y) {
  if (i < 0 || i > 3) return;
  m_aPathX[i] = x;
  m_aPathY[i] = y;
}

bool CMoveObject::IsPathPointSet(int i) const { return m_aPathX[i] != kPathUnset || m_aPathY[i] != kPathUnset; }

void CMoveObject::InitMotion() {
  // Turn-back, bounce, homing, wave and gravity all move along the angle as well, so they switch
  // straight motion on.
  const int kImplyStraight = eMove_TurnBack | eMove_Bounce | kHomingFlags | eMove_Wave | eMove_Gravity;
  if (m_nMoveFlags & kImplyStraight) m_nMoveFlags |= eMove_Straight;
  // The direction is the table vector for the angle scaled by m_nUnit (1.0 by default); Move
  // multiplies it by m_nSpeedSteps each frame.
  m_nDirX = FixMul(Cos(m_nAngle), m_nUnit);
  m_nDirY = FixMul(Sin(m_nAngle), m_nUnit);
  m_nSpeedSteps = m_nSpeed;
}

// The pending flag makes the next Move call BeginPattern for m_nPatternIndex, which need not be
// the pattern just added.
void CMoveObject::AddPattern(ShotParam* lpPattern) {
  m_vPattern.emplace_back(lpPattern);
  m_bPatternPending = true;
}

// Each eighth spans 64 steps centred on a multiple of 64: 480..511 and 0..31 give 0, 100 gives 132
// / 64 = 2, 470 gives 502 / 64 = 7.
int CMoveObject::GetDirection8() const {
  const int a = Wrap512(m_nAngle);
  if (a >= 480 || a <= 31) return 0;
  return (a + 32) / 64;
}

// Only the first claim counts: later calls are ignored while m_bAimed is set, and a repeat from
// the same ID is always ignored.
void CMoveObject::SetAimedBy(int nValue, int nID) {
  if (nID == m_nAimedByID || m_bAimed) return;
  m_nAimedByID = nID;
  m_nAimedValue = nValue;
  m_bAimed = true;
}

int CMoveObject::GetAngleTo(int x, int y) {
  int w = 0, h = 0;
  GetSize(&w, &h);
  const double cx = (double)m_nX + w / 2;
  const double cy = (double)m_nY + h / 2;
  // cy - y flips the axis because screen y grows downward, so a point straight above gives 128 and
  // straight left 256; atan2's -pi..pi maps to -256..256.
  return TruncToInt(std::atan2(cy - y, x - cx) * 256.0 / kPi);
}

CGameObject* CMoveObject::FindTarget(int* x, int* y, bool bNearest) {
  int tx = 0, ty = 0;
  CGameObject* lpResult = nullptr;
  int w = 0, h = 0;
  GetSize(&w, &h);

  // A new search runs only when no target is held and no fixed point is set; a held ID lasts
  // across frames until its object is gone or leaves the aim field.
  if (m_nTargetID == 0 && !m_bFixedTarget) {
    if (bNearest) {
      const long long cx = (long long)m_nX + w / 2;
      const long long cy = (long long)m_nY + h / 2;
      CMoveObject* lpBest = nullptr;
      long long best = 0;
      // Candidates are live, active, hittable player or type-15 objects on another side, ranked by
      // squared distance between centres.
      for (CRegisteredObject* r = First(); r; r = Next(r)) {
        auto* o = dynamic_cast<CMoveObject*>(r);
        if (!o || !o->m_bAlive || o->m_nState != eState_Active) continue;
        if (!IsType15(o->m_nType) && !IsTypePlayer(o->m_nType)) continue;
        if (o->m_nSide == m_nSide || !o->m_bHittable) continue;
        const RECT* rc = o->GetHitRect(0);
        const long long ox = ((long long)rc->left + rc->right) / 2;
        const long long oy = ((long long)rc->top + rc->bottom) / 2;
        // The first out-of-field pair ends the whole scan, keeping the best found so far.
        if (!InAimField(cx, cy) || !InAimField(ox, oy)) break;
        const long long d = (ox - cx) * (ox - cx) + (oy - cy) * (oy - cy);
        // On equal distances the first one found stays.
        if (!lpBest || d < best) {
          lpBest = o;
          best = d;
        }
      }
      if (lpBest) {
        m_nTargetID = lpBest->m_nID;
        lpBest->SetAimedBy(10, m_nID);
      }
    } else if (m_lpAppMain) {
      // The only candidate is the object the app returns for index 0, taken when it is not the
      // owner and is on another side.
      auto* o = dynamic_cast<CMoveObject*>(m_lpAppMain->GetObjectPtr(0));
      if (o && o != GetOwner() && o->m_nSide != m_nSide) {
        // One candidate: the draw still takes its number from the game's generator.
        const unsigned pick = m_lpAppMain->m_Random.GetRand() % 1u;
        (void)pick;
        m_nTargetID = o->m_nID;
      }
    }
    // Cleared on every search, so the fallback point serves only when a held target ID no longer
    // finds its object.
    m_bFallbackTarget = false;
  }

  // A fixed point wins over any object and returns no target object.
  if (m_bFixedTarget) {
    tx = m_ptFixedTarget.x;
    ty = m_ptFixedTarget.y;
  } else if (CGameObject* o = FindObject(m_nTargetID)) {
    const RECT* rc = o->GetHitRect(0);
    // m_nX, m_nY are this sprite's corner, so the half size is taken off to make this sprite's
    // centre meet the target's hit-rectangle centre.
    const long long px = ((long long)rc->left + rc->right) / 2 - w / 2;
    const long long py = ((long long)rc->top + rc->bottom) / 2 - h / 2;
    tx = ClampToInt(px);
    ty = ClampToInt(py);
    // A target outside the aim field is released, though its point is still returned on this call.
    if (InAimField(px, py)) {
      lpResult = o;
    } else {
      m_nTargetID = 0;
    }
  } else {
    // With the ID cleared, the next call searches again.
    m_nTargetID = 0;
    if (m_bFallbackTarget) {
      tx = m_ptFallbackTarget.x;
      ty = m_ptFallbackTarget.y;
    }
  }
  if (x) *x = tx;
  if (y) *y = ty;
  return lpResult;
}

void CMoveObject::TurnQuadrant(int tx, int ty) {
  const int a = Wrap512(m_nAngle);
  bool larger;
  // The turn direction comes from the target's quadrant relative to the position and the current
  // angle, not from the exact angle to it; e.g. target up and right with angle 400 turns by
  // +m_nTurnRate.
  if (tx >= m_nX && ty < m_nY) {
    larger = a >= 320 || a <= 64;
  } else if (tx < m_nX && ty < m_nY) {
    larger = a >= 448 || a <= 192;
  } else if (tx < m_nX) {
    larger = !(a > 320 || a < 64);
  } else {
    larger = !(a > 448 || a < 192);
  }
  // With the lock on, the first choice is stored (1 increase, 2 decrease) and later turns keep it
  // while m_nTurnLock stays non-zero.
  if (m_bUseTurnLock) {
    if (m_nTurnLock == 0) m_nTurnLock = larger ? 1 : 2;
    larger = m_nTurnLock == 1;
  }
  m_nAngle = Wrap512((long long)m_nAngle + (larger ? m_nTurnRate : -(long long)m_nTurnRate));
  // The new direction is the bare table vector, not scaled by m_nUnit as InitMotion does.
  m_nDirX = Cos(m_nAngle);
  m_nDirY = Sin(m_nAngle);
}

void CMoveObject::TurnAccelerate(int tx, int ty) {
  const int a = GetAngleTo(tx, ty);
  // The pull toward the target is the turn rate divided by the speed, so faster objects bend less;
  // at speed 0 only the angle is read back from the vector.
  if (m_nSpeedSteps != 0) {
    m_nDirX = ClampToInt(m_nDirX + (long long)Cos(a) * m_nTurnRate / m_nSpeedSteps);
    m_nDirY = ClampToInt(m_nDirY + (long long)Sin(a) * m_nTurnRate / m_nSpeedSteps);
  }
  m_nAngle = TruncToInt(std::atan2(-(double)m_nDirY, (double)m_nDirX) * 256.0 / kPi);
}

void CMoveObject::TurnSteer(int tx, int ty) {
  int w = 0, h = 0;
  GetSize(&w, &h);
  // Either point outside the aim field leaves angle and speed unchanged.
  if (!InAimField(tx, ty) || !InAimField((long long)m_nX + w / 2, (long long)m_nY + h / 2)) return;
  const int a = GetAngleTo(tx, ty);
  // Difference wrapped into -255..256.
  const int d = Wrap512((long long)a - m_nAngle + 255) - 255;
  // Speeds up by 1 while the target is within a quarter turn (|d| < 128), else slows by 1, held
  // within m_nMinSpeed..m_nMaxSpeed.
  long long speed = (long long)m_nSpeed + (std::abs(d) < 128 ? 1 : -1);
  if (speed < m_nMinSpeed) speed = m_nMinSpeed;
  if (speed > m_nMaxSpeed) speed = m_nMaxSpeed;
  m_nSpeed = (int)speed;
  m_nSpeedSteps = m_nSpeed;
  // Slower objects may turn more: min 4 and speed 19 give index 2 and turn 6; at speed 4 the index
  // is 32, beyond the table, so the turn rate is used.
  const long long index = 2 * ((long long)m_nMinSpeed - m_nSpeed) + 32;
  const long long turn = (index >= 0 && index < 32) ? kSteerTurn[index] : std::llabs((long long)m_nTurnRate);
  long long angle = m_nAngle;
  // Within the allowed turn the angle snaps onto the target, otherwise it turns by that much
  // toward it.
  if (std::abs(d) <= turn) {
    angle += d;
  } else {
    angle += d < 0 ? -turn : turn;
  }
  m_nAngle = Wrap512(angle);
  m_nDirX = Cos(m_nAngle);
  m_nDirY = Sin(m_nAngle);
}

void CMoveObject::RunHoming(int nFlags) {
  // Turns only on every (m_nHomingInterval + 1)-th call, e.g. interval 2 turns on calls 3, 6, 9.
  if (m_nHomingTimer < m_nHomingInterval) {
    ++m_nHomingTimer;
  } else {
    m_nHomingTimer = 0;
    bool turned = false;
    // Styles run in this order, each starting from the angle the previous one left; only steering
    // searches for the nearest object.
    for (int flag : {(int)eMove_HomingQuadrant, (int)eMove_HomingAccelerate, (int)eMove_HomingSteer}) {
      if (!(nFlags & flag)) continue;
      int tx = 0, ty = 0;
      CGameObject* lpTarget = FindTarget(&tx, &ty, flag == eMove_HomingSteer);
      const bool hasPoint = lpTarget || m_bFixedTarget || m_bFallbackTarget;
      // The aim delay counts down on each style's pass; when it reaches 0 with a point to aim at,
      // the angle snaps onto it before turning.
      if (m_nAimDelay > 0 && --m_nAimDelay == 0 && hasPoint) m_nAngle = GetAngleTo(tx, ty);
      if (!hasPoint) continue;
      if (flag == eMove_HomingQuadrant) TurnQuadrant(tx, ty);
      if (flag == eMove_HomingAccelerate) TurnAccelerate(tx, ty);
      if (flag == eMove_HomingSteer) TurnSteer(tx, ty);
      turned = true;
    }
    // Each frame that turned uses one homing step; at 0 Move stops calling this.
    if (turned) {
      m_nAngle = Wrap512(m_nAngle);
      --m_nHomingCount;
    }
  }
  if (m_AimCounter.Get() == 0) m_bAimed = false;
  m_AimCounter.Inc();
}

void CMoveObject::BeginPattern() {
  // Move has already checked that the index is within the pattern list.
  const ShotParam* p = m_vPattern[(size_t)m_nPatternIndex].get();
  if (!p) return;
  const int oldAngle = m_nAngle;
  const int oldMotion = m_nSpriteNo;
  m_nMoveFlags = p->m_nMoveFlags;
  m_nDamage = p->m_nDamage;
  m_nSpeed = p->m_nSpeed;
  m_nLife = p->m_nLife;
  // A negative angle keeps the current one.
  if (p->m_nAngle >= 0) m_nAngle = p->m_nAngle;
  m_bMultiHit = p->m_bMultiHit;
  m_nDrawMode = p->m_nDrawMode;
  m_nPatternTime = p->m_nDuration;
  // Homing settings change only for homing patterns; otherwise the previous ones stay.
  if (p->m_bHoming) {
    m_nAimDelay = p->m_nAimDelay;
    m_nHomingInterval = p->m_nHomingInterval;
    m_nHomingCount = p->m_nHomingCount;
    m_nTurnRate = p->m_nTurnRate;
  }
  // Both offsets fold into the base position, so the object goes on from where it is drawn.
  if (m_bMergeOnPattern) {
    m_ptPos.x += m_ptOffset.x + m_ptOffset2.x;
    m_ptPos.y += m_ptOffset.y + m_ptOffset2.y;
    m_ptOffset = {0, 0};
    m_ptOffset2 = {0, 0};
    UpdatePosition();
  }
  SetSpriteNo(p->m_nMotion);
  SetOffset(p->m_nOffsetX, p->m_nOffsetY);
  // With turn-back, a changed angle or motion at exactly 256 (left) moves the base left by the
  // width, at 128 (up) up by the height.
  if (m_nMoveFlags & eMove_TurnBack) {
    const bool changed = m_nAngle != oldAngle || p->m_nMotion != oldMotion;
    int w = 0, h = 0;
    GetSize(&w, &h);
    if (changed && m_nAngle == 256) m_ptPos.x -= w;
    if (changed && m_nAngle == 128) m_ptPos.y -= h;
    UpdatePosition();
  }
  // The path restarts from the current position and lasts the pattern's duration.
  m_nHomingTimer = 0;
  InitMotion();
  SetPathSteps(m_nPatternTime);
  m_aPathX[0] = m_nX;
  m_aPathY[0] = m_nY;
  if (m_nMoveFlags & eMove_Gravity) m_bGravity = true;
}

void CMoveObject::Move(int nFlags) {
  if (IsPause()) return;

  // Patterns.
  if (m_nPatternTime > 0 && --m_nPatternTime == 0) {
    ++m_nPatternIndex;
    m_bPatternPending = true;
  }
  if (m_bPatternPending) {
    m_bPatternPending = false;
    // Running past the last pattern, or having none, ends the object.
    if (m_nPatternIndex < 0 || (size_t)m_nPatternIndex >= m_vPattern.size()) {
      m_nState = eState_Destroy;  // the rest of this frame's movement still runs
    } else {
      BeginPattern();
    }
  }

  // The homing count starts at INT_MAX, so homing goes on until a pattern or a hit lowers it.
  if ((nFlags & kHomingFlags) && m_nHomingCount > 0) RunHoming(nFlags);

  // Curve toward the target.
  if (nFlags & eMove_Curve) {
    // Point 0 defaults to the current position, points 1 and 2 to half and three quarters of the
    // way to the target, and point 3 follows the target each frame it is found.
    if (!IsPathPointSet(0)) {
      m_aPathX[0] = m_nX;
      m_aPathY[0] = m_nY;
    }
    int tx = 0, ty = 0;
    CGameObject* lpTarget = FindTarget(&tx, &ty, false);
    if (lpTarget || m_bFixedTarget || m_bFallbackTarget) {
      m_aPathX[3] = tx;
      m_aPathY[3] = ty;
      if (!IsPathPointSet(1)) {
        m_aPathX[1] = Between(m_aPathX[0], tx, 2);
        m_aPathY[1] = Between(m_aPathY[0], ty, 2);
      }
      if (!IsPathPointSet(2)) {
        m_aPathX[2] = Between(m_aPathX[0], tx, 3);
        m_aPathY[2] = Between(m_aPathY[0], ty, 3);
      }
    }
  }

  // Works on copies written back through the setters at the end, so m_nX and m_nY keep last
  // frame's value meanwhile.
  POINT pos = m_ptPos;
  POINT offset = m_ptOffset;
  POINT offset2 = m_ptOffset2;

  // Sub-pixel motion is summed in 64 bits so that no speed can overflow it.
  long long subX = m_nSubX;
  long long subY = m_nSubY;
  if (nFlags & eMove_Straight) {
    // Negative speeds count as 0, so straight motion never reverses; y is subtracted because a
    // positive sine points up while screen y grows down.
    const long long steps = std::max(0, m_nSpeedSteps);
    subX += (long long)m_nDirX * steps;
    subY -= (long long)m_nDirY * steps;
  }
  // Velocity and gravity are skipped while following; gravity velocity grows by the acceleration
  // each frame and its sum with the set speed is clamped per axis.
  if (!(nFlags & eMove_Follow)) {
    if (m_bGravity) {
      m_nGravityX = ClampToInt((long long)m_nGravityX + m_nAccelX);
      m_nGravityY = ClampToInt((long long)m_nGravityY + m_nAccelY);
    }
    // Example: speed x 0x8000 (half a pixel) without gravity moves one pixel every second frame.
    subX += ClampRange((long long)m_nSpeedX + m_nGravityX, m_nMinSpeedX, m_nMaxSpeedX);
    subY += ClampRange((long long)m_nSpeedY + m_nGravityY, m_nMinSpeedY, m_nMaxSpeedY);
  }
  // Whole pixels go into the own position; the fractions stay between -1.0 and 1.0.
  pos.x = ClampToInt(pos.x + subX / kOne);
  pos.y = ClampToInt(pos.y + subY / kOne);
  // Division and % both truncate toward zero, so -0x18000 moves one pixel left and keeps -0x8000.
  m_nSubX = (int)(subX % kOne);
  m_nSubY = (int)(subY % kOne);

  // The curve replaces the summed position while steps remain, e.g. step 15 of 30 uses t = 0.5;
  // afterwards ordinary motion takes over.
  if ((nFlags & eMove_Curve) && IsPathPointSet(3) && m_nPathStep <= m_nPathSteps) {
    // A path of no steps ends at once on its last point.
    const double t = m_nPathSteps > 0 ? (double)m_nPathStep / m_nPathSteps : 1.0;
    pos.x = Bezier(m_aPathX[0], m_aPathX[1], m_aPathX[2], m_aPathX[3], t);
    pos.y = Bezier(m_aPathY[0], m_aPathY[1], m_aPathY[2], m_aPathY[3], t);
    ++m_nPathStep;
  }

  if (nFlags & eMove_Bounce) {
    int w = 0, h = 0;
    GetSize(&w, &h);
    // Only the top and bottom edges bounce, and only straight motion reverses since only it reads
    // m_nDirY; e.g. height 16 at y 470 is put back to 464.
    if (pos.y <= 0 || (long long)pos.y + h >= kScreenHeight) {
      m_nDirY = -m_nDirY;
      pos.y = pos.y <= 0 ? 0 : kScreenHeight - h;
    }
  }

  // Wave and circle share one phase; wave moves both axes by the same sine, circle uses cosine for
  // x, tracing an ellipse of radii m_nWaveX, m_nWaveY.
  if (nFlags & eMove_Wave) {
    m_nWavePhase = Wrap512((long long)m_nWavePhase + m_nWaveSpeed);
    offset2 = {FixMul(m_nWaveX, Sin(m_nWavePhase)), FixMul(m_nWaveY, Sin(m_nWavePhase))};
  }
  if (nFlags & eMove_Circle) {
    m_nWavePhase = Wrap512((long long)m_nWavePhase + m_nWaveSpeed);
    offset2 = {FixMul(m_nWaveX, Cos(m_nWavePhase)), FixMul(m_nWaveY, Sin(m_nWavePhase))};
  }

  // The owner's summed position becomes this object's base; the offsets still add on top.
  if (nFlags & eMove_Follow) {
    if (CGameObject* lpOwner = GetOwner()) pos = {lpOwner->m_nX, lpOwner->m_nY};
  }

  // Acceleration raises speed by 1 a frame, stopping at INT_MAX.
  if (m_bAccelerate) {
    if (m_nSpeed < INT_MAX) ++m_nSpeed;
    m_nSpeedSteps = m_nSpeed;
  }

  m_nRotation = Wrap512((long long)m_nRotation + m_nRotationSpeed);

  // Mode 2 fades toward 0 and mode 3 toward 255 by m_nAlphaSpeed a frame.
  if (m_nDrawMode == 2) m_nAlpha = std::max<long long>(0, (long long)m_nAlpha - m_nAlphaSpeed);
  if (m_nDrawMode == 3) m_nAlpha = std::min<long long>(255, (long long)m_nAlpha + m_nAlphaSpeed);

  SetPosition(pos.x, pos.y);
  SetOffset(offset.x, offset.y);
  SetOffset2(offset2.x, offset2.y);

  // Trail: entry 0 is the newest position.
  const int length = ClampedTrailLength();
  // Shifts kept positions back one, dropping the oldest; with length 1 only entry 0 is kept, and
  // the count tracks recorded positions up to the length.
  for (int k = length - 1; k > 0; --k) {
    m_aTrailX[k] = m_aTrailX[k - 1];
    m_aTrailY[k] = m_aTrailY[k - 1];
  }
  m_aTrailX[0] = m_nX;
  m_aTrailY[0] = m_nY;
  m_nTrailCount = std::min(std::max(m_nTrailCount, 0) + 1, length);

  // The hit test runs after the new position is set, so it uses this frame's rectangles.
  HitCheck();

  // The extent includes the trail, so the object ends only once its last afterimage is off screen.
  if (m_bKillOffScreen && !(nFlags & eMove_Follow) && EndsOffScreen(nFlags)) m_nState = eState_Destroy;
}

bool CMoveObject::EndsOffScreen(int nFlags) {
  // Homing objects end only when steering, out of pattern time and still holding homing steps,
  // with margins 320 and 240; gravity objects test only the sides their acceleration points to;
  // others test all sides with no margin.
  if (nFlags & kHomingFlags) {
    if (m_nPatternTime > 0 || !(nFlags & eMove_HomingSteer) || m_nHomingCount <= 0) return false;
    return IsOutX(12, 320) || IsOutY(3, 240);
  }
  if (nFlags & eMove_Wave) return IsOutX(12, 320) || IsOutY(3, 240);
  if (nFlags & eMove_Gravity) {
    return (m_nAccelX > 0 && IsOutX(4, 0)) || (m_nAccelX < 0 && IsOutX(8, 0)) ||
           (m_nAccelY > 0 && IsOutY(2, 0)) || (m_nAccelY < 0 && IsOutY(1, 0));
  }
  return IsOutX(12, 0) || IsOutY(3, 0);
}

void CMoveObject::EndByHit() {
  // A negative pattern time marks a pattern that ends on a hit; an object in eState_DestroyStart
  // keeps that state.
  if (m_nPatternTime < 0) {
    m_nPatternTime = 1;  // the next pattern begins next frame
  } else if (m_nState != eState_DestroyStart) {
    m_nState = eState_Destroy;
  }
}

int CMoveObject::HitCheck() {
  // -1 also when checking is off.
  if (!m_bHitCheck) return -1;
  // The list of objects already hit is emptied on every m_nIgnoreReset-th call, so a multi-hit
  // object can hit them again; with a reset of 0 the list is neither cleared nor used.
  if (m_nIgnoreReset != 0 && m_nIgnoreCountdown > 0 && --m_nIgnoreCountdown == 0) {
    m_vIgnoreID.clear();
    m_nIgnoreCountdown = m_nIgnoreReset;
  }
  int result = -1;
  // Captured before any handler runs: if OnHit changes this object's side, the test stops at once.
  const int side = m_nSide;
  for (CRegisteredObject* r = First(); r; r = Next(r)) {
    auto* o = dynamic_cast<CGameObject*>(r);
    if (!IsHitTarget(o) || o == this) continue;
    if (m_bMultiHit && m_nIgnoreReset != 0 &&
        std::find(m_vIgnoreID.begin(), m_vIgnoreID.end(), o->m_nID) != m_vIgnoreID.end()) {
      continue;
    }
    bool nextObject = false;
    const int ownCount = GetHitRectCount();
    for (int i = 0; i < ownCount && !nextObject; ++i) {
      const int theirCount = o->GetHitRectCount();
      for (int j = 0; j < theirCount; ++j) {
        // A copy: the hit object's handlers may ask this object for rectangles again.
        const RECT own = *GetHitRect(i);
        if (!o->IsHit(&own, j)) continue;
        const int t = o->m_nType;
        // Players and type-15 objects on this object's side are passed over for this own
        // rectangle.
        if (IsTypePlayer(t) || IsType15(t)) {
          auto* om = dynamic_cast<CMoveObject*>(o);
          if (om && om->m_nSide == m_nSide) break;
          // A refused hit goes on to the target's next rectangle.
          if (o->OnHit(m_nType, this, j) == 0) {
            if (m_nSide != side) return result;
            continue;
          }
          result = t;
          // Hit modes 2 and 3 with multi-hit keep going: the object is remembered, a steering
          // homer loses 64 homing steps (128 when it struck its own target, which is released) and
          // moves to the next object; others try the next rectangle.
          if ((m_nHitMode == 2 || m_nHitMode == 3) && m_bMultiHit) {
            if (m_nIgnoreReset != 0) m_vIgnoreID.push_back(o->m_nID);
            if (m_nSide != side) return result;
            if (m_nMoveFlags & eMove_HomingSteer) {
              if (o->m_nID == m_nTargetID) {
                m_nHomingCount = std::max(0, m_nHomingCount - 64);
                m_nTargetID = 0;
              }
              if (m_nHomingCount > 0) m_nHomingCount = std::max(0, m_nHomingCount - 64);
              nextObject = true;
              break;
            }
            continue;
          }
          // Otherwise the hit ends this object or its pattern, and the scan moves to the next
          // object.
          EndByHit();
          nextObject = true;
          break;
        }
        // Shots are hit regardless of side.
        if (IsTypeShot(t)) {
          if (o->OnHit(m_nType, this, j) == 0) {
            if (m_nSide != side) return result;
            continue;
          }
          result = t;
          if (m_bMultiHit) {
            if (m_nSide != side) return result;
            continue;
          }
          EndByHit();
          nextObject = true;
          break;
        }
        break;  // other types are not hit: next own rectangle
      }
    }
  }
  return result;
}

// The box starts at the position, widens over each recorded trail entry and adds the sprite size
// on the right and bottom; e.g. (100, 50) with entry (90, 60) and size 16x16 gives 90, 50, 116,
// 76.
void CMoveObject::GetExtent(int* left, int* top, int* right, int* bottom) {
  int w = 0, h = 0;
  GetSize(&w, &h);
  long long minX = m_nX, maxX = m_nX, minY = m_nY, maxY = m_nY;
  const int length = ClampedTrailLength();
  for (int k = 0; k < length; ++k) {
    if (m_aTrailX[k] == kTrailUnset) continue;
    minX = std::min<long long>(minX, m_aTrailX[k]);
    maxX = std::max<long long>(maxX, m_aTrailX[k]);
    minY = std::min<long long>(minY, m_aTrailY[k]);
    maxY = std::max<long long>(maxY, m_aTrailY[k]);
  }
  *left = ClampToInt(minX);
  *top = ClampToInt(minY);
  *right = ClampToInt(maxX + w);
  *bottom = ClampToInt(maxY + h);
}

// Side 4 tests the right edge, 8 the left, 12 both; the whole extent must pass the edge by more
// than the margin.
bool CMoveObject::IsOutX(int nSide, int nMargin) {
  int left, top, right, bottom;
  GetExtent(&left, &top, &right, &bottom);
  if ((nSide == 4 || nSide == 12) && left > (long long)kScreenWidth + nMargin) return true;
  if ((nSide == 8 || nSide == 12) && right < -(long long)nMargin) return true;
  return false;
}

// Side 1 tests the top, 2 the bottom, 3 both.
bool CMoveObject::IsOutY(int nSide, int nMargin) {
  int left, top, right, bottom;
  GetExtent(&left, &top, &right, &bottom);
  if ((nSide == 1 || nSide == 3) && bottom < -(long long)nMargin) return true;
  if ((nSide == 2 || nSide == 3) && top > (long long)kScreenHeight + nMargin) return true;
  return false;
}

bool CMoveObject::IsOutAngle(int nAngle, int nMargin) {
  const int a = Wrap512(nAngle);
  // Angles 128..383 head left and 0..255 up, so only the edges the object heads toward are tested.
  const int sideX = (a >= 128 && a <= 383) ? 8 : 4;
  const int sideY = (a <= 255) ? 1 : 2;
  return IsOutX(sideX, nMargin) || IsOutY(sideY, nMargin);
}

void CMoveObject::OnDraw() {
  const bool advance = !IsPause();
  int scale = 0x10000;
  GetScale(&scale);
  const int n = m_nTrailStep;
  // The count is held in 1..512 so the loops below stay inside the arrays.
  if (m_nTrailCount <= 0) m_nTrailCount = 1;
  m_nTrailCount = std::min(m_nTrailCount, kTrailMax);
  const int count = m_nTrailCount;

  // Afterimage q (0 the newest) fades by m_nTrailFade per step.
  const long long images = n > 0 ? count : -(long long)n * count;
  const int filled = (int)std::min<long long>(images, kTrailMax);
  for (int q = 0; q < filled; ++q) {
    m_aTrailAlpha[q] = (int)std::max<long long>(0, m_nAlpha - (long long)q * m_nTrailFade);
  }
  // Entry 0 is refreshed to the current position, which may have changed since Move.
  m_aTrailX[0] = m_nX;
  m_aTrailY[0] = m_nY;
  const bool additive = m_nDrawMode > 0;

  // Every n-th kept position is drawn from oldest to newest, the alpha index falling per image
  // drawn: count 5, step 2 draws entries 4, 2, 0 with alpha indices 2, 1, 0.
  if (n > 0) {
    int index = (count - 1) / n;
    for (int k = count - 1; k >= 0; k -= n) {
      if (m_aTrailX[k] == kTrailUnset) continue;
      DrawEx(m_aTrailX[k], m_aTrailY[k], additive, m_aTrailAlpha[index], m_nRotation, scale, advance,
             m_bSwapPlane);
      --index;
    }
    return;
  }

  // Interpolated trail: -n afterimages on a curve between each two kept positions.
  // From kTrailMax afterimages per pair on, every alpha index lies beyond the table.
  if (n == 0 || -(long long)n >= kTrailMax) return;
  const int m = -n;
  // Between older position k and newer k - 1, m images sit at t = 0, 1/m, and so on, on a cubic
  // whose inner points lie on the segment; the alpha index starts at m(k + 1) - 1, e.g. m = 2, k =
  // 1 gives 3 then 2.
  for (int k = count - 1; k >= 1; --k) {
    if (m_aTrailX[k] == kTrailUnset) continue;
    const int x0 = m_aTrailX[k], y0 = m_aTrailY[k];
    const int x3 = m_aTrailX[k - 1], y3 = m_aTrailY[k - 1];
    const int x1 = Between(x0, x3, 2), y1 = Between(y0, y3, 2);
    const int x2 = Between(x0, x3, 3), y2 = Between(y0, y3, 3);
    long long index = (long long)m * (k + 1) - 1;
    for (int s = 0; s < m; ++s, --index) {
      // Afterimages beyond the table have no alpha of their own: they are left out.
      if (index >= kTrailMax) continue;
      const double t = (double)s / m;
      DrawEx(Bezier(x0, x1, x2, x3, t), Bezier(y0, y1, y2, y3, t), additive, m_aTrailAlpha[index],
             m_nRotation, scale, advance, m_bSwapPlane);
    }
  }
}
