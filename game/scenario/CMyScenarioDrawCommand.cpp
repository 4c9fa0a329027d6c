// The courtroom command tags and the entry points the interface objects report through.
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/TextScan.h"
#include "engine/text/ScenarioCommandSignature.h"
#include "game/scenario/CMyScenarioDraw.h"
#include "game/scenario/CMyScenarioQuery.h"
#include "game/objects/CourtRecordTable.h"
#include "game/objects/IObjectCourt.h"
#include "game/objects/IObjectMessageWindow.h"
#include "game/objects/IObjectSelect.h"
#include "game/objects/IObjectSentiment.h"
#include "game/objects/IObjectShake.h"
#include "game/objects/IObjectThrust.h"
#include "platform/sjis.h"

namespace {

const char* const kLayoutFile[3] = {
    "data/interface/layout/layout_define_full.txt",
    "data/interface/layout/layout_define_window.txt",
    "data/interface/layout/layout_define_hukidasi.txt",
};
constexpr COLORREF kTextColor[3] = {0xFFFFFF, 0xFFFFFF, 0x23235A};

bool Num(const char** p, int* v) { return GetListNum(p, v, false) == 0; }

constexpr const char* kCommand = "CMyScenarioDraw::ExecuteCommand";

const ScenarioCommandSignature kCourtCommands[] = {
    {"MesWindowLockOn", "n"},  {"MesWindowLockOff", "n"},  {"MesWindowType", "nn"},
    {"ChangeInterface", "n"},  {"Goto", "l"},              {"MesWindowClose", ""},
    {"MesWindowOpen", ""},     {"ShowCourtRecord", ""},    {"HideCourtRecord", ""},
    {"ShowSentiment", ""},     {"HideSentiment", ""},      {"ShowShake", ""},
    {"HideShake", ""},         {"ShowThrust", ""},         {"HideThrus", ""},
    {"HideThrust", ""},        {"ThrustItem", "n"},        {"AddItem", "n"},
    {"ProsecutorItemShow", "n"}, {"ProsecutorItemHide", ""}, {"TestimonyStart", ""},
    {"UunderTestimonyShow", ""}, {"UunderTestimonyHide", ""}, {"InterrogationStart", ""},
    {"DecSentiment", ""},      {"LawyerWait", ""},         {"LawyerObjection", ""},
    {"ProsecutorWait", ""},    {"ProsecutorObjection", ""}, {"OrderCursorStart", ""},
    {"OrderCursorEnd", ""},    {"OrderCursorShow", ""},    {"OrderCursorHide", ""},
    {"OrderCursorBackLabel", "l"}, {"AddSelectItem", "nt"},
};

// An item of the court record's list (0 the evidence, 1 the profiles) shows picture n.
bool IsRecordItem(int n, int list) {
  const CourtRecordList* items = GetCourtRecordList(list);
  for (int i = 0; items && i < items->nCount; ++i) {
    if (items->lpItems[i].nPicture == n) return true;
  }
  return false;
}

}  // namespace

int CMyScenarioDraw::ExecuteCommand() {
  if (!m_lpTextDraw) return 0;
  // The texts are copied first: a jump reads another page into the same lists.
  std::vector<std::string> commands;
  const std::vector<const char*> places = m_lpTextDraw->m_vCommands;
  for (size_t i = 0; i < m_lpTextDraw->m_vCommands.size(); ++i) commands.push_back(m_lpTextDraw->GetCommandText(i));
  m_bInterfaceChanged = false;
  bool ended = false;
  for (size_t i = 0; i < commands.size(); ++i) {
    m_lpCommandPos = places[i];
    if (!Command(commands[i])) {
      ended = true;
      break;
    }
  }
  m_lpCommandPos = nullptr;
  // A page that changes the interface is shown in the new layout; a page that jumped has
  // already been replaced by one read in it.
  if (!ended && m_bInterfaceChanged && m_bTextLoaded) {
    m_bInterfaceChanged = false;
    // The cursor still stands at the page's start, now in the new format.
    m_lpTextDraw->LayoutPage(true);
    m_TypeWriter.Reset();
  }
  return 0;
}

