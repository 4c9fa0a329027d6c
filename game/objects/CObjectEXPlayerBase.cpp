/*
 * Holds the player logic shared by the shooting stage. OnInit sets the stats, motion tables and
 * effect animations, then calls Reset. OnStart spawns companion objects for OBJECT_EXPLAYER. Each
 * OnMove turns keys and the mouse into firing, charging or a special attack, counts down the
 * timers, moves, animates and runs the charge particles, then clears the keys. Shoot spends energy
 * and hands the actual shot to the virtual Fire. OnHit decides whether a hit counts, takes damage
 * from energy or life, and puts the player into the hit or down mode, whose steps Animate then
 * runs.
 */
#include "game/objects/CObjectEXPlayerBase.h"

#include "engine/sprite/CSpriteLoader.h"
#include "engine/sprite/SpriteDraw.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/app/CGameKey.h"
#include "game/app/CGameMouse.h"
#include "game/objects/ObjectType.h"

#include <algorithm>
#include <cstdlib>

// Each row holds pairs read by PlayVoice: the first sound at an even column and how many sounds
// follow it in the next column.
const int CObjectEXPlayerBase::kVoiceTable[kVoiceRows][kVoiceColumns] = {
    {1, 4, 5, 0, 5, 0, 5, 4, 9, 4, 13, 0, 13, 0, 13, 0, 20, 3},
};

namespace {

constexpr int kSpriteSet = 99;
constexpr int kDownSE = 18;

}  // namespace

CObjectEXPlayerBase::CObjectEXPlayerBase() = default;

CObjectEXPlayerBase::~CObjectEXPlayerBase() {
  // The application's pause may still name this object; it must not outlive it there.
  if (m_lpAppMain && m_lpAppMain->m_lpPauseOwner == this) m_lpAppMain->m_lpPauseOwner = nullptr;
}

// Without an application this returns 0, so PlayVoice picks the first sound of a pair and Shoot
// always skips its voice.
unsigned CObjectEXPlayerBase::Random() { return m_lpAppMain ? m_lpAppMain->GetRandom()->GetRand() : 0; }

void CObjectEXPlayerBase::PlaySE(int n) {
  if (m_lpAppMain && m_lpAppMain->GetAudioManager()) m_lpAppMain->GetAudioManager()->SEPlay(n);
}

void CObjectEXPlayerBase::PlaySound(int n) {
  if (m_lpAppMain && m_lpAppMain->GetAudioManager()) m_lpAppMain->GetAudioManager()->SoundPlay(n);
}

// A row outside the table plays nothing, and so does a pair whose count is 0. Otherwise one of
// count consecutive sounds is picked at random.
void CObjectEXPlayerBase::PlayVoice(int nColumn) {
  if (m_nVoiceRow < 0 || m_nVoiceRow >= kVoiceRows) return;
  const int first = kVoiceTable[m_nVoiceRow][nColumn];
  const int count = kVoiceTable[m_nVoiceRow][nColumn + 1];
  if (count > 0) PlaySound(first + (int)(Random() % (unsigned)count));
}

