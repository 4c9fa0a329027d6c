#include "engine/text/CTextDraw.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/SjisCut.h"
#include "engine/foundation/TextScan.h"
#include "engine/sprite/CSpriteChara.h"
#include "platform/sjis.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Reads the byte (or lead and trail byte) at p as a character code and moves p past it.
// A lead byte right before the end is a character of its own, so p never passes the end.
int TakeChar(const char*& p) {
  unsigned char b = (unsigned char)*p++;
  if (IsSjisLeadByte(b) && *p != '\0') return MakeCharCode(b, (unsigned char)*p++);
  return b;
}

// The name of a variable condition: a double-quoted text, or a word that ends at a
// blank or at the start of the operator or of ">", so "<if result==1>" reads "result".
std::string ReadVarName(const char** cursor) {
  if (::SkipSpace(cursor)) return std::string();
  if (**cursor == '"') return ::GetString(cursor);
  const char* p = *cursor;
  const char* start = p;
  while (*p && !IsBlank(*p) && *p != '=' && *p != '!' && *p != '>') p += textscan::CharLen(p);
  *cursor = p;
  return std::string(start, p);
}

int FontSizeFor(int n, int base) {
  long long b = base;
  long long size;
  switch (n) {
    case -4: size = b / 4; break;
    case -3: size = b / 3; break;
    case -2: size = b / 2; break;
    case -1: size = 2 * b / 3; break;
    case 0: size = b; break;
    case 1: size = 3 * b / 2; break;
    case 2: size = 2 * b; break;
    case 3: size = 3 * b; break;
    case 4: size = 4 * b; break;
    default: size = (long long)n * b; break;
  }
  return CTextSource::ClampFontSize(size);
}

const std::vector<int> kNoData;

}  // namespace

bool CTextDraw::SkipHidden(const char** p) {
  const char* q = *p;
  const char* end = nullptr;
  if (::MatchKeyword(&q, "<!--")) {
    end = "-->";
  } else if (::MatchKeyword(&q, "<head>")) {
    end = "</head>";
  } else {
    return false;
  }
  if (::SkipToString(&q, end)) return false;
  *p = q;
  return true;
}

const char* CTextDraw::PageTextStart() const {
  const char* p = m_Source.m_lpCur;
  if (!p) return nullptr;
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (*p != '<') return p;
    if (SkipHidden(&p)) continue;
    const char* q = p;
    if (::MatchKeyword(&q, "<html>") || ::MatchKeyword(&q, "</html>") || ::MatchKeyword(&q, "<body>") ||
        ::MatchKeyword(&q, "</body>")) {
      p = q;
      continue;
    }
    // "<!DOCTYPE ...>" and the like declare the file; they are no part of a page.
    if (p[1] == '!' && p[2] != '-' && ::SkipToString(&q, ">") == 0) {
      p = q;
      continue;
    }
    return p;
  }
}

CTextDraw::CTextDraw()
    : m_bGaiji(false),
      m_nIndent(0),
      m_nPushCode(0),
      m_nPushResult(0),
      m_nCode(0),
      m_bBackLog(false),
      m_dwBackLogColor(0x808080),
      m_dwBackLogShadow((COLORREF)-1),
      m_lpReplace(nullptr) {
  m_vVarName.emplace_back(new std::string("result"));
  m_vVarValue.emplace_back(new int(-1));
}

CTextDraw::~CTextDraw() = default;

void CTextDraw::SetGaiji(CRingPtr<CSpriteChara> gaiji) { m_lpGaiji = gaiji; }

CRingPtr<CSpriteChara> CTextDraw::GetGaiji() const { return m_lpGaiji; }

void CTextDraw::SetReplaceList(CRingPtr<std::vector<std::string>> list) {
  m_lpReplace = nullptr;
  m_lpReplaceList = list;
}

const std::vector<int>& CTextDraw::GetData(int slot) const {
  if (slot < 0 || slot >= kDataSlots) return kNoData;
  return m_vData[slot];
}

