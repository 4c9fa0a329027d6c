/*
 * Specialises the shooting-stage player. Reset restores sprite set 99 and the base stats. OnMove
 * spawns a rising fade spark at a random point of the body while m_bSpark is set. Fire launches a
 * curved shot from the player to a point fixed near the mouse. CreateEnemies starts the special
 * attack by spawning the picture effect and an OBJECT_EXWIZ object, then pausing the application
 * for 300 frames with this player named as the owner.
 */
#include "game/objects/CObjectEXPlayer.h"

#include "game/app/CAppMain.h"
#include "game/app/CGameMouse.h"
#include "game/objects/CObjectEX.h"
#include "game/objects/CObjectEXShot.h"
#include "game/objects/ObjectType.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSpriteSet = 99;
constexpr int kShotMotion = 10;
constexpr int kShotSE = 13;
constexpr int kSpecialFrames = 300;

}  // namespace

CObjectEXPlayer::CObjectEXPlayer() = default;
CObjectEXPlayer::~CObjectEXPlayer() = default;

void CObjectEXPlayer::Reset() {
  m_nVoiceRow = 0;
  // The character number of this player, which the game keeps at 0.
  SetSprite(kSpriteSet);
  if (GetSpriteBase()) SetSpriteNo(0);
  m_nDamage = 1;
  m_nSpeed = 0;
  m_nFrameCount = 0;
  m_bSpark = false;
}

void CObjectEXPlayer::OnMove() {
  CObjectEXPlayerBase::OnMove();
  if (!m_bSpark) return;
  CGameObject* lpSpark = CreateObject(OBJECT_RISEFADE);
  if (!lpSpark) return;
  int w = 0, h = 0;
  GetSize(&w, &h);
  lpSpark->SetOwner(this);
  lpSpark->m_nDrawMode = 1;
  lpSpark->SetSprite(m_nSparkSprite);
  if (lpSpark->GetSpriteBase()) lpSpark->SetSpriteNo(m_nSparkMotion);
  // Picks the spark's point anywhere inside the sprite's size; a zero width or height gives an
  // offset of 0 on that axis.
  const int dx = w > 0 ? (int)(Random() % (unsigned)w) : 0;
  const int dy = h > 0 ? (int)(Random() % (unsigned)h) : 0;
  lpSpark->SetPos(m_nX + dx, m_nY + dy);
  lpSpark->m_nState = eState_Start;
}

void CObjectEXPlayer::Fire(int nPower) {
  int mx = 0, my = 0;
  if (m_lpAppMain && m_lpAppMain->GetGameMouse()) m_lpAppMain->GetGameMouse()->GetXY(&mx, &my);
  const int tx = mx - 32, ty = my - 32;
  const int sx = m_nX + 8, sy = m_nY + 8;
  const double dx = (double)tx - sx, dy = (double)ty - sy;
  // From (100,100) to a target of (400,500), the distance is 500 and the flight is 62. Any
  // distance under 64 gets the minimum flight of 8.
  const int distance = (int)std::sqrt(dx * dx + dy * dy);
  const int flight = std::max(distance / 8, 8);
  // The damage is the player's base damage plus the power passed in, which Shoot supplies as the
  // shot kind.
  CGameObject* lpShot = CreateShotEx(sx, sy, kShotMotion, CMoveObject::eMove_Curve, m_nDamage + nPower, 8, 0, m_nAngle,
                                     false, 1, 255, flight, OBJECT_EXSHOT);
  if (auto* lpExShot = dynamic_cast<CObjectEXShot*>(lpShot)) {
    lpExShot->SetSprite(kSpriteSet);
    if (lpExShot->GetSpriteBase()) lpExShot->SetSpriteNo(kShotMotion);
    lpExShot->m_bClash = true;
    lpExShot->m_nRotationSpeed = 8;
    lpExShot->m_bFixedTarget = true;
    lpExShot->m_ptFixedTarget = {tx, ty};
    lpExShot->m_bMergeOnPattern = true;
    lpExShot->m_bFadeTrail = true;
    lpExShot->m_nTrailSprite = kSpriteSet;
    lpExShot->m_nTrailMotion = kShotMotion;
    // The shot swings out to the side of the screen it aims at before it comes in.
    const int sign = tx > 320 ? 1 : -1;
    // The first path point lies halfway along and is pushed half the distance sideways and a
    // quarter upward. The second lies three quarters along with a quarter push. For sx 100, tx
    // 400, distance 500 and sign 1, point 1 has x = 100 + 150 + 250 = 500.
    lpExShot->SetPathPoint(1, sx + 2 * (tx - sx) / 4 + sign * distance / 2, sy + 2 * (ty - sy) / 4 - distance / 4);
    lpExShot->SetPathPoint(2, sx + 3 * (tx - sx) / 4 + sign * distance / 4, sy + 3 * (ty - sy) / 4);
  }
  PlaySE(kShotSE);
}

void CObjectEXPlayer::CreateEnemies() {
  if (auto* lpPicture = dynamic_cast<CObjectEX*>(CreateObject(OBJECT_EXCEFFECT))) {
    lpPicture->SetOwner(this);
    lpPicture->SetPos(m_nX, m_nY);
    lpPicture->SetCharacter(m_nVoiceRow);
    lpPicture->m_nState = eState_Start;
  }
  // This object is given the player's side, which the picture effect is not.
  if (CGameObject* lpWiz = CreateObject(OBJECT_EXWIZ)) {
    lpWiz->SetOwner(this);
    if (auto* lpMover = dynamic_cast<CMoveObject*>(lpWiz)) lpMover->SetSide(GetSide());
    lpWiz->SetPos(m_nX, m_nY);
    lpWiz->m_nState = eState_Start;
  }
  if (!m_lpAppMain) return;
  // The base destructor clears m_lpPauseOwner if it still names this player.
  m_lpAppMain->m_bPause = true;
  m_lpAppMain->m_nPauseTime = kSpecialFrames;
  m_lpAppMain->m_lpPauseOwner = this;
}
