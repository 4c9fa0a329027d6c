#include "game/scenario/CMyScenarioDraw.h"

#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/CPlaneCacheBase.h"
#include "engine/foundation/AppGlobals.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/sprite/CSpriteAnimation.h"
#include "engine/sprite/SpriteDraw.h"
#include "engine/text/CBackLogPage.h"
#include "game/app/CAudioManager.h"
#include "game/scenario/CMessageTextAA.h"
#include "game/scenario/CMessageWindowCallback.h"
#include "game/scenario/CMyScenarioQuery.h"
#include "game/objects/CGameObject.h"
#include "game/objects/CObjectMessageWindow.h"
#include "game/objects/IObjectCourt.h"
#include "game/objects/IObjectMessageWindow.h"
#include "game/objects/IObjectNamePlate.h"
#include "game/objects/IObjectSelect.h"
#include "game/objects/IObjectSentiment.h"
#include "game/objects/IObjectShake.h"
#include "game/objects/IObjectThrust.h"
#include "platform/sjis.h"
#include "platform/winuser.h"

#include <climits>

namespace {

constexpr const char* kGameOverScenario = "data/scenario/gameover.html";
constexpr COLORREF kBackLogColor = 0xC0C0C0;

}  // namespace

CMyScenarioDraw::CMyScenarioDraw() {
  AddWindowHook(this);
  auto* callback = new CMessageWindowCallback;
  callback->SetTarget(CRingPtr<CMyScenarioDraw>(this, false));
  SetChangeListener(CRingPtr<CScenarioChangeListener>(callback));
  m_NextMarkCounter.Set(0, 255, 16);
  m_NextMarkCounter.m_bRoundTrip = true;
  m_NextMarkCounter.Reset();
}

CMyScenarioDraw::~CMyScenarioDraw() { RemoveWindowHook(this); }

void CMyScenarioDraw::AddMessageWindow(int index, IObjectMessageWindow* lpWindow) {
  if (index < 0 || index > 2 || !lpWindow) return;
  if ((int)m_MessageWindows.size() < index + 1) m_MessageWindows.resize(index + 1);
  m_MessageWindows[index].Reset(lpWindow, false);
  lpWindow->SetTextObject(GetTextDraw());
}

void CMyScenarioDraw::AddNamePlate(IObjectNamePlate* lpPlate) {
  if (!lpPlate) return;
  m_NamePlates.emplace_back(lpPlate, false);
  lpPlate->SetTextSource(CRingPtr<CTextSource>(new CTextSource));
  lpPlate->SetTextObject(CRingPtr<CTextDraw>(new CMessageTextAA));
}

void CMyScenarioDraw::ClearObjects() {
  m_MessageWindows.clear();
  m_NamePlates.clear();
  m_lpCourt.Reset();
  m_lpShake.Reset();
  m_lpThrust.Reset();
  m_lpSentiment.Reset();
  m_lpSelect.Reset();
  m_bSelect = false;
}

CMyScenarioQuery* CMyScenarioDraw::GetMyQuery() const { return dynamic_cast<CMyScenarioQuery*>(GetQuery().get()); }

bool CMyScenarioDraw::TakePageTurned() {
  const bool turned = m_bPageTurned;
  m_bPageTurned = false;
  return turned;
}

void CMyScenarioDraw::Reset() { CScenarioDraw::Reset(); }

int CMyScenarioDraw::LoadScenario(std::string file) {
  m_nTextEnd = 0;
  // A new text may reuse the old one's memory: its pages are measured afresh.
  m_lpBalloonChecked = nullptr;
  const int r = CScenarioDraw::LoadScenario(file);
  // A file that cannot be read, or whose first page cannot be, leaves no page whose
  // commands could run; a text that ends on its first page has ended.
  if (m_bTextLoaded && r == eReadPage_OK) ExecuteCommand();
  if (r == eReadPage_End) m_nTextEnd = r;
  if (m_lpTextDraw) m_lpTextDraw->m_dwBackLogColor = kBackLogColor;
  return r;
}

int CMyScenarioDraw::OnMove(CAbstractPlane* plane) {
  // Only the choice window answers choices here: a page whose choice is not up in it (the
  // markup's own choice ranges, or a window closed without an answer) must not hold.
  if (m_bSelect && !(m_lpSelect && m_lpSelect->IsShown())) m_bSelect = false;
  const int r = CScenarioDraw::OnMove(plane);
  if (m_nPageWait > 0 && --m_nPageWait == 0) {
    // The balloons keep the drawer's own window closed.
    m_bWindowOpen = m_nInterfaceMode != 2;
    NextMessage();
  }
  if (m_nInputWait > 0 && --m_nInputWait == 0) m_bInputEnabled = true;
  if (m_lpSentiment && m_lpSentiment->GetCount() == 0 && !m_bGameOver) {
    m_bGameOver = true;
    m_nPageWait = 0;
    m_nInputWait = 0;
    m_bInputEnabled = true;
    m_bWindowOpen = false;
    if (m_lpShake) m_lpShake->Hide();
    if (m_lpThrust) m_lpThrust->Hide();
    m_lpSentiment->MarkIn();
    // A choice left open would hold the new scenario's first page.
    if (m_lpSelect) m_lpSelect->Hide();
    LoadScenario(kGameOverScenario);
  }
  return r;
}