std::string CTextDraw::GetCommandText(size_t i) const {
  if (i >= m_vCommands.size() || !m_vCommands[i]) return std::string();
  const char* start = m_vCommands[i];
  const char* p = start;
  while (*p && *p != '>') p += textscan::CharLen(p);
  return std::string(start, p);
}

bool CTextDraw::MatchKeyword(const char** cursor, const char* keyword) {
  return ::MatchKeyword(cursor, keyword);
}
int CTextDraw::SkipToString(const char** cursor, const char* text) { return ::SkipToString(cursor, text); }
int CTextDraw::SkipSpace(const char** cursor) { return ::SkipSpace(cursor); }
int CTextDraw::GetQuotedNum(const char** cursor, int* n) { return ::GetQuotedNum(cursor, n); }
int CTextDraw::GetNum(const char** cursor, int* n) { return ::GetNum(cursor, n); }
int CTextDraw::GetQuotedColor(const char** cursor, COLORREF* color) {
  return ::GetQuotedColor(cursor, color);
}

int CTextDraw::NextReplaceChar(int* code) {
  *code = TakeChar(m_lpReplace);
  if (*m_lpReplace == '\0') m_lpReplace = nullptr;
  return eTextDraw_Char;
}

bool CTextDraw::FirstReport(const char* at, int kind) {
  // A text read in the wrong encoding has been named as such; what else is found in it
  // follows from that.
  if (m_bQuiet) return false;
  // A backlog page is a copy of a page read and reported before, and its lines count from
  // the copy's start; reading it must neither report again nor forget the scenario's
  // reports.
  if (m_bBackLog) return false;
  return NoteReport(m_Work.m_lpStart, at, kind);
}

bool CTextDraw::NoteReport(const char* text, const char* at, int kind) {
  // Places of another text say nothing about this one.
  if (m_lpReportedText != text) {
    m_vReported.clear();
    m_lpReportedText = text;
  }
  for (const Reported& r : m_vReported) {
    if (r.at == at && r.kind == kind) return false;
  }
  m_vReported.push_back({at, kind});
  return true;
}

std::string CTextDraw::LogPlace(int line) const {
  std::string place = m_strTextName.empty() ? std::string() : m_strTextName + SJ("の");
  return place + std::to_string(line) + SJ("行目");
}

// A tag that cannot be read ends the text as its end would; the log says where, so that
// a typo does not silently cut a scenario short.
int CTextDraw::SyntaxError(const char* tag) {
  // A page read again (a relayout, a label search) would report the same tag again. A
  // number past the int range was named where it was read: one mistake, one line.
  if (m_PastInts.Any() || !FirstReport(tag)) return eTextDraw_End;
  const int line = m_Work.GetLineAt(tag);
  size_t len = 0;
  while (tag[len] && tag[len] != '\r' && tag[len] != '\n' && len < 64) {
    if (tag[len] == '>') {
      ++len;
      break;
    }
    len += textscan::CharLen(tag + len);
  }
  std::string shown(tag, SjisCutLength(tag, len, kLogQuoteBytes));
  ErrorLog.Out(SJ("CTextDraw::GetCharで%sのタグを読めない:%s"), LogPlace(line).c_str(), shown.c_str());
  return eTextDraw_End;
}

bool CTextDraw::CheckIntRange(const char* at, int v, const char* name, int k) {
  const std::string digits = m_PastInts.Read(at, v);
  if (digits.empty()) return false;
  if (!FirstReport(at, eReport_PastInt)) return true;
  ErrorLog.Out(SJ("CTextDraw::GetCharで%sの%sの%d番目の数%sがintの範囲外"), LogPlace(m_Work.GetLineAt(at)).c_str(), name, k,
               SjisLineCut(digits).c_str());
  return true;
}

