#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/SjisCut.h"
#include "engine/foundation/TextScan.h"
#include "engine/text/CScenarioDraw.h"
#include "engine/text/ScenarioCommand.h"
#include "platform/sjis.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The empty text a drawer reads after a failed load, in place of the dropped image.
const char kNoText[] = "";

// One number of a tag: 0 read, else missing (the closing ">" or other text comes first).
bool Num(const char** p, int* v) { return GetListNum(p, v, false) == 0; }

// Number k (0 the first) of a tag's arguments at p, p left where it was.
bool NumAt(const char* p, int k, int* v) {
  for (int i = 0; i <= k; ++i) {
    if (!Num(&p, v)) return false;
  }
  return true;
}

// An entry of the list of a cache, or -1 (none) when allowed; a drawer without that cache
// cannot tell, so any number passes.
bool InList(CLoadCache* cache, int n, bool noneAllowed) {
  if (n == -1 && noneAllowed) return true;
  return !cache || (n >= 0 && n < cache->GetCount());
}

bool InRange(int n, int end) { return n >= 0 && n < end; }

constexpr const char* kEngineCommand = "CScenarioDraw::ExecuteEngineCommand";


// A tag as the log shows it: its first line, at most 48 bytes.
std::string ShownTag(const std::string& command) {
  return SjisLineCut(command, 48);
}

}  // namespace

const char* CScenarioDraw::CommandArgs(const std::string& keyword) const {
  return FindCommandArgs(EngineCommands(), keyword);
}

void CScenarioDraw::LogOnce(const char* format, ...) const {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (m_bTextUnreadable || m_bCheckQuiet || !m_setReported.insert(buffer).second) return;
  ErrorLog.Out(std::string(buffer));
}

void CScenarioDraw::CheckCommand(const std::string& command) const {
  const char* p = command.c_str();
  SkipSpace(&p);
  // "<!DOCTYPE ...>" and the like are declarations of an HTML file, not commands.
  if (*p == '!') return;
  const char* start = p;
  if (*p == '/') ++p;
  while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) ++p;
  const std::string word(start, p);
  const std::string tag = ShownTag(command);
  const char* file = m_strScenarioFile.c_str();
  const int line = CommandLine();
  const char* args = word.empty() ? nullptr : CommandArgs(word);
  if (!args) {
    LogOnce(SJ("CScenarioDraw::ReadNextPageで%sの%d行目の<%s>は知らないタグ"), file, line, tag.c_str());
    return;
  }
  int k = 0;
  for (const char* a = args; *a; ++a) {
    ++k;
    if (*a == 'l' || *a == 't') {
      if (GetString(&p).empty()) {
        LogOnce(*a == 'l' ? SJ("CScenarioDraw::ReadNextPageで%sの%d行目の<%s>にラベルがない")
                          : SJ("CScenarioDraw::ReadNextPageで%sの%d行目の<%s>に文字列がない"),
                file, line, tag.c_str());
        return;
      }
      continue;
    }
    int v = 0;
    const char* at = p;
    int r = GetListNum(&p, &v, false);
    // An optional number that is not there ends the list: the others are optional too.
    if (r == 1 && *a == 'o') break;
    if (r == 1) {
      LogOnce(SJ("CScenarioDraw::ReadNextPageで%sの%d行目の<%s>の%d番目の数がない"), file, line, tag.c_str(), k);
      return;
    }
    if (r == 0) CheckIntRange(word, k, at, v);
    while (r == 0 && *a == '*') {
      at = p;
      r = GetListNum(&p, &v, false);
      if (r != 0) p = at;
      // A number or what stands in its place: either is the list's next argument.
      if (r != 1) ++k;
      if (r == 0) CheckIntRange(word, k, at, v);
    }
    if (r == 2) {
      LogOnce(SJ("CScenarioDraw::ReadNextPageで%sの%d行目の<%s>の%d番目が数でない"), file, line, tag.c_str(), k);
      return;
    }
  }
  if (!SkipSpaceComma(&p)) {
    LogOnce(SJ("CScenarioDraw::ReadNextPageで%sの%d行目の<%s>の終わりに読まない文字がある"), file, line, tag.c_str());
  }
}