void CObjectEXPlayerBase::OnInit() {
  CMoveObject::OnInit();
  m_nDamage = 1;
  m_nSpeed = 0;
  m_nLife = 1;
  m_nShotKind = 0;
  m_nEnergy = 100;
  m_nSpecials = 3;
  m_nChargeInterval = 7;
  m_nSpecialsUsed = 0;
  std::fill(std::begin(m_abKey), std::end(m_abKey), false);
  std::fill(std::begin(m_anKeyHold), std::end(m_anKeyHold), 0);
  // One row is copied to all 8 directions. A count above 1, as at index 4, is what Animate checks
  // before it shows the following motion in down mode.
  static const int kRowMotion[eModeCount] = {0, 0, 0, 0, 16, 0, 0, 1, 1};
  static const int kRowCount[eModeCount] = {1, 1, 1, 1, 2, 1, 1, 1, 1};
  for (int d = 0; d < 8; ++d) {
    std::copy(std::begin(kRowMotion), std::end(kRowMotion), m_anMotion[d]);
    std::copy(std::begin(kRowCount), std::end(kRowCount), m_anMotionCount[d]);
  }
  m_nPrevDirection = -1;
  m_nModeTime = 0;
  m_nHitWidth = m_nHitHeight = 80;
  m_bKillOffScreen = false;
  m_bMultiHit = true;
  m_bHitCheck = false;
  m_bHittable = true;
  m_bPausable = true;
  m_bGravity = false;
  // Repeats what CObjectEX::OwnSpawner does, because this class is not derived from CObjectEX.
  CShotSpawner::SetOwner(this);
  if (m_lpAppMain) m_nDifficulty = m_lpAppMain->m_nLevel;
  CSpriteLoader* lpLoader = m_lpAppMain ? m_lpAppMain->GetSpriteLoader() : nullptr;
  CSpriteMotion* lpEffects = lpLoader ? lpLoader->GetSprite(kSpriteSet) : nullptr;
  CSpriteChara* lpChara = lpLoader ? lpLoader->GetSpriteChara(kSpriteSet) : nullptr;
  // The motion count stays 0 unless both the sprite and its chara loaded, and OnDraw draws no
  // particle with a motion at or above it. Motion 13 is set on the mark only when it exists.
  m_nEffectMotions = lpEffects && lpChara ? lpChara->GetSpriteMax() : 0;
  m_ParticleAnim.SetChara(lpEffects);
  m_MarkAnim.SetChara(lpEffects);
  if (m_nEffectMotions > 13) m_MarkAnim.SetMotion(13);
  Reset();
}

void CObjectEXPlayerBase::OnStart() {
  CMoveObject::OnStart();
  // m_nPrevDirection is still -1 from OnInit, so the first Animate sets the motion even though the
  // mode matches.
  m_nPrevMode = m_nPlayerMode;
  if (m_nType != OBJECT_EXPLAYER) return;
  if (CGameObject* lpCombo = CreateObject(OBJECT_COMBO)) {
    lpCombo->SetOwner(this);
    lpCombo->m_nDrawMode = 0;
    lpCombo->m_nLayer = 3;
    if (auto* lpMover = dynamic_cast<CMoveObject*>(lpCombo)) lpMover->m_bKillOffScreen = false;
    lpCombo->m_nState = eState_Start;
    m_nComboID = lpCombo->m_nID;
  }
  // The marker is created only in debug mode and only for a player without input.
  if (m_lpAppMain && m_lpAppMain->m_bDebug && !m_bInputOn) {
    if (CGameObject* lpMarker = CreateObject(OBJECT_WINDOW)) {
      lpMarker->SetOwner(this);
      lpMarker->SetSprite(kSpriteSet);
      if (lpMarker->GetSpriteBase()) lpMarker->SetSpriteNo(20);
      lpMarker->m_nDrawMode = 1;
      lpMarker->m_nLayer = 3;
      if (auto* lpMover = dynamic_cast<CMoveObject*>(lpMarker)) lpMover->m_bKillOffScreen = false;
      lpMarker->m_nState = eState_Start;
      m_nMarkerID = lpMarker->m_nID;
    }
  }
}

// Hit gets 5 frames and down 32 before Animate's single step. Other modes leave the step timer as
// it was.
void CObjectEXPlayerBase::SetPlayerMode(int nMode, int nTime) {
  m_nPlayerMode = nMode;
  m_nModeTime = nTime;
  if (nMode == eMode_Hit) {
    m_nModeStepTime = 5;
    m_nModeStep = 0;
  } else if (nMode == eMode_Down) {
    m_nModeStepTime = 32;
    m_nModeStep = 0;
  }
}

// The combo falls back to 0 once 30 frames pass without another hit; OnMove counts that down.
void CObjectEXPlayerBase::AddCombo() {
  ++m_nCombo;
  m_nComboTime = 30;
}