// The "<if " whose block an "<else>" or "<endif>" at tag belongs to; tag itself when there
// is none.
const char* CTextDraw::OpenCondition(const char* tag) {
  const char* start = m_Work.m_lpStart;
  if (!start || !tag || tag < start) return tag;
  // A backlog page's copy is short and goes; a scenario is paired once, and its pages are
  // read again on every layout and label search.
  if (m_bBackLog) {
    std::unordered_map<const char*, const char*> pairs;
    PairConditions(start, &pairs);
    auto known = pairs.find(tag);
    return known == pairs.end() ? tag : known->second;
  }
  if (m_lpOpenText != start) {
    m_OpenConditions.clear();
    PairConditions(start, &m_OpenConditions);
    m_lpOpenText = start;
  }
  auto known = m_OpenConditions.find(tag);
  return known == m_OpenConditions.end() ? tag : known->second;
}

// Pairs every "<else>" and "<endif>" of the text with the "<if " open there, read as the
// reader reads: comments and the head hold no conditions.
void CTextDraw::PairConditions(const char* start, std::unordered_map<const char*, const char*>* pairs) {
  std::vector<const char*> open;
  for (const char* p = start; *p;) {
    if (*p != '<') {
      p += textscan::CharLen(p);
      continue;
    }
    if (SkipHidden(&p)) continue;
    const char* q = p;
    if (::MatchKeyword(&q, "<if ")) {
      open.push_back(p);
    } else if (::MatchKeyword(&q, "<else>")) {
      (*pairs)[p] = open.empty() ? p : open.back();
    } else if (::MatchKeyword(&q, "<endif>")) {
      (*pairs)[p] = open.empty() ? p : open.back();
      if (!open.empty()) open.pop_back();
    }
    ++p;
  }
}

// A block that runs to the end of the text lacks its "<endif>"; the log names the line of
// its "<if ".
int CTextDraw::UnclosedBlock(const char* tag) {
  const char* cond = tag;
  const char* p = tag;
  if (MatchKeyword(&p, "<else>")) cond = OpenCondition(tag);
  if (!FirstReport(cond, eReport_Unclosed)) return eTextDraw_SkipEnd;
  ErrorLog.Out(SJ("CTextDraw::GetCharで%sの条件に<endif>がない"), LogPlace(m_Work.GetLineAt(cond)).c_str());
  return eTextDraw_SkipEnd;
}

void CTextDraw::SetConditionNamed(const char* text, const char* tag) { NoteReport(text, tag, eReport_Unclosed); }

// An "<else>" or "<endif>" that no "<if " is open for: read over, but not unsaid.
void CTextDraw::StrayConditionTag(const char* tag, const char* name) {
  if (!FirstReport(tag, eReport_Stray)) return;
  ErrorLog.Out(SJ("CTextDraw::GetCharで%sの%sに対応する<if>がない"), LogPlace(m_Work.GetLineAt(tag)).c_str(), name);
}

// A comment or head that runs to the end of the text hides the rest of it.
int CTextDraw::Unclosed(const char* tag, const char* open, const char* close) {
  if (!FirstReport(tag)) return eTextDraw_End;
  ErrorLog.Out(SJ("CTextDraw::GetCharで%sの%sが%sで閉じられていない"), LogPlace(m_Work.GetLineAt(tag)).c_str(), open,
               close);
  return eTextDraw_End;
}

// A command tag may go on over lines to its ">"; one that meets another "<" first has lost
// its ">" and runs on to the next one, taking the text and tags between with it. It is
// read so, but the log names the tag.
void CTextDraw::CheckCommandEnd(const char* tag, const char* end) {
  const char* next = tag + 1;
  while (next < end && *next != '<') next += textscan::CharLen(next);
  if (next >= end || !FirstReport(tag, eReport_RunOn)) return;
  const char* cut = tag + 1;
  while (cut < next && *cut != '\r' && *cut != '\n') cut += textscan::CharLen(cut);
  std::string shown(tag, SjisCutLength(tag, size_t(cut - tag), kLogQuoteBytes));
  ErrorLog.Out(SJ("CTextDraw::GetCharで%sのタグ%sが>で閉じないまま次の<に続いている"),
               LogPlace(m_Work.GetLineAt(tag)).c_str(), shown.c_str());
}