const char* CScenarioDraw::PageStart() const { return m_lpTextDraw ? m_lpTextDraw->PageTextStart() : nullptr; }

int CScenarioDraw::CommandLine() const { return m_lpTextSource ? m_lpTextSource->GetLineAt(m_lpCommandPos) : 0; }

void CScenarioDraw::CheckIntRange(const std::string& keyword, int k, const char* at, int v) const {
  const std::string digits = m_PastInts.Read(at, v, m_lpCommandPos);
  if (digits.empty()) return;
  LogOnce(SJ("CScenarioDraw::ReadNextPageで%sの%d行目の%sの%d番目の数%sがintの範囲外"), m_strScenarioFile.c_str(),
          CommandLine(), keyword.c_str(), k, digits.c_str());
}

void CScenarioDraw::LogBadNumber(const char* where, const char* keyword, int n) const {
  // A number past the int range was named as written where the tag's check read it: one
  // mistake, one line, and not with the int it was held at.
  if (m_PastInts.Named(m_lpCommandPos, n)) return;
  LogOnce(SJ("%sで%sの%d行目の%sの番号%dが範囲外"), where, m_strScenarioFile.c_str(), CommandLine(), keyword, n);
}

void CScenarioDraw::DropText() {
  m_bTextLoaded = false;
  m_lpTextNul = nullptr;
  m_lpTextSource->SetText(kNoText);
  if (!m_lpTextDraw) return;
  m_lpTextDraw->m_Source = *m_lpTextSource;
  m_lpTextDraw->m_Work = *m_lpTextSource;
  m_lpTextDraw->m_vItems.clear();
  m_lpTextDraw->m_vCommands.clear();
  m_lpTextDraw->m_vSelect.clear();
}

int CScenarioDraw::LoadScenario(std::string file) {
  Reset();
  m_strScenarioFile = file;
  m_setReported.clear();
  m_PastInts.Clear();
  m_bTextUnreadable = false;
  m_lpFitChecked = nullptr;
  if (m_lpTextDraw) m_lpTextDraw->SetTextName(file);
  if (m_lpFileObject->Read(file) != 0) {
    // The file object let go of the previous image: nothing may read it any more.
    DropText();
    m_bSelect = false;
    return 1;
  }
  m_bTextLoaded = true;
  const char* text = TextPastMark();
  m_lpTextSource->SetText(text);
  CheckFile(text);
  // The first page of a new file types out like every other page.
  m_TypeWriter.Reset();
  if (!m_lpTextDraw) return eReadPage_End;
  m_lpTextDraw->m_Source = *m_lpTextSource;
  m_lpTextDraw->m_Work = *m_lpTextSource;
  return ReadNextPage();
}