void CObjectEXPlayerBase::StopParticles() {
  m_bParticles = false;
  m_nParticleIndex = 0;
  m_nParticleCount = 0;
  for (Particle& p : m_aParticle) p.alive = false;
}

void CObjectEXPlayerBase::GoDown() {
  StopParticles();
  m_bDown = true;
  // Two seconds' worth of frames at the application's rate, or 60 without an application.
  m_nDownTime = 2 * (m_lpAppMain ? m_lpAppMain->m_nFrameRate : 30);
  SetPlayerMode(eMode_Down, 0);
  PlaySE(kDownSE);
}

// Inputs are only ever set in m_abKey here, never cleared; OnMove clears them at its end, so each
// one lasts a single frame.
void CObjectEXPlayerBase::ReadInput() {
  if (!m_lpAppMain) return;
  // The application holds one set of game keys: player 0's.
  CGameKey* lpKey = m_nPlayerNo == 0 ? m_lpAppMain->GetGameKey() : nullptr;
  if (lpKey) {
    if (lpKey->IsPressed(eKey_Fire)) m_abKey[eKey_Fire] = true;
    if (lpKey->IsPressed(eKey_Charge)) m_abKey[eKey_Charge] = true;
    if (lpKey->IsJustPressed(eKey_Special)) m_abKey[eKey_Special] = true;
  }
  CGameMouse* lpMouse = m_lpAppMain->GetGameMouse();
  if (!lpMouse) return;
  // During a special attack the aim angle holds and does not follow the mouse.
  if (m_nPlayerMode != eMode_Special) {
    int mx = 0, my = 0;
    lpMouse->GetXY(&mx, &my);
    m_nAngle = GetAngleTo(mx, my);
  }
  const bool left = lpMouse->IsLButton(), right = lpMouse->IsRButton();
  // Pressing both buttons together triggers only the special attack, not fire or charge.
  if (left && right) {
    m_abKey[eKey_Special] = true;
  } else {
    if (left) m_abKey[eKey_Fire] = true;
    if (right) m_abKey[eKey_Charge] = true;
  }
}