int CTextDraw::GetChar(int* code) {
  int unused = 0;
  if (!code) code = &unused;
  if (m_nPushCode != 0) {
    *code = m_nPushCode;
    m_nPushCode = 0;
    return m_nPushResult;
  }
  if (m_lpReplace) return NextReplaceChar(code);

  const char*& p = m_Work.m_lpCur;
  if (!p) return eTextDraw_End;
  for (;;) {
    if (*p == '\0') return eTextDraw_End;

    // Every tag and entity begins with "<" or "&" after blanks; anything else is text.
    const char* tag = p;
    while (IsBlank(*tag)) ++tag;
    if (*tag == '<' || *tag == '&') {
      // What an earlier tag named says nothing of this one.
      m_PastInts.Clear();
      if (MatchKeyword(&p, "<BR>")) return eTextDraw_LineBreak;
      if (MatchKeyword(&p, "</P>")) {
        m_Work.m_nAlign = eTextAlign_Left;
        return eTextDraw_LineBreak;
      }
      if (MatchKeyword(&p, "<HR>")) return eTextDraw_PageBreak;
      if (MatchKeyword(&p, "&lt;")) {
        *code = '<';
        return eTextDraw_Char;
      }
      if (MatchKeyword(&p, "&gt;")) {
        *code = '>';
        return eTextDraw_Char;
      }
      if (MatchKeyword(&p, "&amp;")) {
        *code = '&';
        return eTextDraw_Char;
      }
      if (MatchKeyword(&p, "<!--")) {
        if (SkipToString(&p, "-->")) return Unclosed(tag, "<!--", "-->");
        continue;
      }
      if (MatchKeyword(&p, "<head>")) {
        if (SkipToString(&p, "</head>")) return Unclosed(tag, "<head>", "</head>");
        continue;
      }
      if (MatchKeyword(&p, "<html>") || MatchKeyword(&p, "</html>") || MatchKeyword(&p, "<body>") ||
          MatchKeyword(&p, "</body>")) {
        continue;
      }
      if (MatchKeyword(&p, "<B>")) {
        m_Work.m_bBold = true;
        continue;
      }
      if (MatchKeyword(&p, "</B>")) {
        m_Work.m_bBold = false;
        continue;
      }
      if (MatchKeyword(&p, "<FONT")) {
        if (FontTag()) return SyntaxError(tag);
        continue;
      }
      if (MatchKeyword(&p, "</FONT>")) {
        CloseFontTag(tag);
        continue;
      }
      if (MatchKeyword(&p, "<U>")) {
        m_Work.m_bUnderline = true;
        continue;
      }
      if (MatchKeyword(&p, "</U>")) {
        m_Work.m_bUnderline = false;
        continue;
      }
      if (MatchKeyword(&p, "<S>")) {
        m_Work.m_bStrikeOut = true;
        continue;
      }
      if (MatchKeyword(&p, "</S>")) {
        m_Work.m_bStrikeOut = false;
        continue;
      }
      if (MatchKeyword(&p, "<I>")) {
        m_Work.m_bItalic = true;
        continue;
      }
      if (MatchKeyword(&p, "</I>")) {
        m_Work.m_bItalic = false;
        continue;
      }
      if (MatchKeyword(&p, "<P>")) continue;
      if (MatchKeyword(&p, "<P ")) {
        if (ParagraphTag()) return SyntaxError(tag);
        continue;
      }
      if (MatchKeyword(&p, "<VDATA=\"")) {
        if (DataTag()) return SyntaxError(tag);
        continue;
      }
      if (MatchKeyword(&p, "<IndentForBracket")) {
        if (IndentTag()) return SyntaxError(tag);
        continue;
      }
      if (MatchKeyword(&p, "<GAIJI ")) {
        if (GaijiTag(code)) return SyntaxError(tag);
        return eTextDraw_Char;
      }
      if (MatchKeyword(&p, "<ReplaceString ")) {
        bool handedOut = false;
        if (ReplaceTag(code, &handedOut)) return SyntaxError(tag);
        if (handedOut) return eTextDraw_Char;
        continue;
      }
      if (MatchKeyword(&p, "<Bottom>")) {
        m_Work.m_nVAlign = eTextVAlign_Bottom;
        continue;
      }
      if (MatchKeyword(&p, "<Middle>")) {
        m_Work.m_nVAlign = eTextVAlign_Middle;
        continue;
      }
      if (MatchKeyword(&p, "<Top>")) {
        m_Work.m_nVAlign = eTextVAlign_Top;
        continue;
      }
      if (MatchKeyword(&p, "<Select ")) {
        if (SelectTag(tag, false)) return SyntaxError(tag);
        continue;
      }
      if (MatchKeyword(&p, "</Select ")) {
        if (SelectTag(tag, true)) return SyntaxError(tag);
        continue;
      }
      if (MatchKeyword(&p, "<if ")) {
        int r = IfTag(tag);
        if (r == eTextDraw_End) return SyntaxError(tag);
        if (r != 0) return UnclosedBlock(tag);
        continue;
      }
      if (MatchKeyword(&p, "<else>")) {
        // It ends a true block; with no "<if " open there is none to end.
        if (OpenCondition(tag) != tag) {
          if (SkipFalseBlock(false)) return UnclosedBlock(tag);
          continue;
        }
        if (m_bBackLog) {
          // A backlog page lacks the pages before it, where its "<if " may stand.
          const char* at = p;
          if (SkipFalseBlock(false)) p = at;
          continue;
        }
        StrayConditionTag(tag, "<else>");
        continue;
      }
      if (MatchKeyword(&p, "<endif>")) {
        if (!m_bBackLog && OpenCondition(tag) == tag) StrayConditionTag(tag, "<endif>");
        continue;
      }
      if (MatchKeyword(&p, "<")) {
        m_vCommands.push_back(p);
        if (SkipToString(&p, ">")) return SyntaxError(tag);
        CheckCommandEnd(tag, p - 1);
        continue;
      }
    }

    unsigned char b = (unsigned char)*p;
    if (b == '\n') {
      ++p;
      continue;
    }
    if (b == '\r') {
      ++p;
      ++m_Work.m_nLine;
      continue;
    }
    *code = TakeChar(p);
    return eTextDraw_Char;
  }
}

