/*
 * Keeps 24 trail points around its owner. Each move while frames remain, it fades by 8, shrinks
 * the radius by 4 and, while the owner is active, stores its position at the index of the
 * remaining frame count. When frames or radius run out, it fires its shot slots through the
 * owner's spawner unless m_nNoShots is set, then destroys itself.
 */
#include "game/objects/CObjectTrail.h"

#include "engine/foundation/CCosTable.h"
#include "game/objects/CObjectEXShot.h"
#include "game/objects/CShotSpawner.h"
#include "game/objects/ObjectType.h"

#include <algorithm>

CObjectTrail::CObjectTrail() {
  std::fill(std::begin(m_anTrailX), std::end(m_anTrailX), kUnset);
  std::fill(std::begin(m_anTrailY), std::end(m_anTrailY), kUnset);
}

CObjectTrail::~CObjectTrail() = default;

void CObjectTrail::OnInit() {
  CMoveObject::OnInit();
  m_nShotCount = 0;
  m_nOrbitAngle = 0;
  m_nRadius = 0;
  // The radius is left at 0 here, so the creator must set it afterward; otherwise the first move
  // ends the trail at once.
  m_nFrameCount = kPoints;
  SetAlpha(160);
  std::fill(std::begin(m_anTrailX), std::end(m_anTrailX), kUnset);
  std::fill(std::begin(m_anTrailY), std::end(m_anTrailY), kUnset);
  for (auto& shot : m_aShot) shot.reset();
  m_nLayer = 3;
}

void CObjectTrail::SetShot(int n, ShotParam* lpRecord) {
  // Ownership is taken at once, so a record for a bad slot is deleted on return, and so is one
  // that a new record replaces.
  std::unique_ptr<ShotParam> record(lpRecord);
  if (n >= 0 && n < kShotMax) m_aShot[n] = std::move(record);
}

void CObjectTrail::FireShots(CGameObject* lpOwner) {
  auto* lpSpawner = dynamic_cast<CShotSpawner*>(lpOwner);
  if (!lpSpawner) return;
  // An m_nShotCount of 1 fires slots 0 to 2; empty slots are skipped.
  const int count = std::clamp(m_nShotCount + 2, 0, kShotMax);
  for (int i = 0; i < count; ++i) {
    if (!m_aShot[i]) continue;
    // The record's ownership passes to CreateShot.
    CGameObject* lpShot = lpSpawner->CreateShot(m_nX, m_nY, m_aShot[i].release(), OBJECT_EXSHOT);
    if (!lpShot) continue;
    if (auto* lpExShot = dynamic_cast<CObjectEXShot*>(lpShot)) lpExShot->m_bClash = true;
    lpShot->SetAlphaSpeed(8);
    if (auto* lpMover = dynamic_cast<CMoveObject*>(lpShot)) lpMover->m_nRotationSpeed = m_nOrbitAngle ? -8 : 8;
  }
}

void CObjectTrail::OnMove() {
  CGameObject* lpOwner = GetOwner();
  if (m_nFrameCount > 0) {
    SetAlpha(std::max(0, GetAlpha() - 8));
    // A radius of 64 reaches 0 on the 16th move, before the 24 frames run out.
    m_nRadius = std::max(0, m_nRadius - 4);
    --m_nFrameCount;
  }
  if (m_nFrameCount <= 0 || m_nRadius <= 0) {
    if (m_nNoShots == 0 && lpOwner) FireShots(lpOwner);
    m_nState = eState_Destroy;
  }
  if (lpOwner && lpOwner->m_nState == eState_Active) {
    const long long r = m_nRadius;
    // The second table index is a quarter of the 512-step turn behind, which gives the other axis.
    m_nX = lpOwner->m_nX + m_ptOffset.x + (int)((CosTable[m_nOrbitAngle & 511] * r) >> 16);
    m_nY = lpOwner->m_nY + m_ptOffset.y + (int)((CosTable[(m_nOrbitAngle - 128) & 511] * r) >> 16);
    // A frame count set from outside may lie beyond the points.
    const int point = std::clamp(m_nFrameCount, 0, kPoints - 1);
    m_anTrailX[point] = m_nX;
    m_anTrailY[point] = m_nY;
  }
}

void CObjectTrail::OnDraw() {
  int w = 0, h = 0;
  GetSize(&w, &h);
  for (int i = 0; i < 4; ++i) {
    const long long c = (long long)m_nFrameCount + i;
    if (c < 0 || c >= kPoints) continue;
    if (m_anTrailX[c] == kUnset) continue;
    // Older points are drawn smaller.
    const int size[2] = {(int)(2 * (c * w / kPoints) / 3), (int)(2 * (c * h / kPoints) / 3)};
    if (size[0] <= 0 || size[1] <= 0) continue;
    DrawAdd(m_anTrailX[c] + (w - size[0]) / 2, m_anTrailY[c] + (h - size[1]) / 2, GetAlpha(), size);
  }
}
