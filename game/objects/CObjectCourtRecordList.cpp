/*
 * Runs the court record panel, which shows one item page at a time. OnInit sets it up hidden on
 * sprite set 1, and OnStart spawns the header object and keeps both its pointer and its ID. Each
 * OnMove counts down the slide, page-turn and cut-in timers. Open and Close start opposite slides
 * on the panel and its header and report the event to the owning court and the interpreter. Turn
 * moves m_nItem to the next owned item and keeps the old page, so OnDraw can draw both pages side
 * by side until the turn offset runs out. Present closes the panel, reports the page's picture and
 * arms a countdown that spawns a cut-in.
 */
#include "game/objects/CObjectCourtRecordList.h"

#include "engine/draw/CFastPlane.h"
#include "engine/draw/effects/shape/DrawTarget.h"
#include "engine/foundation/CErrorLog.h"
#include "game/objects/CObjectCourt.h"
#include "game/objects/CObjectCourtRecordType.h"
#include "game/objects/CObjectCutIn.h"
#include "game/objects/CourtRecordTable.h"
#include "game/objects/CourtSupport.h"
#include "game/objects/IScenarioInterpreter.h"
#include "game/objects/ObjectType.h"
#include "platform/sjis.h"

namespace {

// The slide counters start from this value in Open and Close. Each frame OnMove hands them to
// court::Slide together with a step and a limit.
constexpr int kFrames = 20;
constexpr int kSlideStep = 64;
constexpr int kWidth = 640;
// Each frame the turn offset drops by this amount, so a turn that starts at kWidth takes 640 / 64
// = 10 frames.
constexpr int kTurnStep = 64;
constexpr int kRecordSE = 3;

}  // namespace

// Uses motion 8 of the window sprite only as m_SizeAnim, which OnMove reads as the panel's click
// rectangle. A value of -1 in the old list and item means there is no outgoing page to draw.
void CObjectCourtRecordList::OnInit() {
  CObjectWindow::OnInit();
  CGameObject::SetSprite(1);
  if (!GetSpriteBase()) ErrorLog.Out(SJ("CObjectCourtRecordList::OnInitでSPRITE_FIXWINDOWのロードに失敗"));
  court::SetAnim(m_SizeAnim, GetSpriteBase(), 8);
  m_bKillOffScreen = false;
  m_nLayer = 2;
  CSpriteDrawable::SetVisible(false);
  m_nSlideIn = m_nSlideOut = m_nCutInCount = m_nCutInAt = 0;
  m_nList = m_nItem = m_nTurnDir = m_nTurnOffset = 0;
  m_nOldList = m_nOldItem = -1;
  m_bPresentMode = false;
}

// If the header cannot be created, m_lpHeader stays null, and every later Header() call returns
// null so the panel works without a header.
void CObjectCourtRecordList::OnStart() {
  CMoveObject::OnStart();
  auto* lpHeader = dynamic_cast<CObjectCourtRecordType*>(CreateObject(OBJECT_COURTRECORDTYPE));
  if (!lpHeader) return;
  lpHeader->SetOwner(this);
  lpHeader->SetPos(0, -92);
  lpHeader->CSpriteDrawable::SetVisible(true);
  lpHeader->m_nState = eState_Start;
  lpHeader->SetScenario(m_lpScenario);
  m_lpHeader = lpHeader;
  m_nHeaderID = lpHeader->m_nID;
}

void CObjectCourtRecordList::SetScenario(IScenarioInterpreter* lpScenario) {
  CObjectWindow::SetScenario(lpScenario);
  if (CObjectCourtRecordType* lpHeader = Header()) lpHeader->SetScenario(lpScenario);
}

// Once the pointer is cleared, later calls return null straight away without looking the ID up
// again.
CObjectCourtRecordType* CObjectCourtRecordList::Header() {
  // The header is found by its ID, so that a header that has gone is never touched.
  if (m_lpHeader && FindObject(m_nHeaderID) != m_lpHeader) m_lpHeader = nullptr;
  return m_lpHeader;
}

// Returns -1 when the list or the item does not resolve to a record item.
int CObjectCourtRecordList::GetPicture(int nList, int nItem) {
  CourtRecordItem* lpItem = GetCourtRecordItem(nList, nItem);
  return lpItem ? lpItem->nPicture : -1;
}

bool CObjectCourtRecordList::DetailTakesClick() {
  auto* lpCourt = dynamic_cast<CObjectCourt*>(GetOwner());
  return lpCourt && lpCourt->DetailTakesClick();
}

// A click inside the panel's rectangle closes it only while no slide is running and the court's
// detail picture is not taking the click.
void CObjectCourtRecordList::OnMove() {
  CObjectWindow::OnMove();
  const court::Click click = court::ReadClick(m_lpAppMain, m_lpScenario);
  if (click.pushed && !DetailTakesClick() && m_nSlideIn == 0 && m_nSlideOut == 0 &&
      court::IsInside(court::AnimRect(m_SizeAnim, m_nX, m_nY), click.x, click.y)) {
    Close();
    court::PlaySE(m_lpAppMain, kRecordSE);
  }
  // Present sets the count to 60 and the trigger to 50. Only the decrement that starts from 51
  // spawns the cut-in, which is the 10th OnMove after Present. The counter then runs down to 0
  // with no further effect.
  if (m_nCutInCount > 0) {
    const int before = m_nCutInCount--;
    if (before == m_nCutInAt + 1) {
      if (auto* lpCutIn = dynamic_cast<CObjectCutIn*>(CreateObject(OBJECT_CUTIN))) {
        lpCutIn->SetOwner(GetOwner());
        lpCutIn->m_nKind = 1;
        lpCutIn->m_nSpeaker = 0;
        lpCutIn->SetPos(32, 25);
        lpCutIn->SetLife(5, 50);
        lpCutIn->m_nState = eState_Start;
      }
    }
  }
  // Offsets are always set to kWidth, a multiple of kTurnStep, so the last step starts from
  // exactly 64. That step ends the turn and forgets the old page, which makes OnDraw draw a single
  // page again.
  if (m_nTurnOffset > 0) {
    const int before = m_nTurnOffset;
    m_nTurnOffset -= kTurnStep;
    if (before == kTurnStep) {
      m_nTurnDir = 0;
      m_nOldList = m_nOldItem = -1;
    }
  }
  // Open and Close each zero the other counter, so only one slide acts on the x offset at a time:
  // inward with step -64 and limit -640, or outward with step 64 and limit 0.
  int ox = 0, oy = 0;
  GetOffset(&ox, &oy);
  court::Slide(m_nSlideIn, ox, -kSlideStep, -kWidth);
  court::Slide(m_nSlideOut, ox, kSlideStep, 0);
  SetOffset(ox, oy);
}

