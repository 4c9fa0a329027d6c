#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/SjisCut.h"
#include "engine/foundation/TextScan.h"
#include "engine/text/CScenarioDraw.h"
#include "engine/text/ScenarioCommandSignature.h"
#include "platform/sjis.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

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
constexpr const char* kLoadScenario = "CScenarioDraw::LoadScenario";

bool IsBlank(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }

// The length of the UTF-8 sequence at p, 0 when none begins there.
size_t Utf8Length(const unsigned char* p) {
  auto cont = [](unsigned char b) { return (b & 0xC0) == 0x80; };
  if (p[0] >= 0xC2 && p[0] <= 0xDF && cont(p[1])) return 2;
  if (p[0] >= 0xE0 && p[0] <= 0xEF && cont(p[1]) && cont(p[2])) return 3;
  if (p[0] >= 0xF0 && p[0] <= 0xF4 && cont(p[1]) && cont(p[2]) && cont(p[3])) return 4;
  return 0;
}

// Text of more than ASCII that reads as UTF-8 from start to end: Shift-JIS text is so only
// by accident of a few bytes.
bool IsUtf8Text(const char* text) {
  bool wide = false;
  for (const unsigned char* p = (const unsigned char*)text; *p;) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const size_t n = Utf8Length(p);
    if (n == 0) return false;
    wide = true;
    p += n;
  }
  return wide;
}

const ScenarioCommandSignature kEngineCommands[] = {
    {"BGCG", "ooo"},        {"FGCG", "ooo"},         {"LayerCG", "nooooo"},  {"StandCharaIn", "nnoo"},
    {"StandCharaOut", "no"}, {"NamePlate", "o"},      {"FaceMark", "no"},     {"SEPLAY", "noo"},
    {"SESTOP", "n"},        {"BGMPLAY", "no"},       {"BGMSTOP", ""},        {"VOICEPLAY", "n"},
    {"/AUTOPLAY", ""},      {"AUTOPLAY", "*"},       {"/DEMOPLAY", ""},      {"DEMOPLAY", "*"},
    {"JUMPLABEL", "l"},     {"EFFECTON", "nnnno"},   {"EFFECTCHANGE", "nnno"}, {"EFFECTOFF", "n"},
    {"EFFECTBG", "nn"},     {"GAMEOPTION", "nn"},    {"SetReadPosition", "n"}, {"/TypeWriter", ""},
    {"TypeWriter", "n"},
};

// A tag as the log shows it: its first line, at most 48 bytes.
std::string ShownTag(const std::string& command) {
  return command.substr(0, SjisLineCutLength(command.c_str(), command.size(), 48));
}

}  // namespace

const char* CScenarioDraw::CommandArgs(const std::string& keyword) const {
  return FindCommandArgs(kEngineCommands, keyword);
}

