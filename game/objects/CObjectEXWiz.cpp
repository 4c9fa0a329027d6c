/*
 * Plays the special attack as a timeline driven by m_nFrameCount. OnStart faces the effect like
 * its owner, binds four animations to one sprite set and sets every level to 128. On set frames,
 * OnMove puts the owning player into special mode, plays sounds, ramps the levels and switches
 * motions. It also scatters sparkles, dims and then restores the stage level, and hits the whole
 * screen from frame 80 to 130. OnDraw reads the same frame count and levels to draw a beam, three
 * zooming rings and a top layer. Without an owner the effect logs an error and destroys itself.
 */
#include "game/objects/CObjectEXWiz.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/SpriteDraw.h"
#include "game/app/CAppMain.h"
#include "game/app/CAudioManager.h"
#include "game/objects/CObjectEXPlayerBase.h"
#include "game/objects/CObjectWindow.h"
#include "game/objects/ObjectType.h"
#include "platform/sjis.h"

#include <algorithm>

namespace {

constexpr int kSpriteSet = 99;

// Steps a level by d on frames first..last (both included), kept in 0..255.
void Ramp(int& level, int f, int first, int last, int d) {
  // A boundary frame named in two ramps gets both steps. For example, level 1 on frame 20 gains 8
  // and then loses 12.
  if (f >= first && f <= last) level = std::clamp(level + d, 0, 255);
}

}  // namespace

CObjectEXWiz::CObjectEXWiz() = default;
CObjectEXWiz::~CObjectEXWiz() = default;

void CObjectEXWiz::OnInit() {
  CMoveObject::OnInit();
  m_bHitCheck = false;
  m_bMultiHit = true;
  m_nIgnoreReset = 5;
  SetSprite(kSpriteSet);
  if (GetSpriteBase()) SetSpriteNo(0);
  m_nDrawMode = 1;
  m_nLayer = 5;
}

void CObjectEXWiz::SetAnimMotion(CGameSpriteAnimation& anim, int n) {
  CSpriteChara* lpChara = GetSpriteChara();
  // If the sprite set is missing or the index is past its motions, the animation keeps its old
  // motion.
  if (GetSpriteBase() && lpChara && n >= 0 && n < lpChara->GetSpriteMax()) anim.SetMotion(n);
}

void CObjectEXWiz::OnStart() {
  OwnSpawner();
  if (auto* lpOwner = dynamic_cast<CMoveObject*>(GetOwner())) m_nDirection = lpOwner->GetDirection();
  CGameSpriteAnimation* anims[4] = {&m_Anim1, &m_Anim2, &m_Anim3, &m_Anim4};
  const int motions[4] = {0, 3, 4, 5};
  for (int i = 0; i < 4; ++i) {
    anims[i]->SetChara(GetSpriteBase());
    SetAnimMotion(*anims[i], motions[i]);
  }
  // All five levels start at 128; the ramps in OnMove add to that.
  std::fill(std::begin(m_anLevel), std::end(m_anLevel), 128);
  m_nDamage = 1;
  SetAlpha(0);
  SetPosition(0, 0);
}

void CObjectEXWiz::Sparkle(int e) {
  // These are the four quarter corners of the 640x480 screen plus its centre; e = f % 10 (0 to 4)
  // picks one.
  static const POINT kQuarter[5] = {{0, 0}, {320, 0}, {0, 240}, {320, 240}, {160, 120}};
  auto* lpSparkle = dynamic_cast<CObjectWindow*>(CreateObject(OBJECT_WINDOW));
  if (lpSparkle) {
    lpSparkle->SetOwner(this);
    lpSparkle->SetSprite(kSpriteSet);
    if (lpSparkle->GetSpriteBase()) lpSparkle->SetSpriteNo(12);
    lpSparkle->m_nDrawMode = 2;
    lpSparkle->m_nLayer = 3;
    lpSparkle->m_bKillOffScreen = false;
    CMersenneTwister* lpRandom = m_lpAppMain ? m_lpAppMain->GetRandom() : nullptr;
    // The random offsets run 0 to 159 and 0 to 119, and 64 is taken off both. A sparkle at corner
    // (320, 0) therefore lands between x 256 and 415. Without a random generator it lands at the
    // corner minus 64.
    const int rx = lpRandom ? (int)(lpRandom->GetRand() % 160) : 0;
    const int ry = lpRandom ? (int)(lpRandom->GetRand() % 120) : 0;
    lpSparkle->SetPos(kQuarter[e].x + rx - 64, kQuarter[e].y + ry - 64);
    lpSparkle->SetLife(0, 24);
    lpSparkle->m_nState = eState_Start;
  }
  if (m_lpAppMain && m_lpAppMain->GetAudioManager()) m_lpAppMain->GetAudioManager()->SEPlay(14);
}