int CScenarioDraw::ReadNextPage() {
  if (!m_lpTextDraw || !m_bTextLoaded) return eReadPage_End;
  CTextDraw& td = *m_lpTextDraw;
  if (const int r = td.LayoutPage(true); r != 0) {
    // A page the end of the file cuts off is never shown; the reader must know why.
    // Not at a NUL inside the file, which the load reported; a page of blanks is none.
    const bool atEnd = td.m_Work.m_lpCur && *td.m_Work.m_lpCur == '\0' && td.m_Work.m_lpCur != m_lpTextNul;
    const char* start = PageStart();
    if (r == eTextDraw_End && atEnd && start && *start && (!td.m_vItems.empty() || !td.m_vCommands.empty()) &&
        !IsBrowsing() && !m_bTextUnreadable && !m_bNoPage) {
      ErrorLog.Out(SJ("CScenarioDraw::ReadNextPageで%sが%d行目からのページの途中で終わっている"),
                   m_strScenarioFile.c_str(), td.m_Source.GetLineAt(start));
    }
    return eReadPage_End;
  }
  // Until OnMove has shown all of the new page, no state of the page before may turn it.
  m_bPageEnd = false;
  if (m_nReadLimit != -1 && td.m_Source.GetPos() >= m_nReadLimit) return eReadPage_Limit;
  if (IsBrowsing()) return eReadPage_OK;
  for (size_t i = 0; i < td.m_vCommands.size(); ++i) {
    const std::string command = td.GetCommandText(i);
    const char* p = command.c_str();
    if (!m_strJumpLabel.empty() && MatchKeyword(&p, "JUMPLABEL") && GetString(&p) == m_strJumpLabel) {
      return eReadPage_JumpLabel;
    }
    m_lpCommandPos = td.m_vCommands[i];
    // A tag that runs on into another tag was named by the reader; the text it took in is
    // no argument to complain of, but its numbers past the int range are recorded all the
    // same. Line ends inside a tag are blanks like any other.
    m_bCheckQuiet = command.find('<') != std::string::npos;
    CheckCommand(command);
    m_bCheckQuiet = false;
    ExecuteEngineCommand(command);
  }
  m_lpCommandPos = nullptr;
  if (m_lpBackLog->IsEnable() && !td.m_vItems.empty()) m_lpBackLog->AddPage(td.m_Source, &td.m_Work);
  // A page counts as holding choices only when one of its ranges can be clicked: a range
  // without items would hold the page for ever.
  m_bSelect = false;
  const int count = (int)td.m_vItems.size();
  for (size_t k = 0; k + 1 < td.m_vSelect.size(); k += 2) {
    const int first = td.m_vSelect[k], end = td.m_vSelect[k + 1];
    if (first >= 0 && first < end && end <= count) m_bSelect = true;
  }
  m_nSelect = 0;
  return eReadPage_OK;
}

int CScenarioDraw::NextMessage() {
  if (m_bWaitFade) return 0;
  m_bTypeWriter = false;
  if (m_bNextMark) {
    m_NextMarkCount.m_bBackward = false;
    m_NextMarkCount.m_nCurrent = m_NextMarkCount.m_nEnd / 2;
  }
  const bool browsing = IsBrowsing();
  if (!browsing && m_lpTextDraw) m_lpTextDraw->m_Source = m_lpTextDraw->m_Work;
  int r = ReadNextPage();
  if (r == eReadPage_OK || IsFadeEnd()) {
    if (browsing) {
      m_TypeWriter.m_nCurrent = m_TypeWriter.m_nEnd;
    } else {
      m_TypeWriter.Reset();
    }
  } else {
    m_bWaitFade = true;
    r = 0;
  }
  m_lpBackLog->SetBrowsing(false);
  return r;
}

int CScenarioDraw::JumpLabel(const std::string& label) {
  if (!m_lpTextDraw || !m_bTextLoaded) return 1;
  CTextDraw& td = *m_lpTextDraw;
  for (;;) {
    const int r = td.SkipPage();
    for (size_t i = 0; i < td.m_vCommands.size(); ++i) {
      const std::string command = td.GetCommandText(i);
      const char* p = command.c_str();
      if (MatchKeyword(&p, "JUMPLABEL") && GetString(&p) == label) return 0;
    }
    // A label on the last page (no page break behind it) still counts.
    if (r != 0) return 1;
    td.m_Source = td.m_Work;
  }
}

int CScenarioDraw::SeekPosition(int pos) {
  if (!m_lpTextDraw || !m_bTextLoaded) return 1;
  const int r = m_lpTextDraw->SeekPosition(pos);
  if (r != 0) return r;
  return ReadNextPage();
}

int CScenarioDraw::SeekPage(int n) {
  m_lpBackLog->SetBrowsing(false);
  if (m_lpBackLog->SkipPage(n) != 0) return 1;
  CRingPtr<CBackLogPage> page = m_lpBackLog->GetPage();
  CRingPtr<CTextSource> text = page ? page->GetText() : CRingPtr<CTextSource>();
  if (!text) return 1;
  return ShowBackLogText(text.get());
}