// After "<FONT": face, size and colour are saved, then the attributes up to ">" apply.
int CTextDraw::FontTag() {
  const char*& p = m_Work.m_lpCur;
  m_Work.m_vFaceStack.push_back(m_Work.m_nFace);
  m_Work.m_vSizeStack.push_back(m_Work.m_nSize);
  m_Work.m_vColorStack.push_back(m_Work.m_dwColor);
  m_Work.m_vHeldSizeStack.push_back(m_Work.m_bHeldSize);
  static const char* const kFaces[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};
  for (;;) {
    if (SkipSpace(&p)) return 3;
    if (MatchKeyword(&p, "size=")) {
      int n = 0;
      const char* at = p;
      if (GetQuotedNum(&p, &n) != 0) return 3;
      // A number past the int range is held at its end, and the size it gives is kept: the
      // page it makes too large is that one mistake, named here.
      m_Work.m_bHeldSize = CheckIntRange(at, n, "FONT size", 1);
      m_Work.m_nSize = FontSizeFor(n, m_Work.m_nBaseSize);
    } else if (MatchKeyword(&p, "color=")) {
      COLORREF color = 0;
      if (GetQuotedColor(&p, &color) != 0) return 3;
      m_Work.m_dwColor = color;
    } else if (MatchKeyword(&p, "face=\"")) {
      for (int i = 0; i < 4; ++i) {
        if (MatchKeyword(&p, SJ(kFaces[i]))) {
          m_Work.m_nFace = i;
          break;
        }
      }
      if (*p != '"') return 3;
      ++p;
    } else if (MatchKeyword(&p, ">")) {
      return 0;
    } else {
      return 3;
    }
  }
}

