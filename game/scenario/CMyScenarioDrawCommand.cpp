// The courtroom command tags and the entry points the interface objects report through.
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/SjisCut.h"
#include "engine/foundation/TextScan.h"
#include "engine/text/ScenarioCommand.h"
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
  const ScenarioCommand<CMyScenarioDraw>* c = MatchCommand(CourtCommands(), &p);
  return !c || c->run(*this, p);
}

IObjectMessageWindow* CMyScenarioDraw::Window(int i) const {
  return i >= 0 && i < (int)m_MessageWindows.size() ? m_MessageWindows[i].get() : nullptr;
}

// Numbers outside their ranges stay without effect, but each is logged.
bool CMyScenarioDraw::Fits(const char* keyword, int v, int first, int last) const {
  if (v >= first && v <= last) return true;
  LogBadNumber(kCommand, keyword, v);
  return false;
}

// The table is the only place a keyword is known: the check of a tag's arguments and the
// run go by the same entry.
const std::vector<ScenarioCommand<CMyScenarioDraw>>& CMyScenarioDraw::CourtCommands() {
  using D = CMyScenarioDraw;
  // A command that only calls an object.
  #define COURT_CALL(keyword, object, call) \
    {keyword, "", [](D& d, const char*) { \
       if (d.object) d.object->call; \
       return true; \
     }}
  static const std::vector<ScenarioCommand<D>> table = {
      {"MesWindowLockOn", "n",
       [](D& d, const char* p) {
         int n = 0;
         if (Num(&p, &n) && d.Fits("MesWindowLockOn", n, 0, 2) && d.Window(n)) d.Window(n)->Lock(true);
         return true;
       }},
      {"MesWindowLockOff", "n",
       [](D& d, const char* p) {
         int n = 0;
         if (Num(&p, &n) && d.Fits("MesWindowLockOff", n, 0, 2) && d.Window(n)) {
           d.Window(n)->Lock(false);
           d.Window(n)->SetVisible(false);
         }
         return true;
       }},
      {"MesWindowType", "nn",
       [](D& d, const char* p) {
         int n = 0, t = 0;
         if (Num(&p, &n) && Num(&p, &t) && d.Fits("MesWindowType", n, 0, 2) && d.Fits("MesWindowType", t, 0, 2)) {
           if (d.Window(n)) d.Window(n)->SetType(t);
           d.m_nCurrentWindow = n;
         }
         return true;
       }},
      {"ChangeInterface", "n",
       [](D& d, const char* p) {
         int n = 0;
         if (Num(&p, &n) && d.Fits("ChangeInterface", n, 0, 2)) d.ChangeInterface(n);
         return true;
       }},
      {"Goto", "l",
       [](D& d, const char* p) {
         const std::string label = GetString(&p);
         // The jump's log lines name this tag; a jump from the page after the label names its own.
         const int outer = d.m_nGotoLine;
         d.m_nGotoLine = d.CommandLine();
         if (!label.empty()) d.GotoLabel(label);
         d.m_nGotoLine = outer;
         return false;
       }},
      {"MesWindowClose", "",
       [](D& d, const char*) {
         for (auto& w : d.m_MessageWindows)
           if (w) w->SetVisible(false);
         return true;
       }},
      {"MesWindowOpen", "",
       [](D& d, const char*) {
         if (d.m_nInterfaceMode != 2 && d.Window(0)) d.Window(0)->SetVisible(true);
         return true;
       }},
      COURT_CALL("ShowCourtRecord", m_lpCourt, Show()),
      COURT_CALL("HideCourtRecord", m_lpCourt, Hide()),
      COURT_CALL("ShowSentiment", m_lpSentiment, Show()),
      COURT_CALL("HideSentiment", m_lpSentiment, Hide()),
      // While the court record is open the buttons stay away; closing it brings back what
      // the scenario asked for meanwhile.
      {"ShowShake", "",
       [](D& d, const char*) {
         if (d.m_bRecordOpen) d.m_bShakeShown = true;
         else if (d.m_lpShake) d.m_lpShake->Show();
         return true;
       }},
      {"HideShake", "",
       [](D& d, const char*) {
         if (d.m_bRecordOpen) d.m_bShakeShown = false;
         else if (d.m_lpShake) d.m_lpShake->Hide();
         return true;
       }},
      {"ShowThrust", "",
       [](D& d, const char*) {
         if (d.m_bRecordOpen) {
           d.m_bThrustShown = true;
         } else {
           if (d.m_lpThrust) d.m_lpThrust->Show();
           if (d.m_lpSentiment) d.m_lpSentiment->MarkOut();
         }
         return true;
       }},
      // The scenarios spell it so; the full word is the same command.
      {"HideThrust", "", HideThrust},
      {"HideThrus", "", HideThrust},
      {"ThrustItem", "n",
       [](D& d, const char* p) {
         int n = 0;
         if (!Num(&p, &n)) return true;
         // Nothing the record holds could ever be the right answer; -1 says so on purpose (no
         // item is right, as after every answer).
         if (n != -1 && !IsRecordItem(n, 0) && !IsRecordItem(n, 1)) d.LogBadNumber(kCommand, "ThrustItem", n);
         if (CMyScenarioQuery* query = d.GetMyQuery()) query->m_nExpectedItem = n;
         return true;
       }},
      {"AddItem", "n",
       [](D& d, const char* p) {
         int n = 0;
         if (!Num(&p, &n)) return true;
         if (!IsRecordItem(n, 0)) d.LogBadNumber(kCommand, "AddItem", n);
         if (d.m_lpCourt) d.m_lpCourt->Command(1, n);
         return true;
       }},
      {"ProsecutorItemShow", "n",
       [](D& d, const char* p) {
         int n = 0;
         if (!Num(&p, &n)) return true;
         if (d.m_lpDataLoader && (n < 0 || n >= d.m_lpDataLoader->GetCount())) {
           d.LogBadNumber(kCommand, "ProsecutorItemShow", n);
         }
         if (d.m_lpCourt) d.m_lpCourt->Command(2, n);
         return true;
       }},
      {"ProsecutorItemHide", "",
       [](D& d, const char*) {
         if (d.m_lpCourt) d.m_lpCourt->Command(3, 0);
         return false;
       }},
      {"TestimonyStart", "",
       [](D& d, const char*) {
         d.m_nPageWait = kPageWait;
         if (d.m_lpCourt) d.m_lpCourt->Command(100, 0);
         return true;
       }},
      COURT_CALL("UunderTestimonyShow", m_lpCourt, Command(101, 0)),
      COURT_CALL("UunderTestimonyHide", m_lpCourt, Command(102, 0)),
      {"InterrogationStart", "",
       [](D& d, const char*) {
         d.m_nPageWait = kPageWait;
         if (d.m_lpCourt) d.m_lpCourt->Command(200, 0);
         return true;
       }},
      COURT_CALL("DecSentiment", m_lpSentiment, Dec()),
      {"LawyerWait", "",
       [](D& d, const char*) {
         d.m_nPageWait = kPageWait;
         if (d.m_lpCourt) d.m_lpCourt->Wait(0, 0);
         return true;
       }},
      {"LawyerObjection", "",
       [](D& d, const char*) {
         d.m_nPageWait = kPageWait;
         if (d.m_lpCourt) d.m_lpCourt->Objection(0, 0);
         return true;
       }},
      {"ProsecutorWait", "",
       [](D& d, const char*) {
         d.m_nPageWait = kPageWait;
         if (d.m_lpCourt) d.m_lpCourt->Wait(1, 0);
         return true;
       }},
      {"ProsecutorObjection", "",
       [](D& d, const char*) {
         d.m_nPageWait = kPageWait;
         if (d.m_lpCourt) d.m_lpCourt->Objection(1, 0);
         return true;
       }},
      COURT_CALL("OrderCursorStart", m_lpCourt, OrderCursor(1)),
      COURT_CALL("OrderCursorEnd", m_lpCourt, OrderCursor(2)),
      COURT_CALL("OrderCursorShow", m_lpCourt, OrderCursor(3)),
      COURT_CALL("OrderCursorHide", m_lpCourt, OrderCursor(0)),
      {"OrderCursorBackLabel", "l",
       [](D& d, const char* p) {
         const std::string label = GetString(&p);
         if (!label.empty() && d.m_lpCourt) d.m_lpCourt->OrderCursorBackLabel(label);
         return true;
       }},
      {"AddSelectItem", "nt",
       [](D& d, const char* p) {
         int n = 0;
         if (!Num(&p, &n)) return true;
         const std::string item = GetString(&p);
         if (item.empty()) return true;
         // A row out of range is named and left out: a menu of such rows alone would offer
         // nothing to click and hold the page for good.
         if (!d.Fits("AddSelectItem", n, 1, 3)) return true;
         if (d.m_lpSelect) {
           d.m_lpSelect->AddSelectItem(n - 1, item);
           d.m_lpSelect->Start();
           // The page holds until the choice is made; without a choice window nothing could
           // ever release it.
           d.m_bSelect = true;
         }
         return true;
       }},
  };
  #undef COURT_CALL
  return table;
}