int CScenarioDraw::ShowBackLogText(CTextSource* page) {
  if (!m_lpTextDraw || !page) return eReadPage_End;
  CTextDraw& td = *m_lpTextDraw;
  // Both cursors come back: the reading cursor must not stay inside the backlog's copy,
  // which the backlog may free.
  const CTextSource source = td.m_Source;
  const CTextSource work = td.m_Work;
  const bool loaded = m_bTextLoaded;
  td.m_Source = *page;
  td.m_bBackLog = true;
  m_bTextLoaded = true;
  const int r = ReadNextPage();
  m_bTextLoaded = loaded;
  td.m_bBackLog = false;
  td.m_Source = source;
  td.m_Work = work;
  return r;
}

void CScenarioDraw::ReleaseCache() {
  for (CLoadCache* c : {(CLoadCache*)m_lpBGLoader.get(), (CLoadCache*)m_lpStandCharaLoader.get(),
                        (CLoadCache*)m_lpFaceLoader.get(), (CLoadCache*)m_lpNamePlateLoader.get(),
                        (CLoadCache*)m_lpButtonLoader.get()}) {
    if (c) c->ReleaseAllByNumber(INT_MAX);
  }
  struct Aging {
    CLoadCache* cache;
    int bound;
  };
  for (const Aging& a : {Aging{m_lpSELoader.get(), 5}, Aging{m_lpBGMLoader.get(), 1}, Aging{m_lpVoiceLoader.get(), 5}}) {
    if (!a.cache) continue;
    a.cache->IncIdle();
    a.cache->ReleaseAllIdle(a.bound);
  }
}

void CScenarioDraw::BGMPlay(int n, bool loop) {
  CRingPtr<CSoundLoader> bgm = GetBGMLoader();
  if (bgm) {
    if (n == -1) {
      bgm->StopCurrent();
    } else if (n >= 0 && n < bgm->GetCount()) {
      if (loop) {
        bgm->PlayLoop(n);
      } else {
        bgm->Play(n);
      }
    }
  }
  m_nBGM = n;
  m_bBGMLoop = loop;
}

void CScenarioDraw::BGMStop() {
  if (CRingPtr<CSoundLoader> bgm = GetBGMLoader()) bgm->StopCurrent();
  m_nBGM = -1;
}

void CScenarioDraw::VoicePlay(int n) {
  if (CRingPtr<CSoundLoader> voice = GetVoiceLoader()) {
    if (n == -1) {
      voice->StopCurrent();
    } else if (n >= 0 && n < voice->GetCount()) {
      voice->Play(n);
    }
  }
  m_nVoice = n;
}

void CScenarioDraw::VoiceStop() {
  if (CRingPtr<CSoundLoader> voice = GetVoiceLoader()) voice->StopCurrent();
  m_nVoice = -1;
}

bool CScenarioDraw::IsVoicePlay(int n) {
  CRingPtr<CSoundLoader> voice = GetVoiceLoader();
  if (n == -1 || !voice || n < 0 || n >= voice->GetCount()) return false;
  return voice->IsPlay(n);
}

void CScenarioDraw::SEPlay(int n, int mode, int interval) {
  CRingPtr<CSELoader> se = GetSELoader();
  if (!se || n < 0 || n >= se->GetCount()) return;
  if (mode < 0) {
    // INT_MIN has no int negation; it repeats as often as an int can say.
    se->PlayRepeat(n, mode == INT_MIN ? INT_MAX : -mode, interval);
  } else if (mode > 0) {
    se->PlayLoopIfStopped(n);
  } else {
    se->PlayIfStopped(n);
  }
}

void CScenarioDraw::SEStop(int n) {
  CRingPtr<CSELoader> se = GetSELoader();
  if (!se) return;
  if (n == -1) {
    se->ReleaseAllByNumber(INT_MAX);
  } else if (n >= 0 && n < se->GetCount()) {
    se->Stop(n);
  }
}