int CMyScenarioDraw::OnDraw(CAbstractPlane* plane) {
  m_bObjectsDrawn = false;
  // The name plates belong to the drawer's window; in the balloon mode, where that window
  // stays closed, they still show the speaker.
  const bool balloons = m_nInterfaceMode == 2;
  const bool held = IsWindowHeld();
  const bool plates = (m_bWindowOpen || balloons) && !held;
  for (CRingPtr<IObjectNamePlate>& plate : m_NamePlates) {
    if (plate) plate->SetVisible(plates);
  }
  // The plates draw with the object layers, before the base hands them the page's number:
  // they learn it first, or a page turned since the last frame would show the previous
  // page's speaker.
  if (plane && plates && m_bShowScene) DrawNamePlate(plane);
  const int r = CScenarioDraw::OnDraw(plane);
  if (!plane) return r;
  if (!m_bShowScene) {
    DrawStandChara(plane);
    DrawFG(plane);
  } else if (!m_bObjectsDrawn) {
    // The base draws the objects only with its own window open: the balloons of mode 2
    // and the court's pieces during a court wait are drawn here instead.
    DrawObjectLayers();
    // The balloons keep that window closed for good, yet their layout places its buttons:
    // they show and take their clicks as over the window.
    if (balloons && !held) DrawButtons(plane);
  }
  if (balloons && m_bShowScene) CheckBalloonFits();
  return r;
}

void CMyScenarioDraw::CheckBalloonFits() {
  CFastPlane* text = m_lpTextDraw ? m_lpTextDraw->GetPlane() : nullptr;
  // A backlog page's lines count from its copy; it was measured when it was read.
  if (!text || m_lpTextDraw->m_vItems.empty() || IsBrowsing()) return;
  if (m_lpTextDraw->m_Source.m_lpCur == m_lpBalloonChecked) return;
  m_lpBalloonChecked = m_lpTextDraw->m_Source.m_lpCur;
  // A page too large for a character plane was named by the layout that cut it, a font size
  // past the int range by the reader.
  if (m_lpTextDraw->IsPageSizeNamed()) return;
  int w = 0, h = 0;
  text->GetSize(&w, &h);
  if (h <= CObjectMessageWindow::kMaxTextHeight) return;
  LogOnce(SJ("CMyScenarioDraw::OnDrawで%sの%d行目からのページが吹き出しに入りきらない(%dピクセル高すぎる)"),
          GetScenarioFile().c_str(), m_lpTextDraw->m_Source.GetLineAt(PageStart()), h - CObjectMessageWindow::kMaxTextHeight);
}

void CMyScenarioDraw::DrawObjectLayers() {
  m_bObjectsDrawn = true;
  CRegisteredObject::ExecuteAll();
  for (int layer = 0; layer <= 2; ++layer) CGameObject::DrawAll(layer);
}

void CMyScenarioDraw::DrawMessageWindow(CAbstractPlane* plane) {
  CScenarioDraw::DrawMessageWindow(plane);
  DrawObjectLayers();
}

int CMyScenarioDraw::NextMessage() {
  if (m_nPageWait > 0) return 0;
  m_NextMarkCounter.Reset();
  CMyScenarioQuery* query = GetMyQuery();
  if (m_nShakeLife > 0 && --m_nShakeLife == 0 && query) query->m_bShake = false;
  if (m_nPresentLife > 0 && --m_nPresentLife == 0 && query) {
    query->m_bPresented = false;
    query->m_nExpectedItem = -1;
    query->m_nPresentedItem = -1;
  }
  const bool browsing = m_lpBackLog && m_lpBackLog->IsBrowsing();
  const int r = CScenarioDraw::NextMessage();
  m_bPageTurned = true;
  // Kept for OnInput: a turn that no input made (a jump, a page wait, an object) would
  // lose the end of the text.
  if (r != 0) m_nTextEnd = r;
  // Only a page really read has commands to run: not a backlog page, not the end.
  if (!browsing && r == 0 && !m_bWaitFade) ExecuteCommand();
  return r;
}

int CMyScenarioDraw::OnInput() {
  // Nothing holds the end of the text, not even the input gate.
  if (m_nTextEnd != 0) return m_nTextEnd;
  if (m_bWaitFade) return CScenarioDraw::OnInput();
  // The picture view is left by the next click or decide key whatever holds the input (an
  // open court record, a choice): nothing else brings the scene back. The base only leaves
  // the view there and reports 0.
  if (!m_bShowScene) return CScenarioDraw::OnInput();
  if (!m_bInputEnabled) {
    // A press held through the shut gate belongs to what shut it (the court record, a
    // cursor arrow): once input is back it must not count as holding to repeat.
    m_bRepeat = false;
    return 0;
  }
  // An open choice holds the page until a choice is made.
  if (m_bSelect && m_lpSelect && m_lpSelect->IsShown()) return 0;
  const int r = CScenarioDraw::OnInput();
  return r != 0 ? r : m_nTextEnd;
}

