#pragma once

#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectWindow.h"

class CObjectCourtRecordType;

// The court record panel: one item page at a time, sliding in from the right with its
// header. Pages turn sideways over the owned items of the list shown. Opened for presenting,
// it reports the presented item to the interpreter and brings the lawyer's objection.
class CObjectCourtRecordList : public CObjectWindow {
 public:
  static constexpr int kCutInCount = 60;
  static constexpr int kCutInAt = 50;

  void OnInit() override;
  void OnStart() override;
  void OnMove() override;
  void OnDraw() override;
  // The header is the panel's own piece: it answers to the same interpreter.
  void SetScenario(IScenarioInterpreter* lpScenario) override;

  virtual void Open();
  virtual void Close();
  virtual void Prev();
  virtual void Next();
  virtual void SetList(int n);
  virtual int GetList();
  virtual void SetPresentMode(bool b);
  virtual void SetItem(int i);
  virtual int GetItem();
  virtual void Present(int nUnused1, int nUnused2);

  // The page picture of an item of list 0 or 1, -1 for none.
  static int GetPicture(int nList, int nItem);
  // The court's detail picture takes this turn's click (see CObjectCourt::DetailTakesClick).
  bool DetailTakesClick();

  CGameSpriteAnimation m_SizeAnim;
  CObjectCourtRecordType* m_lpHeader = nullptr;
  int m_nHeaderID = -1;
  int m_nSlideIn = 0;
  int m_nSlideOut = 0;
  int m_nCutInCount = 0;
  int m_nCutInAt = 0;
  int m_nList = 0;
  int m_nItem = 0;
  int m_nOldList = -1;
  int m_nOldItem = -1;
  int m_nTurnDir = 0;
  int m_nTurnOffset = 0;
  bool m_bPresentMode = false;

 private:
  void Turn(int nDir);
  // The header while it lives; null once it is gone.
  CObjectCourtRecordType* Header();
};
