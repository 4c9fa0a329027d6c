#pragma once

// Base of every object that the per-frame walks reach: each instance enters one global
// set ordered by address on construction and leaves it on destruction.
class CRegisteredObject {
 public:
  CRegisteredObject();
  CRegisteredObject(const CRegisteredObject&) = delete;
  CRegisteredObject& operator=(const CRegisteredObject&) = delete;

  virtual void Execute() {}
  virtual void OnDraw() {}
  virtual void OnMove() {}
  virtual void Kill() { m_bAlive = false; }
  virtual int GetPriority() { return 0; }
  virtual ~CRegisteredObject();

  void GetPos(int* x, int* y) const;

  // Execute of every alive object.
  static void ExecuteAll();
  // Kill of every object (alive or not) whose priority is at most nBound.
  static void KillAll(int nBound);
  // Deletes every object that has been killed.
  static void DeleteDead();

  // The walk over the set in address order. Next looks the successor up by address, so
  // objects made or deleted during a walk never leave the walk on a stale position.
  static CRegisteredObject* First();
  static CRegisteredObject* Next(const CRegisteredObject* lpCurrent);
  static int GetObjectCount();

  bool m_bAlive = true;
  int m_nX = 0;
  int m_nY = 0;
  int m_nID = 0;
};