void CTextDraw::CloseFontTag(const char* tag) {
  CTextSource& w = m_Work;
  if (w.m_vFaceStack.empty()) {
    if (FirstReport(tag, eReport_Stray)) {
      ErrorLog.Out(SJ("CTextDrawで%sの<Font>の存在していない</Font>タグ"), LogPlace(m_Work.GetLineAt(tag)).c_str());
    }
    return;
  }
  w.m_nFace = w.m_vFaceStack.back();
  w.m_vFaceStack.pop_back();
  // The stacks grow together; a format set up by hand may not have kept them so.
  if (!w.m_vSizeStack.empty()) {
    w.m_nSize = w.m_vSizeStack.back();
    w.m_vSizeStack.pop_back();
  }
  if (!w.m_vColorStack.empty()) {
    w.m_dwColor = w.m_vColorStack.back();
    w.m_vColorStack.pop_back();
  }
  if (!w.m_vHeldSizeStack.empty()) {
    w.m_bHeldSize = w.m_vHeldSizeStack.back();
    w.m_vHeldSizeStack.pop_back();
  }
}

// After "<P ": align="left|center|right" any number of times, then ">".
int CTextDraw::ParagraphTag() {
  const char*& p = m_Work.m_lpCur;
  for (;;) {
    if (SkipSpace(&p)) return 3;
    if (!MatchKeyword(&p, "align=\"")) break;
    if (MatchKeyword(&p, "left")) {
      m_Work.m_nAlign = eTextAlign_Left;
    } else if (MatchKeyword(&p, "center")) {
      m_Work.m_nAlign = eTextAlign_Center;
    } else if (MatchKeyword(&p, "right")) {
      m_Work.m_nAlign = eTextAlign_Right;
    }
    if (SkipSpace(&p)) return 3;
    if (*p != '"') return 3;
    ++p;
  }
  return MatchKeyword(&p, ">") ? 0 : 3;
}

// After "<VDATA=\"": slot, then one or more ",value", the closing quote and ">".
int CTextDraw::DataTag() {
  const char*& p = m_Work.m_lpCur;
  int slot = 0;
  const char* at = p;
  if (GetNum(&p, &slot) != 0) return 3;
  CheckIntRange(at, slot, "VDATA", 1);
  if (slot < 0 || slot >= kDataSlots) return 3;
  std::vector<int>& data = m_vData[slot];
  data.clear();
  if (SkipSpace(&p)) return 3;
  for (;;) {
    if (*p != ',') return 3;
    ++p;
    int value = 0;
    at = p;
    if (GetNum(&p, &value) != 0) return 3;
    CheckIntRange(at, value, "VDATA", int(data.size()) + 2);
    data.push_back(value);
    if (SkipSpace(&p)) return 3;
    if (*p == ',') continue;
    if (*p != '"') return 3;
    ++p;
    break;
  }
  if (SkipSpace(&p)) return 3;
  if (*p != '>') return 3;
  ++p;
  return 0;
}

int CTextDraw::IndentTag() {
  const char*& p = m_Work.m_lpCur;
  int n = 0;
  const char* at = p;
  if (GetListNum(&p, &n, false) != 0) n = 1;
  CheckIntRange(at, n, "IndentForBracket", 1);
  if (n < 0) n = 0;
  // The count multiplies a character advance; beyond any line width it only overflows.
  if (n > kMaxIndent) n = kMaxIndent;
  m_nIndent = n;
  return MatchKeyword(&p, ">") ? 0 : 3;
}

int CTextDraw::GaijiTag(int* code) {
  const char*& p = m_Work.m_lpCur;
  int n = 0;
  const char* at = p;
  if (GetListNum(&p, &n, false) != 0) return 3;
  CheckIntRange(at, n, "GAIJI", 1);
  if (n < 0) return 3;
  *code = GaijiCharCode(n);
  return MatchKeyword(&p, ">") ? 0 : 3;
}