bool CMyScenarioDraw::HideThrust(CMyScenarioDraw& d, const char*) {
  if (d.m_bRecordOpen) {
    d.m_bThrustShown = false;
  } else {
    if (d.m_lpThrust) d.m_lpThrust->Hide();
    if (d.m_lpSentiment) d.m_lpSentiment->MarkIn();
  }
  return true;
}

const char* CMyScenarioDraw::CommandArgs(const std::string& keyword) const {
  if (const char* args = FindCommandArgs(CourtCommands(), keyword)) return args;
  return CScenarioDraw::CommandArgs(keyword);
}

// The back arrow jumps to its label only when clicked, if ever: the load names a missing one.
// A Goto's label is named by its own jump, with the line of the tag.
const std::vector<const char*>& CMyScenarioDraw::LabelTags() const {
  static const std::vector<const char*> tags = {"OrderCursorBackLabel"};
  return tags;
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
            GetScenarioFile().c_str(), m_nGotoLine, SjisLineCut(label).c_str(), m_nGotoDepth);
    return;
  }
  ++m_nGotoDepth;
  // Only the cursor goes back: the first page's tags are not run again on the way.
  m_lpTextDraw->SeekPosition(0);
  if (JumpLabel(label) != 0) {
    // The reading position is left at the end of the text: the scenario ends there, and
    // the log says which label it missed.
    // A label kept by a tag for a later jump (the back arrow's) was named by the load.
    if (m_nGotoLine > 0) {
      LogOnce(SJ("CMyScenarioDraw::GotoLabelで%sの%d行目のGotoのラベル(%s)がない"), GetScenarioFile().c_str(),
              m_nGotoLine, SjisLineCut(label).c_str());
    } else if (!IsLabelNamedMissing(label)) {
      LogOnce(SJ("CMyScenarioDraw::GotoLabelで%sにラベル(%s)がない"), GetScenarioFile().c_str(),
              SjisLineCut(label).c_str());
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

void CMyScenarioDraw::CloseBackLog() {
  // As the wheel leaves it: the page being read shows again, whole, its tags not run again.
  if (IsBrowsing()) CScenarioDraw::NextMessage();
}

void CMyScenarioDraw::OnShake(int, int) {
  // A press during a wait or with input shut would restart the wait on the same statement.
  if (m_nPageWait > 0 || !m_bInputEnabled) return;
  // A press while reading back presses the statement being read: the wait's page turn must
  // read on from it, not close the back log in its place.
  CloseBackLog();
  if (CMyScenarioQuery* query = GetMyQuery()) query->m_bShake = true;
  m_nShakeLife = 2;
  StartCourtWait();
}

void CMyScenarioDraw::OnThrust(int nKind, int n) {
  if (m_nPageWait > 0 || !m_bInputEnabled) return;
  // As with a shake: the record opens over the statement being read.
  CloseBackLog();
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
