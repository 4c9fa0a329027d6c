/*
 * Runs each main-loop turn through the scene controller or, during a screen change, in its place.
 * StartChange stores the old picture in snapshot 1 and calls Start from inside the controller's
 * frame. Draw then, in that same turn, has the new scene draw into snapshot 2. From then on it
 * blends snapshot 2 over snapshot 1 with TransitionBlt, without calling the controller, until the
 * counter laps.
 */
#include "game/scenes/CScreenTransition.h"

#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/IPlaneFactory.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/transition/TransitionBlt.h"
#include "game/scenes/CSceneControl.h"
#include "platform/sjis.h"

namespace {

constexpr int kBltOpaque = 0;
constexpr int kFullRate = 255;

// A new screen-kind plane with an empty surface of w x h; null (logged) when none can be made.
CAbstractPlane* NewPlane(int w, int h) {
  // A surface failure is only logged; the plane is still returned and kept.
  CAbstractPlane* plane = CreatePlane();
  if (!plane) {
    ErrorLog.Out(SJ("CScreenTransitionで、Planeの作成に失敗"));
    return nullptr;
  }
  if (plane->CreateSurface(w, h, false) != 0) {
    ErrorLog.Out(SJ("CScreenTransitionで、サーフェスの作成に失敗(%d x %d)"), w, h);
  }
  return plane;
}

}  // namespace

CScreenTransition::CScreenTransition() : m_bActive(false), m_bNewPicture(false), m_nTransitionNo(0) {
  m_Counter.Set(0, 256, 16);
}

CScreenTransition::~CScreenTransition() = default;

void CScreenTransition::SetSceneControl(CRingPtr<CSceneControl> lpSceneControl) {
  m_lpSceneControl = lpSceneControl;
}

CAbstractPlane* CScreenTransition::GetSnapshot(int k) const {
  return (k >= 0 && k < kSnapshotCount) ? m_lpSnapshot[k].get() : nullptr;
}

void CScreenTransition::SetSnapshot(CAbstractPlane* plane, int k) {
  if (k < 0 || k >= kSnapshotCount) {
    ErrorLog.Out(SJ("CScreenTransition::SetSnapshotで、番号(%d)が範囲外"), k);
    return;
  }
  // Released first, so a null plane or a failed copy leaves the slot empty.
  m_lpSnapshot[k].Release();
  if (!plane) return;
  int w = 0, h = 0;
  plane->GetSize(&w, &h);
  CAbstractPlane* copy = NewPlane(w, h);
  if (!copy) return;
  m_lpSnapshot[k].Reset(copy);
  copy->BltOpaque(plane, 0, 0);
}

void CScreenTransition::Start(int nNo, int nStep, int nStart, int nEnd) {
  m_bActive = true;
  m_bNewPicture = true;
  m_nTransitionNo = nNo;
  m_Counter.Set(nStart, nEnd, nStep);
  m_Counter.Reset();
}

int CScreenTransition::Draw(CAbstractPlane* target) {
  CSceneControl* control = m_lpSceneControl.get();
  if (!control || !target) return 0;
  // With transitions off the controller runs every turn and the state set by Start is not looked
  // at.
  if (control->IsNoTransition()) return control->OnFrame(target);

  if (!m_bActive) {
    const int r = control->OnFrame(target);
    if (r != 0) return r;
    // The controller's frame is where a scene calls Start, so this catches a change begun in this
    // very turn.
    if (!m_bActive) return 0;
    if (m_bNewPicture) {
      int w = 0, h = 0;
      target->GetSize(&w, &h);
      m_lpSnapshot[kNewPicture].Reset(NewPlane(w, h));
      // The new scene draws its first picture once more, into the snapshot.
      if (CAbstractPlane* fresh = m_lpSnapshot[kNewPicture].get()) {
        const int r2 = control->OnFrame(fresh);
        if (r2 != 0) return r2;
      }
      m_bNewPicture = false;
    }
  }

  if (CAbstractPlane* old = m_lpSnapshot[kOldPicture].get()) target->BltOpaque(old, 0, 0);
  if (CAbstractPlane* fresh = m_lpSnapshot[kNewPicture].get())
    TransitionBlt(m_nTransitionNo, target, fresh, 0, 0, m_Counter.Get(), kBltOpaque, kFullRate, nullptr);
  // Phase 0 is drawn first. With StartChange's 0 to 256 by 16, the phase grows by 16 each turn
  // until the counter laps.
  m_Counter.IncSaturate();
  if (m_Counter.IsLap()) m_bActive = false;
  return 0;
}