// The new page is shifted by the turn offset that remains, and the old page is drawn one width
// further on the other side so the two abut. For direction 1 at offset 320, the new page sits at
// x-320 and the old one at x+320.
void CObjectCourtRecordList::OnDraw() {
  if (!CSpriteDrawable::IsVisible() || !g_lpDrawTarget) return;
  CFastPlane* lpPage = court::GetDataPicture(m_lpAppMain, GetPicture(m_nList, m_nItem));
  int px = m_nX;
  if (m_nTurnDir == 1) px = m_nX - m_nTurnOffset;
  if (m_nTurnDir == 2) px = m_nX + m_nTurnOffset;
  if (lpPage) g_lpDrawTarget->BltAuto(lpPage, px, m_nY);
  if (m_nTurnDir == 0) return;
  CFastPlane* lpOld = court::GetDataPicture(m_lpAppMain, GetPicture(m_nOldList, m_nOldItem));
  const int qx = m_nTurnDir == 1 ? m_nX - m_nTurnOffset + kWidth : m_nX + m_nTurnOffset - kWidth;
  if (lpOld) g_lpDrawTarget->BltAuto(lpOld, qx, m_nY);
}

// Restarting the in-slide and zeroing the out-slide lets Open reverse a Close that is still
// running. Event 0 goes to the court and to the interpreter.
void CObjectCourtRecordList::Open() {
  m_nSlideIn = kFrames;
  m_nSlideOut = 0;
  if (CObjectCourtRecordType* lpHeader = Header()) lpHeader->SlideDown();
  if (auto* lpCourt = dynamic_cast<CObjectCourt*>(GetOwner())) lpCourt->OnRecordEvent(0);
  if (m_lpScenario) m_lpScenario->OnCourtEvent(0, 0);
}

// Mirrors Open: it starts the out-slide, raises the header, and reports event 1.
void CObjectCourtRecordList::Close() {
  m_nSlideIn = 0;
  m_nSlideOut = kFrames;
  if (CObjectCourtRecordType* lpHeader = Header()) lpHeader->SlideUp();
  if (auto* lpCourt = dynamic_cast<CObjectCourt*>(GetOwner())) lpCourt->OnRecordEvent(1);
  if (m_lpScenario) m_lpScenario->OnCourtEvent(1, 0);
}

// A list with fewer than two owned items gets no sound and no turn. The item count comes from the
// list's nCount, or 0 when the list does not exist.
void CObjectCourtRecordList::Turn(int nDir) {
  const int count = GetCourtRecordList(m_nList) ? GetCourtRecordList(m_nList)->nCount : 0;
  if (CountOwnedItems(m_nList) < 2) return;
  court::PlaySE(m_lpAppMain, kRecordSE);
  m_nOldList = m_nList;
  m_nOldItem = m_nItem;
  m_nTurnDir = nDir;
  m_nTurnOffset = kWidth;
  // Direction 2 steps backwards; any other direction steps forwards.
  const int step = nDir == 2 ? -1 : 1;
  // At least two items are owned, so this stops within one round.
  do {
    // Steps wrap at both ends. With a count of 5, stepping forward from item 4 lands on 0, and
    // stepping back from 0 lands on 4.
    m_nItem += step;
    if (m_nItem < 0) m_nItem = count - 1;
    if (m_nItem >= count) m_nItem = 0;
  } while (!GetCourtRecordItem(m_nList, m_nItem)->bOwned);
}

void CObjectCourtRecordList::Prev() { Turn(2); }

void CObjectCourtRecordList::Next() { Turn(1); }

// Jumps to index 0 of the new list and retitles the header.
void CObjectCourtRecordList::SetList(int n) {
  m_nItem = 0;
  m_nList = n;
  if (CObjectCourtRecordType* lpHeader = Header()) lpHeader->SetList(n);
}

int CObjectCourtRecordList::GetList() { return m_nList; }

// The header's present button is shown exactly while present mode is on.
void CObjectCourtRecordList::SetPresentMode(bool b) {
  m_bPresentMode = b;
  if (CObjectCourtRecordType* lpHeader = Header()) lpHeader->ShowButton(b);
}

void CObjectCourtRecordList::SetItem(int i) { m_nItem = i; }

int CObjectCourtRecordList::GetItem() { return m_nItem; }

// Does nothing outside present mode. The picture is read before Close, and the interpreter gets
// the close event 1 before the present event 2 that carries the picture.
void CObjectCourtRecordList::Present(int, int) {
  if (!m_bPresentMode) return;
  const int p = GetPicture(m_nList, m_nItem);
  Close();
  if (m_lpScenario) m_lpScenario->OnCourtEvent(2, p);
  m_nCutInCount = kCutInCount;
  m_nCutInAt = kCutInAt;
}