bool CScenarioDraw::ExecuteEngineCommand(const std::string& command) {
  const char* p = command.c_str();
  const ScenarioCommand<CScenarioDraw>* c = MatchCommand(EngineCommands(), &p);
  if (!c) return false;
  c->run(*this, p);
  return true;
}

void CScenarioDraw::CheckNumber(const char* p, const char* keyword, int k, bool fits(const CScenarioDraw&, int)) const {
  int v = 0;
  if (NumAt(p, k, &v) && !fits(*this, v)) LogBadNumber(kEngineCommand, keyword, v);
}

// The table is the only place a keyword is known: the check of a tag's arguments and the
// run go by the same entry. Numbers outside their lists stay without effect as ever, but
// not unreported; tags switched off do nothing, so they have nothing to report either.
const std::vector<ScenarioCommand<CScenarioDraw>>& CScenarioDraw::EngineCommands() {
  using D = CScenarioDraw;
  static auto bg = [](const D& d, int v) { return InList(d.m_lpBGLoader.get(), v, true); };
  static const std::vector<ScenarioCommand<D>> table = {
      {"BGCG", "ooo",
       [](D& d, const char* p) {
         if (!d.m_bCGEnable) return true;
         d.CheckNumber(p, "BGCG", 0, bg);
         d.CommandBGCG(p);
         return true;
       }},
      {"FGCG", "ooo",
       [](D& d, const char* p) {
         if (!d.m_bCGEnable) return true;
         d.CheckNumber(p, "FGCG", 0, bg);
         d.CommandFGCG(p);
         return true;
       }},
      {"LayerCG", "nooooo",
       [](D& d, const char* p) {
         if (!d.m_bCGEnable) return true;
         d.CheckNumber(p, "LayerCG", 0, [](const D&, int v) { return InRange(v, kLayerCount); });
         d.CheckNumber(p, "LayerCG", 1, bg);
         d.CommandLayerCG(p);
         return true;
       }},
      {"StandCharaIn", "nnoo",
       [](D& d, const char* p) {
         if (!d.m_bStandCharaEnable) return true;
         d.CheckNumber(p, "StandCharaIn", 0,
                       [](const D& d, int v) { return InList(d.m_lpStandCharaLoader.get(), v, true); });
         d.CheckNumber(p, "StandCharaIn", 1, [](const D&, int v) { return InRange(v, kStandCharaCount); });
         d.CommandStandCharaIn(p);
         return true;
       }},
      {"StandCharaOut", "no",
       [](D& d, const char* p) {
         d.CheckNumber(p, "StandCharaOut", 0, [](const D&, int v) { return InRange(v, kStandCharaCount); });
         d.CommandStandCharaOut(p);
         return true;
       }},
      {"NamePlate", "o",
       [](D& d, const char* p) {
         d.CheckNumber(p, "NamePlate", 0, [](const D& d, int v) { return InList(d.m_lpNamePlateLoader.get(), v, true); });
         int n = 0;
         d.m_nNamePlate = Num(&p, &n) ? n : -1;
         return true;
       }},
      {"FaceMark", "no",
       [](D& d, const char* p) {
         d.CheckNumber(p, "FaceMark", 0, [](const D&, int v) { return InRange(v, kFaceMarkCount); });
         d.CheckNumber(p, "FaceMark", 1, [](const D& d, int v) { return InList(d.m_lpFaceLoader.get(), v, true); });
         int i = 0, n = 0;
         if (Num(&p, &i) && InRange(i, kFaceMarkCount)) d.m_anFaceMark[i] = Num(&p, &n) ? n : -1;
         return true;
       }},
      {"SEPLAY", "noo",
       [](D& d, const char* p) {
         d.CheckNumber(p, "SEPLAY", 0, [](const D& d, int v) { return InList(d.m_lpSELoader.get(), v, false); });
         int n = 0, mode = 0, interval = 0;
         if (Num(&p, &n)) {
           if (Num(&p, &mode)) Num(&p, &interval);
           d.SEPlay(n, mode, interval);
         }
         return true;
       }},
      {"SESTOP", "n",
       [](D& d, const char* p) {
         d.CheckNumber(p, "SESTOP", 0, [](const D& d, int v) { return InList(d.m_lpSELoader.get(), v, true); });
         int n = 0;
         if (Num(&p, &n)) d.SEStop(n);
         return true;
       }},
      {"BGMPLAY", "no",
       [](D& d, const char* p) {
         if (!d.m_bBGMEnable) return true;
         d.CheckNumber(p, "BGMPLAY", 0, [](const D& d, int v) { return InList(d.m_lpBGMLoader.get(), v, true); });
         int n = 0, loop = 1;
         if (Num(&p, &n)) {
           Num(&p, &loop);
           d.BGMPlay(n, loop != 0);
         }
         return true;
       }},
      {"BGMSTOP", "",
       [](D& d, const char*) {
         d.BGMStop();
         return true;
       }},
      {"VOICEPLAY", "n",
       [](D& d, const char* p) {
         d.CheckNumber(p, "VOICEPLAY", 0, [](const D& d, int v) { return InList(d.m_lpVoiceLoader.get(), v, true); });
         int n = 0;
         if (Num(&p, &n) && !d.m_bSkip) d.VoicePlay(n);
         return true;
       }},
      {"/AUTOPLAY", "",
       [](D& d, const char*) {
         d.m_nAutoPlay = d.m_nAutoCount = 0;
         return true;
       }},
      {"AUTOPLAY", "*",
       [](D& d, const char* p) {
         int n = 0;
         while (Num(&p, &n)) d.m_nAutoPlay = d.m_nAutoCount = d.PlayCount("AUTOPLAY", n);
         return true;
       }},
      {"/DEMOPLAY", "",
       [](D& d, const char*) {
         d.m_nDemoPlay = d.m_nDemoCount = 0;
         return true;
       }},
      {"DEMOPLAY", "*",
       [](D& d, const char* p) {
         int n = 0;
         while (Num(&p, &n)) d.m_nDemoPlay = d.m_nDemoCount = d.PlayCount("DEMOPLAY", n);
         return true;
       }},
      // Only looked for by JumpLabel.
      {"JUMPLABEL", "l", [](D&, const char*) { return true; }},
      {"EFFECTON", "nnnno",
       [](D& d, const char* p) {
         d.CheckNumber(p, "EFFECTON", 0, [](const D&, int v) { return InRange(v, kEffectSlotCount); });
         d.CommandEffectOn(p);
         return true;
       }},
      {"EFFECTCHANGE", "nnno",
       [](D& d, const char* p) {
         d.CheckNumber(p, "EFFECTCHANGE", 0, [](const D&, int v) { return InRange(v, kEffectSlotCount); });
         d.CommandEffectChange(p);
         return true;
       }},
      {"EFFECTOFF", "n",
       [](D& d, const char* p) {
         d.CheckNumber(p, "EFFECTOFF", 0, [](const D&, int v) { return InRange(v, kEffectSlotCount); });
         int s = 0;
         if (Num(&p, &s) && InRange(s, kEffectSlotCount)) {
           d.m_vEffect[s].Release();
           d.m_aEffectSlot[s].m_bActive = false;
         }
         return true;
       }},
      {"EFFECTBG", "nn",
       [](D& d, const char* p) {
         d.CheckNumber(p, "EFFECTBG", 0, [](const D&, int v) { return InRange(v, kEffectSlotCount); });
         d.CheckNumber(p, "EFFECTBG", 1, [](const D& d, int v) { return InList(d.m_lpBGLoader.get(), v, false); });
         int s = 0, n = 0;
         if (Num(&p, &s) && Num(&p, &n) && InRange(s, kEffectSlotCount) && d.m_vEffect[s]) {
           if (CAbstractPlane* picture = CachePlane(d.m_lpBGLoader.get(), n)) {
             d.m_vEffect[s]->SetSource(picture);
             d.m_aEffectSlot[s].m_nPicture = n;
           }
         }
         return true;
       }},
      {"GAMEOPTION", "nn",
       [](D& d, const char* p) {
         d.CheckNumber(p, "GAMEOPTION", 0, [](const D&, int v) { return InRange(v, kGameOptionCount); });
         int i = 0, v = 0;
         if (Num(&p, &i) && Num(&p, &v) && InRange(i, kGameOptionCount)) d.m_anGameOption[i] = v;
         return true;
       }},
      {"SetReadPosition", "n",
       [](D& d, const char* p) {
         int n = 0;
         if (Num(&p, &n)) d.m_TypeWriter.SetStart(n);
         return true;
       }},
      {"/TypeWriter", "", [](D&, const char*) { return true; }},
      {"TypeWriter", "n",
       [](D& d, const char* p) {
         // Its sound plays with every letter; it is named here, once for the tag.
         d.CheckNumber(p, "TypeWriter", 0, [](const D& d, int v) { return InList(d.m_lpSELoader.get(), v, false); });
         int n = 0;
         if (Num(&p, &n)) {
           d.m_bTypeWriter = true;
           d.m_nTypeWriterWait = kTypeWriterWait;
           d.m_nTypeWriterSE = n;
         }
         return true;
       }},
  };
  return table;
}

