// Wraps the scene controller's frame. When a scene starts a screen change it keeps the old
// picture, lets the new scene draw its first picture into a plane of its own, and then shows
// the old picture with the new one laid over it by a numbered transition at a growing phase,
// while the scenes stand still.
#pragma once

#include "engine/foundation/CRingPtr.h"
#include "engine/foundation/CStepCounter.h"

class CAbstractPlane;
class CSceneControl;

class CScreenTransition {
 public:
  static constexpr int kSnapshotCount = 4;
  static constexpr int kOldPicture = 1;
  static constexpr int kNewPicture = 2;

  CScreenTransition();
  virtual ~CScreenTransition();
  CScreenTransition(const CScreenTransition&) = delete;
  CScreenTransition& operator=(const CScreenTransition&) = delete;

  void SetSceneControl(CRingPtr<CSceneControl> lpSceneControl);
  // Keeps a copy of plane's picture in snapshot k (0 to 3).
  void SetSnapshot(CAbstractPlane* plane, int k);
  void Start(int nNo, int nStep, int nStart, int nEnd);
  // One main-loop turn onto target: 0, or the controller's non-zero result (an exit).
  int Draw(CAbstractPlane* target);

  bool IsActive() const { return m_bActive; }
  int GetPhase() const { return m_Counter.Get(); }
  int GetTransitionNo() const { return m_nTransitionNo; }
  CAbstractPlane* GetSnapshot(int k) const;

 private:
  CRingPtr<CAbstractPlane> m_lpSnapshot[kSnapshotCount];
  bool m_bActive;
  bool m_bNewPicture;
  CStepCounter m_Counter;
  int m_nTransitionNo;
  CRingPtr<CSceneControl> m_lpSceneControl;
};