bool CMyScenarioDraw::Command(const std::string& text) {
  const char* p = text.c_str();
  int n = 0, t = 0;
  const int windows = (int)m_MessageWindows.size();
  auto window = [this](int i) -> IObjectMessageWindow* {
    return i >= 0 && i < (int)m_MessageWindows.size() ? m_MessageWindows[i].get() : nullptr;
  };
  CMyScenarioQuery* query = GetMyQuery();
  // Numbers outside their ranges stay without effect, but each is logged.
  auto fits = [this](const char* keyword, int v, int first, int last) {
    if (v >= first && v <= last) return true;
    LogBadNumber(kCommand, keyword, v);
    return false;
  };
  if (MatchKeyword(&p, "MesWindowLockOn")) {
    if (Num(&p, &n) && fits("MesWindowLockOn", n, 0, 2) && n < windows && window(n)) window(n)->Lock(true);
  } else if (MatchKeyword(&p, "MesWindowLockOff")) {
    if (Num(&p, &n) && fits("MesWindowLockOff", n, 0, 2) && n < windows && window(n)) {
      window(n)->Lock(false);
      window(n)->SetVisible(false);
    }
  } else if (MatchKeyword(&p, "MesWindowType")) {
    if (Num(&p, &n) && Num(&p, &t) && fits("MesWindowType", n, 0, 2) && fits("MesWindowType", t, 0, 2)) {
      if (window(n)) window(n)->SetType(t);
      m_nCurrentWindow = n;
    }
  } else if (MatchKeyword(&p, "ChangeInterface")) {
    if (Num(&p, &n) && fits("ChangeInterface", n, 0, 2)) ChangeInterface(n);
  } else if (MatchKeyword(&p, "Goto")) {
    const std::string label = GetString(&p);
    // The jump's log lines name this tag; a jump from the page after the label names its own.
    const int outer = m_nGotoLine;
    m_nGotoLine = CommandLine();
    if (!label.empty()) GotoLabel(label);
    m_nGotoLine = outer;
    return false;
  } else if (MatchKeyword(&p, "MesWindowClose")) {
    for (auto& w : m_MessageWindows)
      if (w) w->SetVisible(false);
  } else if (MatchKeyword(&p, "MesWindowOpen")) {
    if (m_nInterfaceMode != 2 && window(0)) window(0)->SetVisible(true);
  } else if (MatchKeyword(&p, "ShowCourtRecord")) {
    if (m_lpCourt) m_lpCourt->Show();
  } else if (MatchKeyword(&p, "HideCourtRecord")) {
    if (m_lpCourt) m_lpCourt->Hide();
  } else if (MatchKeyword(&p, "ShowSentiment")) {
    if (m_lpSentiment) m_lpSentiment->Show();
  } else if (MatchKeyword(&p, "HideSentiment")) {
    if (m_lpSentiment) m_lpSentiment->Hide();
  } else if (MatchKeyword(&p, "ShowShake")) {
    // While the court record is open the buttons stay away; closing it brings back what
    // the scenario asked for meanwhile.
    if (m_bRecordOpen) m_bShakeShown = true;
    else if (m_lpShake) m_lpShake->Show();
  } else if (MatchKeyword(&p, "HideShake")) {
    if (m_bRecordOpen) m_bShakeShown = false;
    else if (m_lpShake) m_lpShake->Hide();
  } else if (MatchKeyword(&p, "ShowThrust")) {
    if (m_bRecordOpen) {
      m_bThrustShown = true;
    } else {
      if (m_lpThrust) m_lpThrust->Show();
      if (m_lpSentiment) m_lpSentiment->MarkOut();
    }
  } else if (MatchKeyword(&p, "HideThrus")) {
    if (m_bRecordOpen) {
      m_bThrustShown = false;
    } else {
      if (m_lpThrust) m_lpThrust->Hide();
      if (m_lpSentiment) m_lpSentiment->MarkIn();
    }
  } else if (MatchKeyword(&p, "ThrustItem")) {
    if (!Num(&p, &n)) return true;
    // Nothing the record holds could ever be the right answer.
    if (!IsRecordItem(n, 0) && !IsRecordItem(n, 1)) LogBadNumber(kCommand, "ThrustItem", n);
    if (query) query->m_nExpectedItem = n;
  } else if (MatchKeyword(&p, "AddItem")) {
    if (!Num(&p, &n)) return true;
    if (!IsRecordItem(n, 0)) LogBadNumber(kCommand, "AddItem", n);
    if (m_lpCourt) m_lpCourt->Command(1, n);
  } else if (MatchKeyword(&p, "ProsecutorItemShow")) {
    if (!Num(&p, &n)) return true;
    if (m_lpDataLoader && (n < 0 || n >= m_lpDataLoader->GetCount())) LogBadNumber(kCommand, "ProsecutorItemShow", n);
    if (m_lpCourt) m_lpCourt->Command(2, n);
  } else if (MatchKeyword(&p, "ProsecutorItemHide")) {
    if (m_lpCourt) m_lpCourt->Command(3, 0);
    return false;
  } else if (MatchKeyword(&p, "TestimonyStart")) {
    m_nPageWait = kPageWait;
    if (m_lpCourt) m_lpCourt->Command(100, 0);
  } else if (MatchKeyword(&p, "UunderTestimonyShow")) {
    if (m_lpCourt) m_lpCourt->Command(101, 0);
  } else if (MatchKeyword(&p, "UunderTestimonyHide")) {
    if (m_lpCourt) m_lpCourt->Command(102, 0);
  } else if (MatchKeyword(&p, "InterrogationStart")) {
    m_nPageWait = kPageWait;
    if (m_lpCourt) m_lpCourt->Command(200, 0);
  } else if (MatchKeyword(&p, "DecSentiment")) {
    if (m_lpSentiment) m_lpSentiment->Dec();
  } else if (MatchKeyword(&p, "LawyerWait")) {
    m_nPageWait = kPageWait;
    if (m_lpCourt) m_lpCourt->Wait(0, 0);
  } else if (MatchKeyword(&p, "LawyerObjection")) {
    m_nPageWait = kPageWait;
    if (m_lpCourt) m_lpCourt->Objection(0, 0);
  } else if (MatchKeyword(&p, "ProsecutorWait")) {
    m_nPageWait = kPageWait;
    if (m_lpCourt) m_lpCourt->Wait(1, 0);
  } else if (MatchKeyword(&p, "ProsecutorObjection")) {
    m_nPageWait = kPageWait;
    if (m_lpCourt) m_lpCourt->Objection(1, 0);
  } else if (MatchKeyword(&p, "OrderCursorStart")) {
    if (m_lpCourt) m_lpCourt->OrderCursor(1);
  } else if (MatchKeyword(&p, "OrderCursorEnd")) {
    if (m_lpCourt) m_lpCourt->OrderCursor(2);
  } else if (MatchKeyword(&p, "OrderCursorShow")) {
    if (m_lpCourt) m_lpCourt->OrderCursor(3);
  } else if (MatchKeyword(&p, "OrderCursorHide")) {
    if (m_lpCourt) m_lpCourt->OrderCursor(0);
  } else if (MatchKeyword(&p, "OrderCursorBackLabel")) {
    const std::string label = GetString(&p);
    if (!label.empty() && m_lpCourt) m_lpCourt->OrderCursorBackLabel(label);
  } else if (MatchKeyword(&p, "AddSelectItem")) {
    if (!Num(&p, &n)) return true;
    const std::string item = GetString(&p);
    if (item.empty()) return true;
    const bool numbered = fits("AddSelectItem", n, 1, 3);
    if (m_lpSelect) {
      if (numbered) m_lpSelect->AddSelectItem(n - 1, item);
      m_lpSelect->Start();
      // The page holds until the choice is made; without a choice window nothing could
      // ever release it.
      m_bSelect = true;
    }
  }
  return true;
}