int CTextDraw::ReplaceTag(int* code, bool* handedOut) {
  const char*& p = m_Work.m_lpCur;
  int n = 0;
  const char* at = p;
  if (GetListNum(&p, &n, false) != 0) return 3;
  CheckIntRange(at, n, "ReplaceString", 1);
  size_t count = m_lpReplaceList ? m_lpReplaceList->size() : 0;
  if (n < 0 || (size_t)n >= count) return 3;
  if (!MatchKeyword(&p, ">")) return 3;
  const std::string& text = (*m_lpReplaceList)[n];
  if (text.empty()) return 0;
  m_lpReplace = text.c_str();
  NextReplaceChar(code);
  *handedOut = true;
  return 0;
}

int CTextDraw::SelectTag(const char* tag, bool end) {
  const char*& p = m_Work.m_lpCur;
  int n = 0;
  const char* at = p;
  if (GetListNum(&p, &n, false) != 0) return 3;
  CheckIntRange(at, n, end ? "/Select" : "Select", 1);
  if (n < 0) return 3;
  // A choice number far beyond any page would grow the range list without bound.
  if (n >= kMaxSelect) return 3;
  size_t index = 2 * (size_t)n + (end ? 1 : 0);
  if (m_vSelect.size() < index + 1) m_vSelect.resize(index + 1, -1);
  if (m_vSelectTags.size() < m_vSelect.size()) m_vSelectTags.resize(m_vSelect.size(), nullptr);
  if (m_vSelect[index] == -1) {
    m_vSelect[index] = (int)m_vItems.size();
    m_vSelectTags[index] = tag;
  }
  return MatchKeyword(&p, ">") ? 0 : 3;
}

void CTextDraw::CheckChoices() {
  // Only the first "<Select n>" and the first "</Select n>" of a number count: a number whose
  // first close stands before its first open is one mistake, at the close. Otherwise the
  // opens never closed and the closes never opened are paired in the order of the text, so
  // that a choice closed by another number is one line.
  struct Tag {
    const char* at;
    int n;
  };
  std::vector<Tag> opens, closes;
  const size_t count = std::min(m_vSelect.size(), m_vSelectTags.size());
  // An entry set by other means than a tag is no tag to name.
  const auto tagOf = [&](size_t i) { return i < count && m_vSelect[i] != -1 ? m_vSelectTags[i] : nullptr; };
  for (size_t n = 0; 2 * n < count; ++n) {
    const char* open = tagOf(2 * n);
    const char* close = tagOf(2 * n + 1);
    if (open && close && close < open) {
      if (FirstReport(close, eReport_Choice)) {
        ErrorLog.Out(SJ("CTextDraw::LayoutPageで%sの</Select %d>が<Select %d>より前にある"),
                     LogPlace(m_Work.GetLineAt(close)).c_str(), (int)n, (int)n);
      }
    } else if (open && !close) {
      opens.push_back({open, (int)n});
    } else if (close && !open) {
      closes.push_back({close, (int)n});
    }
  }
  auto byPlace = [](const Tag& a, const Tag& b) { return a.at < b.at; };
  std::sort(opens.begin(), opens.end(), byPlace);
  std::sort(closes.begin(), closes.end(), byPlace);
  const size_t pairs = std::min(opens.size(), closes.size());
  for (size_t i = 0; i < pairs; ++i) {
    const Tag& o = opens[i];
    const Tag& c = closes[i];
    if (!FirstReport(o.at, eReport_Choice)) continue;
    const int line = m_Work.GetLineAt(o.at), closeLine = m_Work.GetLineAt(c.at);
    const std::string closeAt = closeLine == line ? std::string() : std::to_string(closeLine) + SJ("行目の");
    ErrorLog.Out(SJ("CTextDraw::LayoutPageで%sの<Select %d>が%s</Select %d>で閉じられている"), LogPlace(line).c_str(), o.n,
                 closeAt.c_str(), c.n);
  }
  for (size_t i = pairs; i < opens.size(); ++i) {
    if (!FirstReport(opens[i].at, eReport_Choice)) continue;
    ErrorLog.Out(SJ("CTextDraw::LayoutPageで%sの<Select %d>がページの終わりまで</Select %d>で閉じられていない"),
                 LogPlace(m_Work.GetLineAt(opens[i].at)).c_str(), opens[i].n, opens[i].n);
  }
  for (size_t i = pairs; i < closes.size(); ++i) {
    if (!FirstReport(closes[i].at, eReport_Choice)) continue;
    ErrorLog.Out(SJ("CTextDraw::LayoutPageで%sの</Select %d>に対応する<Select %d>がない"),
                 LogPlace(m_Work.GetLineAt(closes[i].at)).c_str(), closes[i].n, closes[i].n);
  }
}

