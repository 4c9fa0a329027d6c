/*
 * Runs the court interface. OnStart creates the record list panel and keeps it by pointer and ID.
 * OnMove reads one click per frame and routes it to the record button, the detail picture, the
 * page and detail buttons and the cursor arrows, and OnDraw draws those pieces in the same layout.
 * m_nRecordState is 0 while the record is closed, 1 on list 0 and 2 on list 1. Created objects are
 * found again by ID on each use, so a destroyed one is skipped or, in Command, made anew.
 */
#include "game/objects/CObjectCourt.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/SpriteDraw.h"
#include "game/objects/CObjectCourtRecordList.h"
#include "game/objects/CObjectCutIn.h"
#include "game/objects/CObjectItemWindow.h"
#include "game/objects/CObjectWindow.h"
#include "game/objects/CourtRecordTable.h"
#include "game/objects/CourtSupport.h"
#include "game/objects/IScenarioInterpreter.h"
#include "game/objects/ObjectType.h"
#include "platform/sjis.h"

namespace {

// kFrames is the count Show and Hide give a slide. kSlideStep and kSlideWidth are the step and
// bound passed to court::Slide in OnMove.
constexpr int kFrames = 20;
constexpr int kSlideStep = 16;
constexpr int kSlideWidth = 160;
// Page and detail buttons sit at these x offsets from the record button, at its y. The arrows use
// fixed screen points, not the object's position.
constexpr int kPageX[2] = {-112, -56};
constexpr int kDetailX = -228;
constexpr POINT kArrow[2] = {{-4, 388}, {604, 388}};
constexpr int kArrowInputWait = 5;
constexpr int kClickSE = 1;
constexpr int kRecordSE = 3;
constexpr int kLabelClosed = 3;

// Layers: the interface draws among the windows; a detail picture covers everything.
constexpr int kLayer = 2;
constexpr int kDetailLayer = 4;

}  // namespace