const char* CMyScenarioDraw::CommandArgs(const std::string& keyword) const {
  if (const char* args = FindCommandArgs(kCourtCommands, keyword)) return args;
  return CScenarioDraw::CommandArgs(keyword);
}

void CMyScenarioDraw::ChangeInterface(int nMode) {
  if (nMode < 0 || nMode > 2) return;
  m_nInterfaceMode = nMode;
  m_bInterfaceChanged = true;
  SetConfigFile(kLayoutFile[nMode]);
  for (auto& w : m_MessageWindows)
    if (w) w->SetVisible(false);
  // Outside the balloons no window follows a speaker: one left current would show again.
  if (nMode != 2) m_nCurrentWindow = -1;
  IObjectMessageWindow* first = m_MessageWindows.empty() ? nullptr : m_MessageWindows[0].get();
  if (nMode == 1 && first) {
    int x = 0, y = 0;
    GetMessagePos(&x, &y);
    first->SetPos(x, y);
    first->SetVisible(true);
    first->SetType(3);
    first->SetMode(0);
  }
  m_bWindowOpen = nMode != 2;
  if (m_lpTextDraw) {
    for (CTextSource* s : {&m_lpTextDraw->m_Source, &m_lpTextDraw->m_Work}) {
      s->SetFontSize(m_lpTextSource->m_nBaseSize);
      s->m_dwColor = kTextColor[nMode];
    }
  }
}