void CObjectEXPlayerBase::OnMove() {
  if (IsPause()) return;
  if (!m_bDown) {
    if (m_bInputOn && m_bInputReady) ReadInput();
    // Fire.
    if (m_abKey[eKey_Fire] && m_bFireEnabled) {
      if (m_nPlayerMode != eMode_Down && m_nPlayerMode != eMode_Special) {
        int& hold = m_anKeyHold[eKey_Fire];
        // The first held frame costs 1 energy and needs more than 1; later shots cost 2 and need
        // more than 2. Shoot refuses while the 18-frame shoot mode is running, so holding fire
        // gives one shot every 18 frames.
        if (hold == 0) {
          if (m_nEnergy > 1 && Shoot(m_nShotKind)) {
            m_nEnergy -= 1;
            m_bShooting = true;
          }
        } else if (m_bShooting && m_nEnergy > 2 && Shoot(m_nShotKind)) {
          m_nEnergy -= 2;
          m_bShooting = true;
        }
        ++hold;
      }
    } else {
      // Releasing fire ends a running volley through ShootEnd, resets the hold count and stops the
      // particles.
      if (m_bShooting) {
        m_bShooting = false;
        ShootEnd(m_nShotKind);
      }
      m_anKeyHold[eKey_Fire] = 0;
      StopParticles();
    }
    // Charge.
    if (m_abKey[eKey_Charge] && m_bFireEnabled) {
      const int mode = m_nPlayerMode;
      if (mode != eMode_Down && mode != eMode_Shoot && mode != eMode_Special) {
        int& hold = m_anKeyHold[eKey_Charge];
        // The hold count runs up to m_nChargeInterval, then restarts at 1 after each gain, so at
        // the default of 7 the player gains 5 energy every 7 frames while below 100.
        if (m_nEnergy < 100 && hold >= m_nChargeInterval) {
          hold = 0;
          m_nEnergy += 5;
          m_bParticles = true;
        }
        ++hold;
      }
    } else {
      m_anKeyHold[eKey_Charge] = 0;
    }
    // Special attack.
    const int mode = m_nPlayerMode;
    // A special attack needs one charge left, the special feature enabled and no attack already
    // running. It spends one charge, holds the special mode for 300 frames and lets the virtual
    // CreateEnemies start the effect.
    if (m_abKey[eKey_Special] && mode != 3 && mode != eMode_Shoot && mode != eMode_Special && !m_bSpecialMode &&
        m_bSpecialEnabled && m_nSpecials > 0) {
      --m_nSpecials;
      m_bSpecialMode = true;
      ++m_nSpecialsUsed;
      SetPlayerMode(eMode_Special, 300);
      CreateEnemies();
    }
  }
  if (m_lpAppMain && m_lpAppMain->m_bDebug && m_bInputOn) ReadExtraKeys();

  // When the down timer runs out, an OBJECT_EXPLAYER raises stage flag 0, and any other type
  // starts to be destroyed.
  if (m_nDownTime > 0 && --m_nDownTime == 0) {
    if (m_nType == OBJECT_EXPLAYER) {
      if (m_lpAppMain) m_lpAppMain->m_bStageFlag[0] = true;
    } else {
      m_nState = eState_DestroyStart;
    }
  }
  if (m_nBlinkTime > 0 && --m_nBlinkTime == 0) m_bInvincible = false;
  if (m_nComboTime > 0 && --m_nComboTime == 0) m_nCombo = 0;
  // Catches life lost outside OnHit, which would otherwise leave the player standing at 0.
  if (m_nLife <= 0 && !m_bDown) GoDown();

  // Whatever the movement did, it does once more to the own position part.
  const int x0 = m_nX, y0 = m_nY;
  CMoveObject::OnMove();
  SetPosition(m_ptPos.x + (m_nX - x0), m_ptPos.y + (m_nY - y0));

  // Animate runs after the move, so it reads the direction that results from this frame.
  Animate();
  if (m_bParticles) RunParticles();
  std::fill(std::begin(m_abKey), std::end(m_abKey), false);
}

// Modes 3, down and hit take their single step when the step timer reaches 0. A hit with no life
// left turns into GoDown, and the down mode moves on to its following motion when one exists. The
// sprite motion is reset only when the direction or the mode changes, and an expiring mode timer
// returns the player to normal.
void CObjectEXPlayerBase::Animate() {
  const int mode = m_nPlayerMode;
  if ((mode == 3 || mode == eMode_Down || mode == eMode_Hit) && m_nModeStepTime > 0 && --m_nModeStepTime == 0 &&
      m_nModeStep == 0) {
    m_nModeStep = 1;
    if (m_nPlayerMode == eMode_Hit && m_nLife <= 0) GoDown();
    if (m_nPlayerMode == eMode_Down) {
      if (m_nLife <= 0 && !m_bDown) {
        m_bDown = true;
        m_nDownTime = 60;
      }
      const int d = GetDirection8();
      if (m_anMotionCount[d][eMode_Down] > 1 && GetSpriteBase()) SetSpriteNo(m_anMotion[d][eMode_Down] + 1);
    }
  }
  const int d = GetDirection8();
  if (d != m_nPrevDirection || m_nPlayerMode != m_nPrevMode) {
    if (m_nPlayerMode >= 0 && m_nPlayerMode < eModeCount && m_anMotionCount[d][m_nPlayerMode] > 0 &&
        GetSpriteBase())
      SetSpriteNo(m_anMotion[d][m_nPlayerMode]);
    m_nPrevDirection = d;
    m_nPrevMode = m_nPlayerMode;
  }
  if (m_nModeTime > 0 && --m_nModeTime == 0) SetPlayerMode(eMode_Normal, 0);
}