void CMyScenarioDraw::DrawStandChara(CAbstractPlane* plane) {
  static const int kCentre[kStandCharaCount] = {160, 320, 480};
  CPlaneCacheBase* cache = m_lpStandCharaLoader.get();
  if (!plane || !cache) return;
  for (int i = 0; i < kStandCharaCount; ++i) {
    const int n = GetStandChara(i);
    if (n < 0 || n >= cache->GetCount()) continue;
    CAbstractPlane* pic = CachePlane(cache, n);
    if (!pic || !pic->IsLoaded()) continue;
    int w = 0, h = 0;
    pic->GetSize(&w, &h);
    int x = kCentre[i] - w / 2;
    if (n <= 7) {
      x = 640 - w;
    } else if (n <= 16) {
      x = 0;
    }
    int y = 0;
    if (h < 150) {
      y = (480 - h) / 2;
    } else if (h < 480) {
      y = 480 - h;
    }
    DrawTransition(GetStandCharaEffect(i), plane, pic, x, y, GetStandCharaFade(i), 3);
  }
}

void CMyScenarioDraw::DrawNamePlate(CAbstractPlane* plane) {
  int x = 0, y = 0;
  GetNamePlatePos(&x, &y);
  for (CRingPtr<IObjectNamePlate>& plate : m_NamePlates) {
    if (!plate) continue;
    plate->SetName(GetNamePlate());
    plate->SetPos(x, y);
  }
}

void CMyScenarioDraw::MoveNextMark(CAbstractPlane* plane) { m_NextMarkCounter.Inc(); }

void CMyScenarioDraw::DrawNextMark(CAbstractPlane* plane) {
  if (!m_lpNextMarkAnim) return;
  BlendBltSprite(m_lpNextMarkAnim, m_nNextMarkX, m_nNextMarkY, m_NextMarkCounter.Get());
  m_lpNextMarkAnim->Next();
}

LRESULT CMyScenarioDraw::HookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != WM_MOUSEWHEEL) return 0;
  // Hidden, the scene would turn or read back pages the player cannot see.
  if (!m_bInputEnabled || m_bSelect || !m_bShowScene || IsWindowHeld()) return 1;
  const short delta = (short)HIWORD(wParam);
  if (delta < 0) {
    if (IsBrowsing() || (GetAutoPlay() == 0 && GetDemoPlay() == 0)) NextMessage();
  } else if (m_lpBackLog && m_lpBackLog->PrevPage() == 0) {
    CRingPtr<CBackLogPage> page = m_lpBackLog->GetPage();
    CRingPtr<CTextSource> text = page ? page->GetText() : CRingPtr<CTextSource>();
    if (text) ShowBackLogText(text.get());
  }
  return 1;
}

// ---- sound, all through the audio manager ----

void CMyScenarioDraw::BGMPlay(int n, bool loop) {
  CAudioManager* audio = m_lpAudioManager.get();
  if (audio) {
    if (n == -1) {
      audio->BGMStop();
    } else if (n >= 0 && n < audio->GetBGMLoader()->GetCount()) {
      if (loop) {
        audio->BGMPlay(n);
      } else {
        audio->BGMPlayOnce(n);
      }
    }
  }
  m_nBGM = n;
  m_bBGMLoop = loop;
}

void CMyScenarioDraw::BGMStop() {
  if (m_lpAudioManager) m_lpAudioManager->BGMStop();
  m_nBGM = -1;
}

void CMyScenarioDraw::VoicePlay(int n) {
  CAudioManager* audio = m_lpAudioManager.get();
  if (audio) {
    if (n == -1) {
      audio->VoiceStop();
    } else if (n >= 0 && n < audio->GetVoiceLoader()->GetCount()) {
      audio->VoicePlay(n);
    }
  }
  m_nVoice = n;
}

void CMyScenarioDraw::VoiceStop() {
  if (m_lpAudioManager) m_lpAudioManager->VoiceStop();
  m_nVoice = -1;
}

bool CMyScenarioDraw::IsVoicePlay(int n) {
  CAudioManager* audio = m_lpAudioManager.get();
  if (n == -1 || !audio || !audio->m_bVoice) return false;
  return audio->IsVoicePlay(n);
}

void CMyScenarioDraw::SEPlay(int n, int mode, int interval) {
  CAudioManager* audio = m_lpAudioManager.get();
  if (!audio || n < 0 || n >= audio->GetSELoader()->GetCount()) return;
  if (mode < 0) {
    // INT_MIN has no int negation; it repeats as often as an int can say.
    audio->SEPlayRepeat(n, mode == INT_MIN ? INT_MAX : -mode, interval);
  } else if (mode > 0) {
    audio->SEPlayLoop(n);
  } else {
    audio->SEPlay(n);
  }
}

void CMyScenarioDraw::SEStop(int n) {
  CAudioManager* audio = m_lpAudioManager.get();
  if (!audio) return;
  if (n == -1) {
    audio->GetSELoader()->ReleaseAllByNumber(INT_MAX);
  } else if (n >= 0 && n < audio->GetSELoader()->GetCount()) {
    audio->SEStop(n);
  }
}