void CMyScenarioDraw::GotoLabel(std::string label) {
  if (!m_lpTextDraw || !m_bTextLoaded) return;
  if (m_nGotoDepth >= kMaxGotoDepth) {
    LogOnce(SJ("CMyScenarioDraw::GotoLabelで%sの%d行目のGotoでラベル(%s)へのジャンプが%d回続いたので止めました"),
            GetScenarioFile().c_str(), m_nGotoLine, label.c_str(), m_nGotoDepth);
    return;
  }
  ++m_nGotoDepth;
  // Only the cursor goes back: the first page's tags are not run again on the way.
  m_lpTextDraw->SeekPosition(0);
  if (JumpLabel(label) != 0) {
    // The reading position is left at the end of the text: the scenario ends there, and
    // the log says which label it missed.
    if (m_nGotoLine > 0) {
      LogOnce(SJ("CMyScenarioDraw::GotoLabelで%sの%d行目のGotoのラベル(%s)がない"), GetScenarioFile().c_str(),
              m_nGotoLine, label.c_str());
    } else {
      LogOnce(SJ("CMyScenarioDraw::GotoLabelで%sにラベル(%s)がない"), GetScenarioFile().c_str(), label.c_str());
    }
  }
  // The pages before the jump leave the back log; the page jumped to is read after that, so
  // it is kept and the next page can read back to it. Cleared first, the log is no longer
  // browsed either, and the page under the label is consumed as a read page.
  if (m_lpBackLog) m_lpBackLog->Clear();
  SetAutoPlay(0);
  NextMessage();
  --m_nGotoDepth;
}

void CMyScenarioDraw::SetMessageWindow(int nPicture, int nSlot) {
  if (m_nInterfaceMode != 2 || nSlot < 0 || nSlot > 2) return;
  m_nCurrentWindow = nSlot;
}

void CMyScenarioDraw::ClearMessageWindow(int nPicture, int nSlot) {
  if (m_nInterfaceMode != 2 || nSlot < 0 || nSlot > 2) return;
  if (nSlot < (int)m_MessageWindows.size() && m_MessageWindows[nSlot]) m_MessageWindows[nSlot]->SetVisible(false);
  m_nCurrentWindow = -1;
}

void CMyScenarioDraw::StartCourtWait() {
  m_nPageWait = kPageWait;
  m_bWindowOpen = false;
  if (m_lpShake) m_lpShake->Hide();
  if (m_lpThrust) m_lpThrust->Hide();
  if (m_lpSentiment) m_lpSentiment->MarkIn();
}

void CMyScenarioDraw::OnCourtEvent(int nKind, int nValue) {
  CMyScenarioQuery* query = GetMyQuery();
  switch (nKind) {
    case 0:
      m_bRecordOpen = true;
      m_bInputEnabled = false;
      m_bShakeShown = m_lpShake && m_lpShake->IsShown();
      m_bThrustShown = m_lpThrust && m_lpThrust->IsShown();
      if (m_lpShake) m_lpShake->Hide();
      if (m_lpThrust) m_lpThrust->Hide();
      if (m_lpSentiment) m_lpSentiment->MarkIn();
      break;
    case 1:
      m_bRecordOpen = false;
      m_nInputWait = 10;
      if (m_bShakeShown && m_lpShake) m_lpShake->Show();
      if (m_bThrustShown) {
        if (m_lpThrust) m_lpThrust->Show();
        if (m_lpSentiment) m_lpSentiment->MarkOut();
      }
      break;
    case 2:
      if (query) {
        query->m_bPresented = true;
        query->m_nPresentedItem = nValue;
      }
      NextMessage();
      m_nPresentLife = 2;
      StartCourtWait();
      break;
    case 3:
    case 4:
      m_nShakeLife = 2;
      StartCourtWait();
      break;
    default:
      break;
  }
}

void CMyScenarioDraw::OnShake(int, int) {
  // A press during a wait or with input shut would restart the wait on the same statement.
  if (m_nPageWait > 0 || !m_bInputEnabled) return;
  if (CMyScenarioQuery* query = GetMyQuery()) query->m_bShake = true;
  m_nShakeLife = 2;
  StartCourtWait();
}

void CMyScenarioDraw::OnThrust(int nKind, int n) {
  if (m_nPageWait > 0 || !m_bInputEnabled) return;
  if (m_lpCourt) m_lpCourt->Command(nKind, n);
}

void CMyScenarioDraw::SetSelectResult(int nChoice, int) {
  m_nSelectResult = nChoice;
  if (m_lpTextDraw) {
    std::vector<CRingPtr<int>> vars = m_lpTextDraw->GetSelectList();
    if (!vars.empty() && vars[0]) *vars[0] = nChoice;
  }
  m_bSelect = false;
  m_bRepeat = true;
  // As with the drawer's own choices, the click that chose turns the page.
  m_bPageEnd = true;
  if (m_lpSelect) m_lpSelect->Hide();
}