// Sprite set 1 supplies buttons, shadows and arrows, and set 2 supplies the labels. A missing set
// is logged, but set-up goes on.
void CObjectCourt::OnInit() {
  CObjectWindow::OnInit();
  CGameObject::SetSprite(1);
  if (!GetSpriteBase()) ErrorLog.Out(SJ("CObjectCourt::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
  CSpriteMotion* lpWindow = GetSpriteBase();
  CSpriteMotion* lpText = court::FetchSprite(m_lpAppMain, 2);
  if (!lpText) ErrorLog.Out(SJ("CObjectCourt::OnInitでSPRITE_FIXTEXTのロードに失敗"));
  court::SetAnim(m_ButtonAnim, lpWindow, 4);
  court::SetAnim(m_ButtonShadowAnim, lpWindow, 5);
  court::SetAnim(m_LabelAnim, lpText, kLabelClosed);
  court::SetAnim(m_SubButtonAnim, lpWindow, 6);
  court::SetAnim(m_SubShadowAnim, lpWindow, 7);
  court::SetAnim(m_SubLabelAnim[0], lpText, 4);
  court::SetAnim(m_SubLabelAnim[1], lpText, 5);
  court::SetAnim(m_DetailAnim, lpWindow, 4);
  court::SetAnim(m_DetailShadowAnim, lpWindow, 5);
  court::SetAnim(m_DetailLabelAnim, lpText, 0);
  court::SetAnim(m_ArrowAnim[0], lpWindow, 25);
  court::SetAnim(m_ArrowAnim[1], lpWindow, 26);
  int w = 0, h = 0;
  // The object takes the record button's size only when that size can be read.
  if (GetSpriteSize(&m_ButtonAnim, &w, &h)) {
    m_nSpriteWidth = m_nDrawWidth = w;
    m_nSpriteHeight = m_nDrawHeight = h;
  }
  m_bKillOffScreen = false;
  m_nLayer = kLayer;
  // Starts hidden. IDs of -1 mean the mark and the item window have not been made yet.
  CSpriteDrawable::SetVisible(false);
  m_nRecordState = m_nSlideOut = m_nSlideIn = m_nOrderCursor = 0;
  m_lpDetailPlane = nullptr;
  m_nUnderTestimonyID = m_nItemWindowID = -1;
}

void CObjectCourt::OnStart() {
  CMoveObject::OnStart();
  // The list panel is a separate object owned by this one and started at once. Its ID is kept so
  // GetRecordList can tell when it has been destroyed.
  auto* lpList = dynamic_cast<CObjectCourtRecordList*>(CreateObject(OBJECT_COURTRECORDLIST));
  if (!lpList) return;
  lpList->SetScenario(m_lpScenario);
  lpList->SetOwner(this);
  lpList->SetPos(640, 86);
  lpList->CSpriteDrawable::SetVisible(true);
  lpList->m_nState = eState_Start;
  m_lpRecordList = lpList;
  m_nRecordListID = lpList->m_nID;
}

void CObjectCourt::SetScenario(IScenarioInterpreter* lpScenario) {
  CObjectWindow::SetScenario(lpScenario);
  if (CObjectCourtRecordList* lpList = GetRecordList()) lpList->SetScenario(lpScenario);
}

CObjectCourtRecordList* CObjectCourt::GetRecordList() {
  // Looked up by ID: a panel that has gone is never touched.
  if (m_lpRecordList && FindObject(m_nRecordListID) != m_lpRecordList) m_lpRecordList = nullptr;
  return m_lpRecordList;
}

void CObjectCourt::SetLabel(int nMotion) {
  if (m_LabelAnim.GetMotionTable()) m_LabelAnim.SetMotion(nMotion);
}

void CObjectCourt::OpenState(int nList) {
  // The record opens on the list it last showed; the state follows it, so that the next
  // click on the button switches to the other list.
  m_nRecordState = nList == 1 ? 2 : 1;
  SetLabel(ListLabel(nList));
}

int CObjectCourt::ShownDetail() {
  CObjectCourtRecordList* lpList = GetRecordList();
  if (!lpList) return -1;
  // Reads the item from the record tables by the panel's current list and index. A missing item
  // gives -1, the same as no panel.
  CourtRecordItem* lpItem = GetCourtRecordItem(lpList->GetList(), lpList->GetItem());
  return lpItem ? lpItem->nDetail : -1;
}

void CObjectCourt::GetHitRect(RECT* lpRect) {
  if (lpRect) *lpRect = court::AnimRect(m_ButtonAnim, m_nX, m_nY);
}

RECT CObjectCourt::PageButtonRect(int i) { return court::AnimRect(m_SubButtonAnim, m_nX + kPageX[i], m_nY); }

RECT CObjectCourt::DetailButtonRect() { return court::AnimRect(m_DetailAnim, m_nX + kDetailX, m_nY); }

RECT CObjectCourt::ArrowRect(int i) { return court::AnimRect(m_ArrowAnim[i], kArrow[i].x, kArrow[i].y); }

bool CObjectCourt::ArrowLive(int i) {
  // No arrow takes clicks with cursor mode 0, without an interpreter, or while input is off. Mode
  // 1 enables forward only, 2 back only and 3 both. Back also needs a non-empty label to jump to.
  if (m_nOrderCursor == 0 || !m_lpScenario || !m_lpScenario->IsInputEnabled()) return false;
  if (i == 0) return (m_nOrderCursor == 2 || m_nOrderCursor == 3) && !m_BackLabel.empty();
  return m_nOrderCursor == 1 || m_nOrderCursor == 3;
}

bool CObjectCourt::Covers(int x, int y, bool (*lpTest)(const RECT&, int, int)) {
  // A shown detail picture claims every point, since OnMove closes it on any click.
  if (m_lpDetailPlane) return true;
  RECT rc;
  GetHitRect(&rc);
  if (lpTest(rc, x, y)) return true;
  // Page and detail buttons count only while the record is open, and the detail button only when
  // the shown item has a picture.
  if (m_nRecordState != 0) {
    for (int i = 0; i < 2; ++i)
      if (lpTest(PageButtonRect(i), x, y)) return true;
    if (ShownDetail() >= 0 && lpTest(DetailButtonRect(), x, y)) return true;
  }
  for (int i = 0; i < 2; ++i)
    if (ArrowLive(i) && lpTest(ArrowRect(i), x, y)) return true;
  return false;
}

bool CObjectCourt::HitTest(int x, int y) { return Covers(x, y, court::IsInside); }

bool CObjectCourt::IsOver(int x, int y) { return Covers(x, y, court::IsOver); }

void CObjectCourt::OnMove() {
  CObjectWindow::OnMove();
  // Pressed again only after a turn without the button: a flag of the last turn is spent.
  m_bDetailClosed = false;
  // Every check below tests this same click, in order.
  const court::Click click = court::ReadClick(m_lpAppMain, m_lpScenario);
  if (click.pushed) {
    CObjectCourtRecordList* lpList = GetRecordList();
    RECT button;
    GetHitRect(&button);
    // The record button is ignored while a detail picture is shown, and that click closes the
    // picture instead.
    if (!m_lpDetailPlane && lpList && court::IsInside(button, click.x, click.y)) {
      // Closed opens on the panel's last list, not in present mode. Open switches lists, so state
      // 1 (list 0) becomes state 2 (list 1) and back.
      if (m_nRecordState == 0) {
        lpList->Open();
        lpList->SetPresentMode(false);
        OpenState(lpList->GetList());
        court::PlaySE(m_lpAppMain, kRecordSE);
      } else if (m_nRecordState == 1) {
        m_nRecordState = 2;
        lpList->SetList(1);
        SetLabel(ListLabel(1));
        court::PlaySE(m_lpAppMain, kClickSE);
      } else {
        m_nRecordState = 1;
        lpList->SetList(0);
        SetLabel(ListLabel(0));
        court::PlaySE(m_lpAppMain, kClickSE);
      }
    }
    // Any click closes a shown picture and restores the layer. The else below means the click that
    // opens a picture does not also close it, and m_bDetailClosed lets DetailTakesClick report
    // this turn's click as used.
    if (m_lpDetailPlane) {
      m_lpDetailPlane = nullptr;
      m_bDetailClosed = true;
      m_nLayer = kLayer;
      court::PlaySE(m_lpAppMain, kClickSE);
    } else if (m_nRecordState != 0 && lpList) {
      if (court::IsInside(PageButtonRect(0), click.x, click.y)) lpList->Prev();
      if (court::IsInside(PageButtonRect(1), click.x, click.y)) lpList->Next();
      // ShownDetail is read after paging, so the detail button acts on the item now shown.
      const int detail = ShownDetail();
      if (detail >= 0 && court::IsInside(DetailButtonRect(), click.x, click.y)) {
        m_lpDetailPlane = court::GetDataPicture(m_lpAppMain, detail);
        // The layer rises only if the picture loaded, while the sound plays either way.
        if (m_lpDetailPlane) m_nLayer = kDetailLayer;
        court::PlaySE(m_lpAppMain, kClickSE);
      }
    }
    // Jumping turns input off, which makes ArrowLive(1) false after it, so one click never takes
    // both arrows.
    if (ArrowLive(0) && court::IsInside(ArrowRect(0), click.x, click.y)) {
      m_lpScenario->GotoLabel(m_BackLabel);
      m_lpScenario->SetInputEnabled(false);
      m_lpScenario->SetInputWait(kArrowInputWait);
    }
    if (ArrowLive(1) && court::IsInside(ArrowRect(1), click.x, click.y)) m_lpScenario->NextMessage();
  }
  int ox = 0, oy = 0;
  GetOffset(&ox, &oy);
  // Show sets m_nSlideOut, stepping the x offset by -16 with bound -160. Hide sets m_nSlideIn,
  // stepping it by +16 with bound 0.
  court::Slide(m_nSlideOut, ox, -kSlideStep, -kSlideWidth);
  court::Slide(m_nSlideIn, ox, kSlideStep, 0);
  SetOffset(ox, oy);
}

void CObjectCourt::OnDraw() {
  if (!CSpriteDrawable::IsVisible()) return;
  // Each piece draws as a half-blended shadow 2 pixels down-right, then the sprite, then the
  // label. The two page buttons share one button and shadow animation, so those advance twice per
  // frame.
  BlendBltSpriteNoKey(&m_ButtonShadowAnim, m_nX + 2, m_nY + 2, 128);
  m_ButtonShadowAnim.Next();
  BltSprite(&m_ButtonAnim, m_nX, m_nY);
  m_ButtonAnim.Next();
  AlphaBltSprite(&m_LabelAnim, m_nX + 4, m_nY + 4, 255, 0);
  m_LabelAnim.Next();
  if (m_nRecordState != 0) {
    for (int i = 0; i < 2; ++i) {
      const int bx = m_nX + kPageX[i];
      BlendBltSpriteNoKey(&m_SubShadowAnim, bx + 2, m_nY + 2, 128);
      m_SubShadowAnim.Next();
      BltSprite(&m_SubButtonAnim, bx, m_nY);
      m_SubButtonAnim.Next();
      AlphaBltSprite(&m_SubLabelAnim[i], bx + 12, m_nY + 4, 255, 0);
      m_SubLabelAnim[i].Next();
    }
    if (ShownDetail() >= 0) {
      const int dx = m_nX + kDetailX;
      BlendBltSpriteNoKey(&m_DetailShadowAnim, dx + 2, m_nY + 2, 128);
      m_DetailShadowAnim.Next();
      BltSprite(&m_DetailAnim, dx, m_nY);
      m_DetailAnim.Next();
      AlphaBltSprite(&m_DetailLabelAnim, dx + 4, m_nY + 4, 255, 0);
      m_DetailLabelAnim.Next();
    }
  }
  // The picture is blitted opaque at the screen origin after the buttons, covering them.
  if (m_lpDetailPlane && g_lpDrawTarget) g_lpDrawTarget->BltOpaque(m_lpDetailPlane, 0, 0);
  // Same conditions as ArrowLive, except that the back arrow draws even without a back label.
  if (g_lpDrawTarget && m_nOrderCursor != 0 && m_lpScenario && m_lpScenario->IsInputEnabled()) {
    if (m_nOrderCursor == 2 || m_nOrderCursor == 3) m_ArrowAnim[0].Draw(g_lpDrawTarget, kArrow[0].x, kArrow[0].y);
    if (m_nOrderCursor == 1 || m_nOrderCursor == 3) m_ArrowAnim[1].Draw(g_lpDrawTarget, kArrow[1].x, kArrow[1].y);
  }
}

void CObjectCourt::Show() {
  m_nSlideOut = kFrames;
  m_nSlideIn = 0;
}

void CObjectCourt::Hide() {
  m_nSlideOut = 0;
  m_nSlideIn = kFrames;
}

// Interpreter commands by kind. 0 opens the record in present mode, 1 adds the item whose picture
// is n and opens on it, and 2 and 3 show and hide the item window. 100 and 200 start the testimony
// and interrogation banners, and 101 and 102 show and hide the under-testimony mark. Other kinds
// do nothing.
void CObjectCourt::Command(int nKind, int n) {
  switch (nKind) {
    case 0: {
      CObjectCourtRecordList* lpList = GetRecordList();
      if (!lpList) return;
      lpList->Open();
      lpList->SetPresentMode(true);
      OpenState(lpList->GetList());
      return;
    }
    case 1: {
      // Only list 0 is searched, the first item with picture n is taken, and an unknown n does
      // nothing.
      CourtRecordList* lpRecord = GetCourtRecordList(0);
      int index = -1;
      for (int i = 0; i < lpRecord->nCount && index < 0; ++i)
        if (lpRecord->lpItems[i].nPicture == n) index = i;
      if (index < 0) return;
      lpRecord->lpItems[index].bOwned = 1;
      // Without its panel the record cannot open: the item is still added.
      CObjectCourtRecordList* lpList = GetRecordList();
      if (!lpList) return;
      m_nRecordState = 1;
      lpList->SetList(0);
      lpList->SetItem(index);
      lpList->SetPresentMode(false);
      lpList->Open();
      SetLabel(ListLabel(0));
      return;
    }
    case 2: {
      // The item window is reused while its ID still finds it, otherwise it is made at (16, 16).
      // The sound plays even if creation fails.
      auto* lpWindow = dynamic_cast<CObjectItemWindow*>(FindObject(m_nItemWindowID));
      if (!lpWindow) {
        lpWindow = dynamic_cast<CObjectItemWindow*>(CreateObject(OBJECT_ITEMWINDOW));
        if (lpWindow) {
          lpWindow->SetPos(16, 16);
          lpWindow->m_nState = eState_Start;
          m_nItemWindowID = lpWindow->m_nID;
        }
      }
      if (lpWindow) {
        lpWindow->m_nPicture = n;
        lpWindow->Show();
      }
      court::PlaySE(m_lpAppMain, kRecordSE);
      return;
    }
    case 3:
      if (auto* lpWindow = dynamic_cast<CObjectItemWindow*>(FindObject(m_nItemWindowID))) lpWindow->Hide();
      return;
    case 100:
    case 200:
      if (CGameObject* lpBanner = CreateObject(nKind == 100 ? OBJECT_TESTIMONYSTART : OBJECT_INTERROGATIONSTART)) {
        lpBanner->SetPos(115, 187);
        if (auto* lpWindow = dynamic_cast<CObjectWindow*>(lpBanner)) lpWindow->SetLife(0, 60);
        lpBanner->m_nState = eState_Start;
      }
      return;
    case 101:
      // A mark that still exists is shown again, otherwise a new one is made and its ID kept for
      // kind 102.
      if (CGameObject* lpMark = FindObject(m_nUnderTestimonyID)) {
        lpMark->CSpriteDrawable::SetVisible(true);
      } else if ((lpMark = CreateObject(OBJECT_UNDERTESTIMONY)) != nullptr) {
        lpMark->SetPos(16, 16);
        lpMark->m_nState = eState_Start;
        m_nUnderTestimonyID = lpMark->m_nID;
      }
      return;
    case 102:
      if (CGameObject* lpMark = FindObject(m_nUnderTestimonyID)) lpMark->CSpriteDrawable::SetVisible(false);
      return;
    default:
      return;
  }
}

// Cut-ins belong to this object's owner and sit at x 358 for speaker 1, x 32 for any other.
void CObjectCourt::MakeCutIn(int nKind, int nWho) {
  auto* lpCutIn = dynamic_cast<CObjectCutIn*>(CreateObject(OBJECT_CUTIN));
  if (!lpCutIn) return;
  lpCutIn->SetOwner(GetOwner());
  lpCutIn->m_nKind = nKind;
  lpCutIn->m_nSpeaker = nWho;
  lpCutIn->SetPos(nWho == 1 ? 358 : 32, 25);
  lpCutIn->SetLife(5, 50);
  lpCutIn->m_nState = eState_Start;
}

// Wait and Objection differ only in cut-in kind (0 or 1) and the court event reported (3 or 4),
// and the second argument is ignored.
void CObjectCourt::Wait(int nWho, int) {
  MakeCutIn(0, nWho);
  if (m_lpScenario) m_lpScenario->OnCourtEvent(3, 0);
}

void CObjectCourt::Objection(int nWho, int) {
  MakeCutIn(1, nWho);
  if (m_lpScenario) m_lpScenario->OnCourtEvent(4, 0);
}

void CObjectCourt::OrderCursor(int nMode) { m_nOrderCursor = nMode; }

void CObjectCourt::OrderCursorBackLabel(std::string label) { m_BackLabel = std::move(label); }

// Only kind 1 is handled. The state returns to closed with the closed label, so the next button
// click opens the record again.
void CObjectCourt::OnRecordEvent(int nKind) {
  if (nKind != 1) return;
  m_nRecordState = 0;
  SetLabel(kLabelClosed);
}