// A negative frame count would never come round; it is read as off, and said.
int CScenarioDraw::PlayCount(const char* keyword, int n) const {
  if (n >= 0) return n;
  LogBadNumber(kEngineCommand, keyword, n);
  return 0;
}

namespace {

// A step of 0 would hold the picture at phase 0 for ever.
int FadeStep(const char** p) {
  int s = 0;
  if (!Num(p, &s) || s == 0) return CScenarioDraw::kDefaultFadeStep;
  return s;
}

}  // namespace

void CScenarioDraw::CommandBGCG(const char* p) {
  m_nBGPrev = m_bBGFromBlank ? -1 : m_nBG;
  m_bBGFromBlank = false;
  m_nFG = m_nFGPrev = -1;
  int n = 0, t = 0;
  if (!Num(&p, &n)) {
    m_nBG = -1;
  } else {
    m_nBG = n;
    if (!Num(&p, &t)) {
      m_nBGEffect = 0;
      m_BGFade.m_nCurrent = 256;
    } else {
      m_nBGEffect = t;
      m_BGFade.m_nCurrent = 0;
      // Its frames count from here, not from where a step back before it was cut short.
      m_BGFade.m_nSubStep = 0;
      m_BGFade.SetStep(FadeStep(&p));
    }
  }
  if (m_lpChangeListener) m_lpChangeListener->OnBGChange(&m_nBGEffect, &m_BGFade, &m_nBG);
}