// Adds one particle per call, spread up to w wide around the hit box's centre and set near its
// bottom. The write index wraps to 0 when it reaches the count, so slots are reused once the array
// is full.
void CObjectEXPlayerBase::RunParticles() {
  const int c = m_nX + m_nHitWidth / 2;
  const int w = std::max(0, m_nParticleSpread);
  auto mod = [this](long long n) { return n > 0 ? (int)(Random() % (unsigned long long)n) : 0; };
  Particle& p = m_aParticle[std::clamp(m_nParticleIndex, 0, kParticles - 1)];
  p.alive = true;
  p.motion = m_nParticleKind + 1;
  p.x = c + mod(w) - w / 2;
  p.length = mod(48);
  // The random extra depth shrinks toward the edges of the spread, and mod returns 0 for any bound
  // that is not positive.
  p.y = m_nY + m_nHitHeight - p.length + mod((long long)w / 2 - std::abs(p.x - c));
  // Life ranges from 127 to 254 and drops by 16 each call, so a particle lasts from 8 to 16 calls
  // unless it rises off the top of the screen first.
  p.life = (int)(Random() & 127) + 127;
  m_nParticleCount = std::min(m_nParticleCount + 1, kParticles);
  if (++m_nParticleIndex >= m_nParticleCount) m_nParticleIndex = 0;
  for (int i = 0; i < m_nParticleCount; ++i) {
    Particle& q = m_aParticle[i];
    if (!q.alive) continue;
    q.y -= 16;
    q.life -= 16;
    if (q.y <= -q.length || q.life < 0) {
      q.alive = false;
      if (q.life < 0) q.life = 0;
    }
  }
}

// Returns 0 while a shoot mode timer is still running, otherwise fires and returns 1. Four times
// in five it also plays a voice from column 0.
int CObjectEXPlayerBase::Shoot(int nKind) {
  if (m_nPlayerMode == eMode_Shoot && m_nModeTime != 0) return 0;
  SetPlayerMode(eMode_Shoot, 18);
  Fire(nKind);
  if (Random() % 5 != 0) PlayVoice(0);
  return 1;
}

// In debug mode the extra key raises stage flag 0, just as the player's down timer does.
void CObjectEXPlayerBase::ReadExtraKeys() {
  CGameKey* lpKey = m_lpAppMain && m_nPlayerNo == 0 ? m_lpAppMain->GetGameKey() : nullptr;
  if (lpKey && lpKey->IsPressed(eKey_Extra)) m_lpAppMain->m_bStageFlag[0] = true;
}

