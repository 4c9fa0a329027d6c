/*
 * Gives game objects unique IDs and a static map to look them up by ID. It also builds each
 * object's position from four parts, tests screen and hit areas, and runs the per-frame walks. An
 * object's destructor removes its map entry only while that entry still points at it. Each frame
 * UpdateStates advances state transitions and MoveAll moves Active objects and marks them moved.
 * DrawAll, per layer, draws only objects that MoveAll has marked.
 */
#include "game/objects/CGameObject.h"

#include "engine/foundation/CErrorLog.h"
#include "game/app/CAppMain.h"
#include "engine/sprite/CSpriteLoader.h"
#include "platform/sjis.h"

#include <climits>

int CGameObject::IDCount = 0;

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// States in which an object still counts as existing for lookups by ID.
bool Exists(const CGameObject* p) {
  return p->m_nState >= CGameObject::eState_None && p->m_nState <= CGameObject::eState_Pause;
}

bool IsDrawnState(int nState) {
  return nState == CGameObject::eState_Start || nState == CGameObject::eState_Active ||
         nState == CGameObject::eState_Pause || nState == CGameObject::eState_Destroying;
}

// The walks run over the one object set; only game objects take part in them.
template <class Fn>
void ForEachAliveGameObject(Fn fn) {
  for (CRegisteredObject* p = CRegisteredObject::First(); p; p = CRegisteredObject::Next(p)) {
    if (!p->m_bAlive) continue;
    if (auto* g = dynamic_cast<CGameObject*>(p)) fn(g);
  }
}

}  // namespace

std::map<int, CGameObject*>& CGameObject::IDMap() {
  // A function-local static, so the map exists before any object's constructor uses it.
  static std::map<int, CGameObject*> map;
  return map;
}

int CGameObject::NextID() {
  // The counter wraps as a 32-bit one would, but never hands out an ID still in use, nor 0
  // and -1, which callers use for "no object".
  do {
    // Incrementing through unsigned wraps INT_MAX to INT_MIN without signed overflow. From -2 the
    // loop skips -1 and 0 and returns 1, unless 1 is in use.
    IDCount = (int)((unsigned)IDCount + 1u);
  } while (IDCount == 0 || IDCount == -1 || IDMap().count(IDCount) != 0);
  if (IDCount == INT_MAX) ErrorLog.Out(SJ("CGameObject::CGameObjectで、IDCountがINT_MAXをオーバー"));
  return IDCount;
}

CGameObject::CGameObject() {
  m_nID = NextID();
  IDMap().emplace(m_nID, this);
}

CGameObject::~CGameObject() {
  auto& map = IDMap();
  auto it = map.find(m_nID);
  // Only this object's own entry is erased; if the ID maps to another object, the map is left
  // untouched.
  if (it != map.end() && it->second == this) map.erase(it);
}

// The box is the position and size, written into m_rcHit, so the returned pointer's contents
// change on the next GetHitRect or GetCenterRect call.
RECT* CGameObject::GetHitRect(int nIndex) {
  int w = 0, h = 0;
  GetSize(&w, &h);
  m_rcHit = {m_nX, m_nY, m_nX + w, m_nY + h};
  return &m_rcHit;
}

RECT* CGameObject::GetCenterRect(int nSize) {
  int w = 0, h = 0;
  GetSize(&w, &h);
  // A square of side nSize centred on the object: size 20x10 with nSize 4 gives left m_nX+8 and
  // top m_nY+3.
  const int left = m_nX + (w - nSize) / 2;
  const int top = m_nY + (h - nSize) / 2;
  m_rcHit = {left, top, left + nSize, top + nSize};
  return &m_rcHit;
}

void CGameObject::GetCenter(int* x, int* y) {
  int w = 0, h = 0;
  GetSize(&w, &h);
  if (x) *x = m_nX + w / 2;
  if (y) *y = m_nY + h / 2;
}

bool CGameObject::IsHit(const RECT* lpRect, int nIndex) {
  // An unhittable object or a null rectangle gives false before the box is computed.
  if (!m_bHittable || !lpRect) return false;
  const RECT* own = GetHitRect(nIndex);
  // Rectangles that only touch do not hit.
  return own->left < lpRect->right && own->right > lpRect->left && own->top < lpRect->bottom &&
         own->bottom > lpRect->top;
}

bool CGameObject::IsOutOfScreen() { return IsOutOfScreenX() || IsOutOfScreenY(); }

bool CGameObject::IsOutOfScreenX() {
  int w = 0, h = 0;
  GetSize(&w, &h);
  // Out only when fully past an edge: x equal to 640, or equal to minus the width, still counts as
  // on screen.
  return m_nX + w < 0 || m_nX > kScreenWidth;
}

bool CGameObject::IsOutOfScreenY() {
  int w = 0, h = 0;
  GetSize(&w, &h);
  return m_nY + h < 0 || m_nY > kScreenHeight;
}