void CScenarioDraw::LogOnce(const char* format, ...) const {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (!m_setReported.insert(buffer).second) return;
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
    int r = GetListNum(&p, &v, false);
    // An optional number that is not there ends the list: the others are optional too.
    if (r == 1 && *a == 'o') break;
    if (r == 1) {
      LogOnce(SJ("CScenarioDraw::ReadNextPageで%sの%d行目の<%s>の%d番目の数がない"), file, line, tag.c_str(), k);
      return;
    }
    while (r == 0 && *a == '*') {
      const char* before = p;
      r = GetListNum(&p, &v, false);
      if (r != 0) p = before;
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

const char* CScenarioDraw::PageStart() const {
  const char* p = m_lpTextDraw ? m_lpTextDraw->m_Source.m_lpCur : nullptr;
  while (p && IsBlank(*p)) ++p;
  return p;
}

int CScenarioDraw::CommandLine() const { return m_lpTextSource ? m_lpTextSource->GetLineAt(m_lpCommandPos) : 0; }

void CScenarioDraw::LogBadNumber(const char* where, const char* keyword, int n) const {
  LogOnce(SJ("%sで%sの%d行目の%sの番号%dが範囲外"), where, m_strScenarioFile.c_str(), CommandLine(), keyword, n);
}

void CScenarioDraw::CheckEngineNumbers(const std::string& command) const {
  const char* p = command.c_str();
  // Number k of the tag, when it is there and does not fit.
  auto check = [&](const char* keyword, int k, auto fits) {
    int v = 0;
    if (NumAt(p, k, &v) && !fits(v)) LogBadNumber(kEngineCommand, keyword, v);
  };
  // An entry of the cache, or -1 for none.
  auto entry = [](CLoadCache* cache) { return [cache](int v) { return InList(cache, v, true); }; };
  auto index = [](int end) { return [end](int v) { return InRange(v, end); }; };
  // Tags switched off do nothing, so they have nothing to report either.
  if (MatchKeyword(&p, "BGCG")) {
    if (m_bCGEnable) check("BGCG", 0, entry(m_lpBGLoader.get()));
  } else if (MatchKeyword(&p, "FGCG")) {
    if (m_bCGEnable) check("FGCG", 0, entry(m_lpBGLoader.get()));
  } else if (MatchKeyword(&p, "LayerCG")) {
    if (!m_bCGEnable) return;
    check("LayerCG", 0, index(kLayerCount));
    check("LayerCG", 1, entry(m_lpBGLoader.get()));
  } else if (MatchKeyword(&p, "StandCharaIn")) {
    if (!m_bStandCharaEnable) return;
    check("StandCharaIn", 0, entry(m_lpStandCharaLoader.get()));
    check("StandCharaIn", 1, index(kStandCharaCount));
  } else if (MatchKeyword(&p, "StandCharaOut")) {
    check("StandCharaOut", 0, index(kStandCharaCount));
  } else if (MatchKeyword(&p, "NamePlate")) {
    check("NamePlate", 0, entry(m_lpNamePlateLoader.get()));
  } else if (MatchKeyword(&p, "FaceMark")) {
    check("FaceMark", 0, index(kFaceMarkCount));
    check("FaceMark", 1, entry(m_lpFaceLoader.get()));
  } else if (MatchKeyword(&p, "SEPLAY")) {
    check("SEPLAY", 0, [this](int v) { return InList(m_lpSELoader.get(), v, false); });
  } else if (MatchKeyword(&p, "SESTOP")) {
    check("SESTOP", 0, entry(m_lpSELoader.get()));
  } else if (MatchKeyword(&p, "BGMPLAY")) {
    if (m_bBGMEnable) check("BGMPLAY", 0, entry(m_lpBGMLoader.get()));
  } else if (MatchKeyword(&p, "VOICEPLAY")) {
    check("VOICEPLAY", 0, entry(m_lpVoiceLoader.get()));
  } else if (MatchKeyword(&p, "EFFECTON")) {
    check("EFFECTON", 0, index(kEffectSlotCount));
  } else if (MatchKeyword(&p, "EFFECTCHANGE")) {
    check("EFFECTCHANGE", 0, index(kEffectSlotCount));
  } else if (MatchKeyword(&p, "EFFECTOFF")) {
    check("EFFECTOFF", 0, index(kEffectSlotCount));
  } else if (MatchKeyword(&p, "EFFECTBG")) {
    check("EFFECTBG", 0, index(kEffectSlotCount));
    check("EFFECTBG", 1, [this](int v) { return InList(m_lpBGLoader.get(), v, false); });
  } else if (MatchKeyword(&p, "GAMEOPTION")) {
    check("GAMEOPTION", 0, index(kGameOptionCount));
  }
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
  m_lpFitChecked = nullptr;
  if (m_lpTextDraw) m_lpTextDraw->SetTextName(file);
  if (m_lpFileObject->Read(file) != 0) {
    // The file object let go of the previous image: nothing may read it any more.
    DropText();
    m_bSelect = false;
    return 1;
  }
  m_bTextLoaded = true;
  m_lpTextSource->SetText(CheckText());
  CheckLabels();
  // The first page of a new file types out like every other page.
  m_TypeWriter.Reset();
  if (!m_lpTextDraw) return eReadPage_End;
  m_lpTextDraw->m_Source = *m_lpTextSource;
  m_lpTextDraw->m_Work = *m_lpTextSource;
  return ReadNextPage();
}

// The text of the file just read, past a byte-order mark; what is wrong with the file as a
// whole is logged here, once per load.
const char* CScenarioDraw::CheckText() {
  const char* file = m_strScenarioFile.c_str();
  const char* image = reinterpret_cast<const char*>(m_lpFileObject->GetMemory());
  const size_t size = m_lpFileObject->GetSize();
  m_lpTextNul = nullptr;
  if (!image) return kNoText;
  const char* text = image;
  if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
    // Shown, its three bytes would be two stray characters at the start of the first page.
    text += 3;
    ErrorLog.Out(SJ("%sで%sの先頭のUTF-8のBOMを読み飛ばした"), kLoadScenario, file);
  }
  const size_t length = strnlen(text, size - size_t(text - image));
  const char* end = text + length;
  if (end < image + size) {
    // The text ends at the NUL; the image goes on behind it.
    m_lpTextNul = end;
    CTextSource at;
    at.SetText(text);
    ErrorLog.Out(SJ("%sで%sの%d行目にNUL文字があり、その後ろの%uバイトは読まれない"), kLoadScenario, file,
                 at.GetLineAt(end), (unsigned)(image + size - end - 1));
  }
  if (IsUtf8Text(text)) ErrorLog.Out(SJ("%sで%sがShift-JISでなくUTF-8で書かれている"), kLoadScenario, file);
  const char* p = text;
  while (IsBlank(*p)) ++p;
  if (*p == '\0' && !m_lpTextNul) ErrorLog.Out(SJ("%sで%sにページがない"), kLoadScenario, file);
  return text;
}

// A label that an earlier page holds too is never jumped to: the search stops at the first.
void CScenarioDraw::CheckLabels() {
  const char* text = m_lpTextSource->m_lpStart;
  if (!text) return;
  std::map<std::string, int> first;  // the page of each label's first place
  std::set<std::string> reported;
  int page = 0;
  for (const char* p = text; *p;) {
    if (*p != '<') {
      p += textscan::CharLen(p);
      continue;
    }
    // The reader skips comments and the head, and a page ends at "<HR>".
    const char* q = p;
    const char* skipTo = MatchKeyword(&q, "<!--") ? "-->" : MatchKeyword(&q, "<head>") ? "</head>" : nullptr;
    if (skipTo) {
      if (SkipToString(&q, skipTo)) return;
      p = q;
      continue;
    }
    if (MatchKeyword(&q, "<HR>")) {
      ++page;
      p = q;
      continue;
    }
    const char* tag = p++;
    q = p;
    if (!MatchKeyword(&q, "JUMPLABEL")) continue;
    const char* close = q;
    while (*close && *close != '>') close += textscan::CharLen(close);
    const std::string command(q, close);
    const char* c = command.c_str();
    const std::string label = GetString(&c);
    if (label.empty()) continue;
    const auto known = first.emplace(label, page);
    if (known.second || known.first->second == page || !reported.insert(label).second) continue;
    const std::string shown(label, 0, SjisLineCutLength(label.data(), label.size(), 64));
    ErrorLog.Out(SJ("%sで%sの%d行目のラベル(%s)は前のページにもあり、ジャンプは前のものに行く"), kLoadScenario,
                 m_strScenarioFile.c_str(), m_lpTextSource->GetLineAt(tag), shown.c_str());
  }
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
        !IsBrowsing()) {
      ErrorLog.Out(SJ("CScenarioDraw::ReadNextPageで%sが%d行目からのページの途中で終わっている"),
                   m_strScenarioFile.c_str(), td.m_Source.GetLineAt(start));
    }
    return eReadPage_End;
  }
  if (m_nReadLimit != -1 && td.m_Source.GetPos() >= m_nReadLimit) return eReadPage_Limit;
  if (IsBrowsing()) return eReadPage_OK;
  for (size_t i = 0; i < td.m_vCommands.size(); ++i) {
    const std::string command = td.GetCommandText(i);
    const char* p = command.c_str();
    if (!m_strJumpLabel.empty() && MatchKeyword(&p, "JUMPLABEL") && GetString(&p) == m_strJumpLabel) {
      return eReadPage_JumpLabel;
    }
    m_lpCommandPos = td.m_vCommands[i];
    // A tag that runs on over a line end or into another tag was named by the reader; the
    // text it took in is no argument to complain of.
    if (command.find_first_of("\r\n<") == std::string::npos) CheckCommand(command);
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
    se->PlayRepeat(n, -mode, interval);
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
  // Numbers outside their lists stay without effect as ever, but not unreported.
  CheckEngineNumbers(command);
  const char* p = command.c_str();
  int a = 0, b = 0;
  if (MatchKeyword(&p, "BGCG")) {
    if (m_bCGEnable) CommandBGCG(p);
  } else if (MatchKeyword(&p, "FGCG")) {
    if (m_bCGEnable) CommandFGCG(p);
  } else if (MatchKeyword(&p, "LayerCG")) {
    if (m_bCGEnable) CommandLayerCG(p);
  } else if (MatchKeyword(&p, "StandCharaIn")) {
    if (m_bStandCharaEnable) CommandStandCharaIn(p);
  } else if (MatchKeyword(&p, "StandCharaOut")) {
    CommandStandCharaOut(p);
  } else if (MatchKeyword(&p, "NamePlate")) {
    m_nNamePlate = Num(&p, &a) ? a : -1;
  } else if (MatchKeyword(&p, "FaceMark")) {
    if (Num(&p, &a) && a >= 0 && a < kFaceMarkCount) m_anFaceMark[a] = Num(&p, &b) ? b : -1;
  } else if (MatchKeyword(&p, "SEPLAY")) {
    int mode = 0, interval = 0;
    if (Num(&p, &a)) {
      if (Num(&p, &mode)) Num(&p, &interval);
      SEPlay(a, mode, interval);
    }
  } else if (MatchKeyword(&p, "SESTOP")) {
    if (Num(&p, &a)) SEStop(a);
  } else if (MatchKeyword(&p, "BGMPLAY")) {
    int loop = 1;
    if (m_bBGMEnable && Num(&p, &a)) {
      Num(&p, &loop);
      BGMPlay(a, loop != 0);
    }
  } else if (MatchKeyword(&p, "BGMSTOP")) {
    BGMStop();
  } else if (MatchKeyword(&p, "VOICEPLAY")) {
    if (Num(&p, &a) && !m_bSkip) VoicePlay(a);
  } else if (MatchKeyword(&p, "/AUTOPLAY")) {
    m_nAutoPlay = m_nAutoCount = 0;
  } else if (MatchKeyword(&p, "AUTOPLAY")) {
    while (Num(&p, &a)) m_nAutoPlay = m_nAutoCount = a < 0 ? 0 : a;
  } else if (MatchKeyword(&p, "/DEMOPLAY")) {
    m_nDemoPlay = m_nDemoCount = 0;
  } else if (MatchKeyword(&p, "DEMOPLAY")) {
    while (Num(&p, &a)) m_nDemoPlay = m_nDemoCount = a < 0 ? 0 : a;
  } else if (MatchKeyword(&p, "JUMPLABEL")) {
    // Only looked for by JumpLabel.
  } else if (MatchKeyword(&p, "EFFECTON")) {
    CommandEffectOn(p);
  } else if (MatchKeyword(&p, "EFFECTCHANGE")) {
    CommandEffectChange(p);
  } else if (MatchKeyword(&p, "EFFECTOFF")) {
    if (Num(&p, &a) && a >= 0 && a < kEffectSlotCount) {
      m_vEffect[a].Release();
      m_aEffectSlot[a].m_bActive = false;
    }
  } else if (MatchKeyword(&p, "EFFECTBG")) {
    if (Num(&p, &a) && Num(&p, &b) && a >= 0 && a < kEffectSlotCount && m_vEffect[a]) {
      CAbstractPlane* picture = CachePlane(m_lpBGLoader.get(), b);
      if (picture) {
        m_vEffect[a]->SetSource(picture);
        m_aEffectSlot[a].m_nPicture = b;
      }
    }
  } else if (MatchKeyword(&p, "GAMEOPTION")) {
    if (Num(&p, &a) && Num(&p, &b) && a >= 0 && a < kGameOptionCount) m_anGameOption[a] = b;
  } else if (MatchKeyword(&p, "SetReadPosition")) {
    if (Num(&p, &a)) m_TypeWriter.SetStart(a);
  } else if (MatchKeyword(&p, "/TypeWriter")) {
  } else if (MatchKeyword(&p, "TypeWriter")) {
    if (Num(&p, &a)) {
      m_bTypeWriter = true;
      m_nTypeWriterWait = kTypeWriterWait;
      m_nTypeWriterSE = a;
    }
  } else {
    return false;
  }
  return true;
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
    // A place this far off the screen shows nothing either way; kept there, the sums that
    // draw and scroll the layer stay inside int.
    constexpr int kFar = 1 << 20;
    int v = 0;
    m_anLayerX[i] = Num(&p, &v) ? std::clamp(v, -kFar, kFar) : 0;
    m_anLayerY[i] = Num(&p, &v) ? std::clamp(v, -kFar, kFar) : 0;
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