// Returns 0 when the hit is ignored and 1 when it counts. The checks run in order: not hittable or
// already down, stage flag 1, a hit by its own shot, invincibility (unless paused or the hitter
// pierces), and the special mode.
int CObjectEXPlayerBase::OnHit(int, CGameObject* lpHitter, int) {
  if (!m_bHittable || !lpHitter || m_bDown) return 0;
  if (m_lpAppMain && m_lpAppMain->m_bStageFlag[1]) return 0;
  if (lpHitter->m_nType == OBJECT_EXSHOT && lpHitter->GetOwner() == this) return 0;
  if (m_bInvincible && !(IsPause() || lpHitter->m_bPierce)) return 0;
  if (m_bSpecialMode) return 0;
  // A hit with no damage counts but changes nothing.
  if (lpHitter->m_nDamage <= 0) return 1;

  CGameObject* lpHitterOwner = lpHitter->GetOwner();
  if (lpHitterOwner && lpHitterOwner->m_nType == OBJECT_EXPLAYER) {
    if (auto* lpScorer = dynamic_cast<CObjectEXPlayerBase*>(lpHitterOwner)) lpScorer->AddCombo();
  }
  long long damage = 0;
  // Damage kind 0 takes the full damage from life. Kind 1 takes it from energy first: with energy
  // 30 and damage 50, energy drops to 0 and life loses 20. Any other kind takes no damage.
  if (m_nDamageKind == 0) {
    damage = lpHitter->m_nDamage;
  } else if (m_nDamageKind == 1) {
    // The energy takes the damage first; hit points only what it could not.
    damage = lpHitter->m_nDamage;
    // Damage equal to the energy also falls through to the else branch, leaving both the energy
    // and the damage at 0.
    if (m_nEnergy - damage > 0) {
      m_nEnergy -= (int)damage;
      damage = 0;
    } else {
      damage -= m_nEnergy;
      m_nEnergy = 0;
    }
  }
  // The sum is worked out in 64 bits and clamped, so a huge damage cannot wrap life around to a
  // positive value.
  if (damage > 0) m_nLife = (int)std::max<long long>(INT32_MIN, m_nLife - damage);
  PlayVoice(4);
  if (m_nLife <= 0) PlayVoice(6);

  // An OBJECT_EXWIZ hit gives no blink invincibility but always forces the down mode.
  const bool byWiz = lpHitter->m_nType == OBJECT_EXWIZ;
  if (!byWiz) {
    m_bInvincible = true;
    m_nBlinkTime = 30;
  }
  if (CGameObject* lpFlash = CreateObject(OBJECT_FLASHFOLLOW)) {
    lpFlash->SetOwner(this);
    lpFlash->SetPos(m_nX, m_nY);
    // Centres the 170-pixel flash on the hit box: a box of 80 gives an offset of -45.
    lpFlash->SetOffset((m_nHitWidth - 170) / 2, (m_nHitHeight - 170) / 2);
    lpFlash->m_nState = eState_Start;
  }
  SetSolid(true);
  // A fatal hit records the hitter's ID, sets life to 0 and starts the down timer right away
  // instead of waiting for OnMove.
  if (m_nLife <= 0) {
    m_nKillerID = lpHitter->m_nID;
    m_nLife = 0;
    m_bDown = true;
    m_nDownTime = 2 * (m_lpAppMain ? m_lpAppMain->m_nFrameRate : 30);
    StopParticles();
  }
  if (m_bDown || byWiz) {
    SetPlayerMode(eMode_Down, 0);
    PlaySE(kDownSE);
  } else {
    // A hit taken during the pause also uses the down mode, but without the sound.
    SetPlayerMode(IsPause() ? eMode_Down : eMode_Hit, 0);
  }
  return 1;
}

RECT* CObjectEXPlayerBase::GetHitRect(int nIndex) {
  if (m_bCustomHit) return CMoveObject::GetHitRect(nIndex);
  // Insets the box by 16 on the left, right and top, or 48 at the top in mode 2. With a width of
  // 80 it spans x+16 to x+64.
  m_rcHit = {m_nX + 16, m_nY + (m_nPlayerMode == 2 ? 48 : 16), m_nX + m_nHitWidth - 16, m_nY + m_nHitHeight};
  return &m_rcHit;
}

void CObjectEXPlayerBase::OnDraw() {
  const bool advance = !IsPause();
  int level = 255;
  // The blend level follows the blink timer: 30 frames left gives 195, and 64 frames or more stays
  // at 128.
  if (m_nBlinkTime > 0) level = std::max(128, 255 - 2 * m_nBlinkTime);
  if (m_nPlayerMode == 2 && advance) {
    if (m_nDrawMode > 0)
      DrawAddOnce(m_nX, m_nY, level);
    else if (level == 255)
      DrawOnce(m_nX, m_nY);
    else
      DrawBlendOnce(m_nX, m_nY, level);
  } else {
    int scale = 0x10000;
    GetScale(&scale);
    DrawEx(m_nX, m_nY, m_nDrawMode > 0, level, m_nRotation, scale, advance, m_bSwapPlane);
  }
  if (!m_bParticles) return;
  for (int i = 0; i < m_nParticleCount; ++i) {
    const Particle& p = m_aParticle[i];
    // Each particle is drawn 6 pixels wide and as tall as its length, with its remaining life as
    // the blend level, and only when its motion lies within the loaded motion count.
    if (!p.alive || p.motion < 0 || p.motion >= m_nEffectMotions) continue;
    m_ParticleAnim.SetMotion(p.motion);
    const int size[2] = {6, p.length};
    if (size[1] > 0) AddBltSprite(&m_ParticleAnim, p.x, p.y, p.life, size);
  }
}