void CGameObject::SetSprite(int nSprite) {
  CSpriteMotion* lpMotion = nullptr;
  CSpriteChara* lpChara = nullptr;
  if (CSpriteLoader* lpLoader = m_lpAppMain ? m_lpAppMain->GetSpriteLoader() : nullptr) {
    lpMotion = lpLoader->GetSprite(nSprite);
    lpChara = lpLoader->GetSpriteChara(nSprite);
  }
  // The cache keeps the character; the drawable only points at it.
  CSpriteDrawable::SetSprite(nSprite, lpMotion, CRingPtr<CSpriteChara>(lpChara, false));
}

void CGameObject::UpdatePosition() {
  // The drawn position is the sum of four parts: position 100, offsets 5 and -3, and base 10 give
  // 112.
  m_nX = m_ptPos.x + m_ptOffset.x + m_ptOffset2.x + m_ptBase.x;
  m_nY = m_ptPos.y + m_ptOffset.y + m_ptOffset2.y + m_ptBase.y;
}

void CGameObject::SetPos(int x, int y) { SetPosition(x, y); }

void CGameObject::SetPosition(int x, int y) {
  m_ptPos = {x, y};
  UpdatePosition();
}

void CGameObject::GetPosition(int* x, int* y) const {
  if (x) *x = m_ptPos.x;
  if (y) *y = m_ptPos.y;
}

void CGameObject::SetOffset(int x, int y) {
  m_ptOffset = {x, y};
  UpdatePosition();
}

void CGameObject::GetOffset(int* x, int* y) const {
  if (x) *x = m_ptOffset.x;
  if (y) *y = m_ptOffset.y;
}

void CGameObject::SetOffset2(int x, int y) {
  m_ptOffset2 = {x, y};
  UpdatePosition();
}

void CGameObject::GetOffset2(int* x, int* y) const {
  if (x) *x = m_ptOffset2.x;
  if (y) *y = m_ptOffset2.y;
}

void CGameObject::SetOwner(CGameObject* lpOwner) {
  if (lpOwner) m_nOwnerID = lpOwner->m_nID;
}

// The owner is stored by ID, so an owner that is gone or outside the existing states gives null.
CGameObject* CGameObject::GetOwner() { return FindObject(m_nOwnerID); }

CGameObject* CGameObject::FindObject(int nID) {
  auto& map = IDMap();
  auto it = map.find(nID);
  if (it == map.end() || !Exists(it->second)) return nullptr;
  return it->second;
}

CGameObject* CGameObject::CreateObject(int nType) {
  if (!m_lpAppMain) {
    ErrorLog.Out(SJ("CMyObjectFactory::CreateObjectでOBJECT(%d)の作成に失敗"), nType);
    return nullptr;
  }
  return m_lpAppMain->CreateObject(nType);
}

bool CGameObject::IsPause() {
  // Only pausable objects pause, and only while the application is paused. With no pause owner,
  // every pausable object stops; otherwise all stop except the owner and objects whose owner it
  // is.
  if (!m_bPausable || !m_lpAppMain || !m_lpAppMain->m_bPause) return false;
  CGameObject* lpPauseOwner = m_lpAppMain->m_lpPauseOwner;
  return !lpPauseOwner || (lpPauseOwner != this && lpPauseOwner != GetOwner());
}

void CGameObject::UpdateStates() {
  ForEachAliveGameObject([](CGameObject* g) {
    // Each call advances each object by one step: Start runs OnStart and becomes Active,
    // DestroyStart becomes Destroying, and Destroy ends in Kill.
    switch (g->m_nState) {
      case eState_Start:
        g->OnStart();
        if (g->m_nState == eState_Destroy) {
          ErrorLog.Out(SJ("CGameObject::SetObjectStateでeState_DestroyなのにeState_Activeが設定された(%d)"),
                       g->m_nType);
        }
        g->m_nState = eState_Active;
        break;
      case eState_Active:
        g->OnActive();
        break;
      case eState_Pause:
        g->OnPause();
        break;
      case eState_DestroyStart:
        g->OnDestroyStart();
        g->m_nState = eState_Destroying;
        break;
      case eState_Destroying:
        g->OnDestroying();
        break;
      case eState_Destroy:
        g->OnDestroy();
        g->Kill();
        break;
      default:
        break;
    }
  });
}

void CGameObject::MoveAll() {
  ForEachAliveGameObject([](CGameObject* g) {
    // Only Active objects move; m_bMoved lets DrawAll skip objects that have not moved yet.
    if (g->m_nState != eState_Active) return;
    g->OnMove();
    g->m_bMoved = true;
  });
}

void CGameObject::DrawAll(int nLayer) {
  ForEachAliveGameObject([nLayer](CGameObject* g) {
    if (!g->IsVisible() || !IsDrawnState(g->m_nState) || g->m_nLayer != nLayer || !g->m_bMoved) return;
    g->OnDraw();
    g->SetSolid(false);
  });
}
