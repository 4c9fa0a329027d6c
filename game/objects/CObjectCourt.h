#pragma once

#include "engine/sprite/CGameSpriteAnimation.h"
#include "game/objects/CObjectWindow.h"
#include "game/objects/IObjectCourt.h"

#include <string>

class CFastPlane;
class CObjectCourtRecordList;

// The court interface: the court record button at the right edge that opens the record,
// switches its two lists and turns its pages; the detail view of an item; the arrows of
// the statement cursor. It is also the interpreter's entry for the courtroom commands that
// make banners, the under-testimony mark, cut-ins and the prosecutor's item window.
class CObjectCourt : public CObjectWindow, public IObjectCourt {
 public:
  void OnInit() override;
  void OnStart() override;
  void OnMove() override;
  void OnDraw() override;
  // The record panel reports to the same interpreter.
  void SetScenario(IScenarioInterpreter* lpScenario) override;

  void SetVisible(bool bVisible) override { CSpriteDrawable::SetVisible(bVisible); }
  bool IsVisible() override { return CSpriteDrawable::IsVisible(); }
  void Show() override;
  void Hide() override;
  void Command(int nKind, int n) override;
  void Wait(int nWho, int nUnused) override;
  void Objection(int nWho, int nUnused) override;
  void OrderCursor(int nMode) override;
  void OrderCursorBackLabel(std::string label) override;

  // 1: the record panel was closed.
  virtual void OnRecordEvent(int nKind);

  using CObjectWindow::GetHitRect;
  // The court record button: where a click opens the record or switches its list. A point
  // hits when it lies strictly inside.
  void GetHitRect(RECT* lpRect);
  // Whether a click at (x, y) would act on the court interface this frame: the court record
  // button, the page and detail buttons while the record is open, the cursor arrows while
  // they take clicks, and anywhere while a detail picture is shown.
  bool HitTest(int x, int y);
  // The same pieces with their edges (x0 <= x <= x0 + width): the game-play scene keeps a
  // click there from the text.
  bool IsOver(int x, int y);

  // The record panel while it lives, else null.
  CObjectCourtRecordList* GetRecordList();
  // A click now is the detail picture's: it is shown, or this turn's click closed it. The
  // record's own pieces then leave that click alone.
  bool DetailTakesClick() const { return m_lpDetailPlane != nullptr || m_bDetailClosed; }

  CGameSpriteAnimation m_ButtonAnim;
  CGameSpriteAnimation m_ButtonShadowAnim;
  CGameSpriteAnimation m_LabelAnim;
  CGameSpriteAnimation m_SubButtonAnim;
  CGameSpriteAnimation m_SubShadowAnim;
  CGameSpriteAnimation m_SubLabelAnim[2];
  CGameSpriteAnimation m_DetailAnim;
  CGameSpriteAnimation m_DetailShadowAnim;
  CGameSpriteAnimation m_DetailLabelAnim;
  CGameSpriteAnimation m_ArrowAnim[2];
  CFastPlane* m_lpDetailPlane = nullptr;
  // This turn's click closed the detail picture.
  bool m_bDetailClosed = false;
  CObjectCourtRecordList* m_lpRecordList = nullptr;
  int m_nRecordListID = -1;
  int m_nSlideOut = 0;
  int m_nSlideIn = 0;
  int m_nRecordState = 0;
  int m_nOrderCursor = 0;
  std::string m_BackLabel;
  int m_nUnderTestimonyID = -1;
  int m_nItemWindowID = -1;

 private:
  void SetLabel(int nMotion);
  // (x, y) lies on one of the pieces that take clicks now, by the rectangle test given.
  bool Covers(int x, int y, bool (*lpTest)(const RECT&, int, int));
  // Label motion of an open record on list n.
  static int ListLabel(int nList) { return nList == 1 ? 1 : 2; }
  // The record is open on list n: its state and label.
  void OpenState(int nList);
  // The detail picture of the item the panel shows, -1 for none.
  int ShownDetail();
  RECT PageButtonRect(int i);
  RECT DetailButtonRect();
  RECT ArrowRect(int i);
  // Whether arrow i (0 back, 1 forward) takes clicks now.
  bool ArrowLive(int i);
  void MakeCutIn(int nKind, int nWho);
};