void CScenarioDraw::CommandFGCG(const char* p) {
  m_nFGPrev = m_nFG;
  int n = 0, t = 0;
  if (!Num(&p, &n)) {
    m_nFG = -1;
    return;
  }
  m_nFG = n;
  if (!Num(&p, &t)) {
    m_nFGEffect = 0;
    m_FGFade.m_nCurrent = 256;
  } else {
    m_nFGEffect = t;
    m_FGFade.m_nCurrent = 0;
    m_FGFade.SetStep(FadeStep(&p));
  }
  if (m_lpChangeListener) m_lpChangeListener->OnFGChange(&m_nFGEffect, &m_FGFade, &m_nFG);
}

void CScenarioDraw::CommandLayerCG(const char* p) {
  int i = 0, n = 0, t = 0;
  if (!Num(&p, &i) || i < 0 || i >= kLayerCount) return;
  m_anLayerPrev[i] = m_anLayer[i];
  if (!Num(&p, &n)) {
    m_anLayer[i] = -1;
    return;
  }
  m_anLayer[i] = n;
  if (!Num(&p, &t)) {
    m_anLayerEffect[i] = 0;
    m_aLayerFade[i].m_nCurrent = 256;
  } else {
    m_anLayerEffect[i] = t;
    m_aLayerFade[i].m_nCurrent = t == 0 ? 256 : 0;
    int v = 0;
    m_anLayerX[i] = Num(&p, &v) ? v : 0;
    m_anLayerY[i] = Num(&p, &v) ? v : 0;
    m_anLayerScroll[i] = Num(&p, &v) ? v : 0;
    m_anLayerScrollPos[i] = 0;
  }
  int layer = i;
  if (m_lpChangeListener) {
    m_lpChangeListener->OnLayerChange(&m_anLayerEffect[i], &m_aLayerFade[i], &m_anLayer[i], &layer);
  }
}