void CObjectEXWiz::OnMove() {
  const int f = m_nFrameCount;
  CGameObject* lpOwner = GetOwner();
  // The owner is checked every frame, because the player's mode is restored through it at the end.
  if (!lpOwner) {
    ErrorLog.Out(SJ("CObjectEXWiz::OnMoveでオーナーが見つからない"));
    m_nState = eState_Destroy;
    return;
  }
  CMoveObject::Move(m_nMoveFlags);
  auto* lpPlayer = dynamic_cast<CObjectEXPlayerBase*>(lpOwner);
  CAudioManager* lpAudio = m_lpAppMain ? m_lpAppMain->GetAudioManager() : nullptr;
  if (f == 0) {
    if (lpPlayer) {
      lpPlayer->m_bSpecialMode = true;
      lpPlayer->m_nAngle = 384;
    }
    if (lpAudio) lpAudio->SEPlay(11);
  }
  if (f == 10 && lpAudio) lpAudio->SEPlay(12);
  if (f == 30 && lpOwner->GetSpriteBase()) lpOwner->SetSpriteNo(18);
  if (m_lpAppMain && (f == 0 || f == 1 || f == 4 || f == 5 || f == 8)) m_lpAppMain->m_bStageEnemyFlag = true;

  Ramp(m_anLevel[1], f, 0, 20, 8);
  Ramp(m_anLevel[1], f, 20, 50, -12);
  Ramp(m_anLevel[2], f, 0, 25, 16);
  Ramp(m_anLevel[2], f, 25, 80, -4);
  Ramp(m_anLevel[3], f, 0, 20, 16);
  Ramp(m_anLevel[3], f, 20, 60, -8);

  if (f == 0) SetAnimMotion(m_Anim1, 0);
  if (f == 5) SetAnimMotion(m_Anim1, 1);
  if (f == 10) SetAnimMotion(m_Anim1, 2);
  if (f == 20) SetAnimMotion(m_Anim4, 5);
  if (f == 25) SetAnimMotion(m_Anim4, 6);
  if (f == 30) SetAnimMotion(m_Anim4, 7);
  if (f == 35) SetAnimMotion(m_Anim4, 8);

  // On frames 30 to 99, units digits 0 to 4 give one sparkle per place, so five sparkles fall in
  // every ten frames.
  if (f >= 30 && f <= 99 && f % 10 < 5) Sparkle(f % 10);

  if (m_lpAppMain) {
    // Even frames 0 to 30 give 16 steps of -4 (down 64); even frames 130 to 160 bring it back up
    // by 64. The last frame sets it to 255 in any case.
    if (f >= 0 && f <= 31 && f % 2 == 0) m_lpAppMain->m_nStageLevel = std::max(0, m_lpAppMain->m_nStageLevel - 4);
    if (f >= 130 && f <= 161 && f % 2 == 0)
      m_lpAppMain->m_nStageLevel = std::min(255, m_lpAppMain->m_nStageLevel + 4);
  }
  // OnInit switched hit checks off, so the effect strikes nothing until this full-screen box
  // opens.
  if (f == 80) {
    m_bCustomHit = true;
    m_rcCustomHit = {0, 0, 640, 480};
    m_bHitCheck = true;
  }
  if (f == 100 && m_lpAppMain) {
    m_lpAppMain->m_bPause = false;
    m_lpAppMain->m_nPauseTime = 0;
    m_lpAppMain->m_lpPauseOwner = nullptr;
  }
  if (f == 130) m_bHitCheck = false;

  // The count advances after every check, so f runs from 0 to 161 and the 162nd call ends the
  // effect.
  if (++m_nFrameCount >= kLife) {
    if (lpPlayer) {
      lpPlayer->m_bSpecialMode = false;
      // Mode 0 hands the player back its normal mode once the special is over.
      lpPlayer->SetPlayerMode(0, 0);
    }
    if (m_lpAppMain) m_lpAppMain->m_nStageLevel = 255;
    m_nState = eState_Destroy;
  }
}

void CObjectEXWiz::DrawRing(int y, int angle, double zoom) {
  int w = 0, h = 0;
  if (GetSpriteSize(&m_Anim2, &w, &h)) {
    SpriteDrawParam param{};
    param.lpAnim = &m_Anim2;
    // The zoom is centred on the unzoomed frame. For w = 200 and zoom 1.5: 220 - 50 = 170, so the
    // 300 pixels span 170 to 470 around x 320.
    param.nX = (640 - w) / 2 - (int)((w * zoom - w) / 2);
    param.nY = y - (int)((h * zoom - h) / 2);
    param.bAdd = 1;
    param.nAlpha = m_anLevel[2];
    param.nAngle = angle;
    param.nZoom = (int)(zoom * 65536.0);
    param.lpChara = GetSpriteChara();
    DrawSprite(param);
  }
  // The ring advances even in a frame where its size could not be read.
  m_Anim2.Next();
}

void CObjectEXWiz::OnDraw() {
  const int f = m_nFrameCount;
  int w = 0, h = 0;
  if (GetSpriteSize(&m_Anim1, &w, &h)) {
    // Frames 0 to 19 draw the whole beam. On 20 to 49 it is narrowed by c = f % 32 and shifted by
    // c / 2. For example, f = 25 draws w - 25 pixels shifted 12.
    if (f >= 0 && f <= 19) {
      AddBltSprite(&m_Anim1, (640 - w) / 2, 0, m_anLevel[1]);
      m_Anim1.Next();
    } else if (f >= 20 && f <= 49) {
      const int c = f % 32;
      const int size[2] = {w - c, h};
      AddBltSprite(&m_Anim1, (640 - w) / 2 + c / 2, 0, m_anLevel[1], size);
      m_Anim1.Next();
    }
  }
  // The first ring grows from zoom 0.5 to 1.7 over frames 5 to 99 and the second from 0.5 to 1.3
  // over 10 to 99. The third starts at zoom 1.0 on frame 50 and turns as its 16.16 angle rises
  // from 1.1 to about 1.3.
  if (f >= 5 && f <= 99) DrawRing(16, 0, 0.5 + 1.2 * (f - 5) / 95);
  if (f >= 10 && f <= 99) DrawRing(96, 0, 0.5 + 0.8 * (f - 10) / 90);
  if (f >= 50 && f <= 149) DrawRing(136, (int)((1.0 + 0.2 * f / 100) * 65536.0), 2.0 * f / 100);
  if (f >= 10 && f <= 99 && GetSpriteSize(&m_Anim4, &w, &h)) {
    AddBltSprite(&m_Anim4, (640 - w) / 2, 16, m_anLevel[3]);
    m_Anim4.Next();
  }
}
