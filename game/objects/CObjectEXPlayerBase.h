#pragma once

#include "engine/sprite/CSpriteAnimation.h"
#include "game/objects/CMoveObject.h"
#include "game/objects/CShotSpawner.h"

// The player of the shooting stage: it reads the game keys and the mouse (while its input is
// switched on), shoots, charges energy with a ring of rising particles, starts its special
// attack, takes hits with a short invincibility and goes down at 0 hit points.
class CObjectEXPlayerBase : public CMoveObject, public CShotSpawner {
 public:
  enum { eKey_Fire = 5, eKey_Charge = 6, eKey_Special = 8, eKey_Extra = 15 };
  enum {
    eMode_Normal = 0,
    eMode_Down = 4,
    eMode_Hit = 5,
    eMode_Shoot = 7,
    eMode_Special = 8,
    eModeCount = 9,
  };
  static constexpr int kKeys = 16;
  static constexpr int kParticles = 128;
  static constexpr int kVoiceRows = 1;
  static constexpr int kVoiceColumns = 18;
  // Per character: shooting voices (first, count) at 0 and 1, hit voices at 4 and 5,
  // defeat voices at 6 and 7.
  static const int kVoiceTable[kVoiceRows][kVoiceColumns];

  struct Particle {
    bool alive;
    int motion, x, y, life, length;
  };

  CObjectEXPlayerBase();
  ~CObjectEXPlayerBase() override;

  // The owner of the game object; the spawner part's owner is named in full.
  using CGameObject::SetOwner;

  void OnInit() override;
  void OnStart() override;
  void OnMove() override;
  void OnDraw() override;
  int OnHit(int nType, CGameObject* lpHitter, int nIndex) override;
  RECT* GetHitRect(int nIndex) override;

  virtual void Reset() {}
  // Non-zero when a shot went off.
  virtual int Shoot(int nKind);
  // Called with the shot kind when the fire request ends.
  virtual void ShootEnd(int) {}
  virtual void Fire(int) {}
  virtual void CreateEnemies() {}
  virtual void ReadExtraKeys();

  void SetPlayerMode(int nMode, int nTime);
  void AddCombo();

  int m_nShotKind = 0;
  int m_nEnergy = 100;
  int m_nSpecials = 3;
  int m_nChargeInterval = 7;
  int m_nSpecialsUsed = 0;
  bool m_abKey[kKeys] = {};
  int m_anKeyHold[kKeys] = {};
  bool m_bDown = false;
  int m_nDownTime = 0;
  bool m_bInvincible = false;
  int m_nBlinkTime = 0;
  int m_nVoiceRow = 0;
  int m_anMotion[8][eModeCount] = {};
  int m_anMotionCount[8][eModeCount] = {};
  int m_nPrevDirection = -1;
  int m_nModeTime = 0;
  bool m_bShooting = false;
  bool m_bFireEnabled = true;
  bool m_bSpecialMode = false;
  bool m_bSpecialEnabled = true;
  bool m_bInputOn = false;
  bool m_bInputReady = true;
  int m_nPlayerNo = 0;
  int m_nComboID = 0;
  int m_nCombo = 0;
  int m_nComboTime = 0;
  int m_nKillerID = 0;
  CSpriteAnimation m_ParticleAnim;
  CSpriteAnimation m_MarkAnim;
  bool m_bParticles = false;
  int m_nParticleKind = 0;
  int m_nParticleSpread = 64;
  int m_nParticleIndex = 0;
  int m_nParticleCount = 0;
  Particle m_aParticle[kParticles] = {};
  int m_nHitWidth = 80;
  int m_nHitHeight = 80;
  int m_nMarkerID = 0;
  bool m_bSpark = false;
  int m_nSparkSprite = 0;
  int m_nSparkMotion = 0;
  // Motions of the effect sprite set; the particles draw only those.
  int m_nEffectMotions = 0;

 protected:
  // The application's next random number (0 without an application).
  unsigned Random();
  void PlaySE(int n);
  void PlaySound(int n);
  // A random sound of the voice table's pair at column (first, count); nothing for a
  // count of 0 or a row the table does not have.
  void PlayVoice(int nColumn);

 private:
  void ReadInput();
  void GoDown();
  void StopParticles();
  void RunParticles();
  void Animate();
};