void CScenarioDraw::CommandStandCharaIn(const char* p) {
  int n = 0, pos = 0, t = 0;
  if (!Num(&p, &n) || !Num(&p, &pos) || pos < 0 || pos >= kStandCharaCount) return;
  m_anStandChara[pos] = n;
  CStepCounter& fade = m_aStandCharaFade[pos];
  if (!Num(&p, &t)) {
    m_anStandCharaEffect[pos] = 0;
    fade.m_nCurrent = 256;
    fade.SetStep(kDefaultFadeStep);
  } else {
    m_anStandCharaEffect[pos] = t;
    fade.m_nCurrent = 0;
    fade.SetStep(FadeStep(&p));
  }
  int position = pos;
  if (m_lpChangeListener) {
    m_lpChangeListener->OnStandCharaIn(&m_anStandCharaEffect[pos], &fade, &m_anStandChara[pos], &position);
  }
  fade.m_bBackward = false;
}

void CScenarioDraw::CommandStandCharaOut(const char* p) {
  int pos = 0, t = 0;
  if (!Num(&p, &pos) || pos < 0 || pos >= kStandCharaCount) return;
  CStepCounter& fade = m_aStandCharaFade[pos];
  if (!Num(&p, &t)) {
    m_anStandChara[pos] = -1;
    m_anStandCharaEffect[pos] = 0;
    fade.m_nCurrent = 0;
  } else {
    m_anStandCharaEffect[pos] = t;
  }
  int position = pos;
  if (m_lpChangeListener) {
    m_lpChangeListener->OnStandCharaOut(&m_anStandCharaEffect[pos], &fade, &m_anStandChara[pos], &position);
  }
  fade.m_bBackward = true;
}

void CScenarioDraw::CommandEffectOn(const char* p) {
  int s = 0, k = 0, a = 0, b = 0, c = 1;
  if (!Num(&p, &s) || !Num(&p, &k) || !Num(&p, &a) || !Num(&p, &b)) return;
  if (s < 0 || s >= kEffectSlotCount) return;
  if (!Num(&p, &c)) c = 1;
  CScreenEffect* effect = m_lpEffectFactory ? m_lpEffectFactory->CreateEffect(k) : nullptr;
  if (m_lpEffectFactory && !effect) LogBadNumber(kEngineCommand, "EFFECTON", k);
  m_vEffect[s].Reset(effect);
  ScenarioEffectSlot& slot = m_aEffectSlot[s];
  slot.m_bActive = true;
  slot.m_nKind = k;
  slot.m_Level.m_nStart = a;
  slot.m_Level.m_nEnd = b;
  slot.m_Level.m_nStep = c;
  slot.m_Level.m_nCurrent = a;
  slot.m_Level.m_nSubStep = 0;
  slot.m_nPicture = -1;
  if (s == 0 && k == 0 && a == 0 && b == 255) m_bBGFromBlank = true;
}

void CScenarioDraw::CommandEffectChange(const char* p) {
  int s = 0, a = 0, b = 0, c = 1;
  if (!Num(&p, &s) || !Num(&p, &a) || !Num(&p, &b)) return;
  if (s < 0 || s >= kEffectSlotCount) return;
  if (!Num(&p, &c)) c = 1;
  CBoundedCounter& level = m_aEffectSlot[s].m_Level;
  level.m_nStart = a;
  level.m_nEnd = b;
  level.m_nStep = c;
  level.m_nCurrent = a;
  level.m_nSubStep = 0;
}
