#pragma once

#include "game/objects/CRegisteredObject.h"
#include "engine/sprite/CSpriteDrawable.h"
#include "platform/win32types.h"

#include <map>

class CAppMain;

// A game object: an ID, a draw layer, a position made of parts, an owner, hit rectangles
// and a per-frame state machine. Objects are made by the object factory and end by
// reaching eState_Destroy; the next DeleteDead frees them.
class CGameObject : public CRegisteredObject, public CSpriteDrawable {
 public:
  enum {
    eState_None = 0,
    eState_Start = 2,
    eState_Active = 3,
    eState_Pause = 4,
    eState_DestroyStart = 5,
    eState_Destroying = 6,
    eState_Destroy = 7,
  };

  CGameObject();
  ~CGameObject() override;

  virtual void OnInit() {}
  virtual void OnStart() {}
  virtual void OnActive() {}
  virtual void OnPause() {}
  virtual void OnDestroyStart() {}
  virtual void OnDestroying() {}
  virtual void OnDestroy() {}
  // Called on the object that was hit; non-zero accepts the hit.
  virtual int OnHit(int nType, CGameObject* lpHitter, int nIndex) { return 0; }
  virtual int GetHitRectCount() { return 1; }
  virtual RECT* GetHitRect(int nIndex);
  virtual RECT* GetCenterRect(int nSize);
  virtual void GetCenter(int* x, int* y);
  virtual bool IsHit(const RECT* lpRect, int nIndex);
  virtual bool IsOutOfScreen();
  virtual bool IsOutOfScreenX();
  virtual bool IsOutOfScreenY();
  virtual bool IsMoveObject() { return false; }

  void SetSprite(int nSprite);
  void SetPos(int x, int y);
  void SetPosition(int x, int y);
  void GetPosition(int* x, int* y) const;
  void SetOffset(int x, int y);
  void GetOffset(int* x, int* y) const;
  void SetOffset2(int x, int y);
  void GetOffset2(int* x, int* y) const;
  void SetOwner(CGameObject* lpOwner);
  CGameObject* GetOwner();
  CGameObject* CreateObject(int nType);
  bool IsPause();

  // The object of that ID while it exists (states 0 to 4), else null.
  static CGameObject* FindObject(int nID);

  // Per-frame walks over the object set.
  static void UpdateStates();
  static void MoveAll();
  static void DrawAll(int nLayer);

  // The last ID given.
  static int IDCount;

  CAppMain* m_lpAppMain = nullptr;
  int m_nKind = 0;
  int m_nDamage = 0;
  int m_nSpeed = 0;
  int m_nLife = 0;
  int m_nValue = 0;
  int m_nLayer = 2;
  int m_nState = eState_None;
  bool m_bHitCheck = false;
  bool m_bHittable = false;
  POINT m_ptPos = {0, 0};
  POINT m_ptOffset = {0, 0};
  POINT m_ptOffset2 = {0, 0};
  POINT m_ptBase = {0, 0};
  int m_nType = 0;
  int m_nDrawMode = 0;
  bool m_bPausable = true;
  int m_nDamageKind = 0;
  bool m_bPierce = false;
  RECT m_rcHit = {0, 0, 0, 0};
  int m_nOwnerID = 0;
  bool m_bMoved = false;

 protected:
  // m_nX, m_nY = the sum of the four position parts.
  void UpdatePosition();

 private:
  static std::map<int, CGameObject*>& IDMap();
  static int NextID();
};