// After "<if " (at tag): 0 read on (true, or the false block was skipped), 3 a syntax
// error, 4 the text ended inside the skipped block.
int CTextDraw::IfTag(const char* tag) {
  const char*& p = m_Work.m_lpCur;
  bool truth = false;
  // A negative number is a number too (and no query's), not a variable's name.
  if ((*p >= '0' && *p <= '9') || (*p == '-' && p[1] >= '0' && p[1] <= '9')) {
    int n = 0;
    const char* at = p;
    if (GetListNum(&p, &n, false) != 0) return 3;
    CheckIntRange(at, n, "if", 1);
    if (n < 0 || !MatchKeyword(&p, ">")) return 3;
    truth = !m_lpQuery || m_lpQuery->Query(n);
  } else if (!VariableCondition(tag, &truth)) {
    return 3;
  }
  if (truth) return 0;
  return SkipFalseBlock(true) ? eTextDraw_SkipEnd : 0;
}

bool CTextDraw::VariableCondition(const char* tag, bool* truth) {
  const char*& p = m_Work.m_lpCur;
  std::string name = ReadVarName(&p);
  int op = 0;
  if (MatchKeyword(&p, "==")) {
    op = 1;
  } else if (MatchKeyword(&p, "!=")) {
    op = 2;
  }
  int value = 0;
  const char* at = p;
  if (GetListNum(&p, &value, false) != 0) return false;
  CheckIntRange(at, value, "if", 1);
  if (value < 0) return false;
  if (!MatchKeyword(&p, ">")) return false;
  *truth = false;
  if (op == 0) return true;
  for (size_t i = 0; i < m_vVarName.size() && i < m_vVarValue.size(); ++i) {
    if (!m_vVarName[i] || *m_vVarName[i] != name) continue;
    int current = m_vVarValue[i] ? *m_vVarValue[i] : 0;
    *truth = op == 1 ? current == value : current != value;
    return true;
  }
  // Nothing sets a name outside the table (a misspelt "result"): the condition stays false.
  if (FirstReport(tag, eReport_Variable)) {
    ErrorLog.Out(SJ("CTextDraw::GetCharで%sの条件の変数(%s)が定義されていない"), LogPlace(m_Work.GetLineAt(tag)).c_str(),
                 SjisLineCut(name).c_str());
  }
  return true;
}

// Steps over a block up to the "<endif>" that closes it (or, with elseEnds, up to an
// "<else>" of the same depth); reading goes on behind it. 1 when the text ends first.
int CTextDraw::SkipFalseBlock(bool elseEnds) {
  const char*& p = m_Work.m_lpCur;
  int depth = 0;
  for (;;) {
    if (*p == '\0') return 1;
    // Comments and the head are no part of the block's conditions, as in reading.
    if (*p == '<' && SkipHidden(&p)) continue;
    if (MatchKeyword(&p, "<if ")) {
      ++depth;
      continue;
    }
    if (elseEnds && MatchKeyword(&p, "<else>")) {
      if (depth == 0) return 0;
      continue;
    }
    if (MatchKeyword(&p, "<endif>")) {
      if (--depth < 0) return 0;
      continue;
    }
    ++p;
  }
}
