#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/SjisCut.h"
#include "engine/foundation/TextScan.h"
#include "engine/text/CScenarioDraw.h"
#include "platform/sjis.h"

#include <cstring>
#include <map>
#include <set>
#include <vector>

// What is wrong with a scenario file as a whole, checked once when it is loaded.

namespace {

// The empty text a drawer reads when the file object holds no image.
const char kNoText[] = "";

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

// Whether the reader finds a character to show anywhere in the text, or a fault it names
// itself (a tag or comment never closed). Conditions are tags like any other: the text in
// either branch counts.
bool ShowsText(const char* text) {
  for (const char* p = text; *p;) {
    if (IsBlank(*p)) {
      ++p;
      continue;
    }
    // Text, or an entity, which is a character too.
    if (*p != '<') return true;
    if (CTextDraw::SkipHidden(&p)) continue;
    const char* q = p;
    if (MatchKeyword(&q, "<!--") || MatchKeyword(&q, "<head>")) return true;
    // These two tags stand for characters.
    q = p;
    if (MatchKeyword(&q, "<GAIJI ") || MatchKeyword(&q, "<ReplaceString ")) return true;
    if (SkipToString(&q, ">")) return true;
    p = q;
  }
  return false;
}

// A file written in UTF-16: its byte-order mark, or without one the NULs that ASCII (which
// every scenario's tags and line ends are) leaves in every other byte. A Shift-JIS text holds
// no NUL but a stray one or two, which a share of the file's units the pattern asks for rules
// out.
bool IsUtf16Image(const unsigned char* image, size_t size) {
  if (size >= 2 && ((image[0] == 0xFF && image[1] == 0xFE) || (image[0] == 0xFE && image[1] == 0xFF))) return true;
  const size_t units = size / 2;
  size_t little = 0, big = 0;
  auto ascii = [](unsigned char b) { return b != 0 && b < 0x80; };
  for (size_t i = 0; i < units; ++i) {
    const unsigned char lo = image[2 * i], hi = image[2 * i + 1];
    if (hi == 0 && ascii(lo)) ++little;
    if (lo == 0 && ascii(hi)) ++big;
  }
  auto pattern = [units](size_t found, size_t other) { return found >= 4 && found >= units / 32 && found > 4 * other; };
  return pattern(little, big) || pattern(big, little);
}

}  // namespace

const char* CScenarioDraw::TextPastMark() const {
  const char* image = reinterpret_cast<const char*>(m_lpFileObject->GetMemory());
  if (!image) return kNoText;
  // Shown, its three bytes would be two stray characters at the start of the first page.
  if (m_lpFileObject->GetSize() >= 3 && std::memcmp(image, "\xEF\xBB\xBF", 3) == 0) return image + 3;
  return image;
}

void CScenarioDraw::CheckFile(const char* text) {
  const char* file = m_strScenarioFile.c_str();
  const char* image = reinterpret_cast<const char*>(m_lpFileObject->GetMemory());
  const size_t size = m_lpFileObject->GetSize();
  m_lpTextNul = nullptr;
  m_bNoPage = false;
  m_setMissingLabels.clear();
  if (!image) return;
  if (IsUtf16Image(reinterpret_cast<const unsigned char*>(image), size)) {
    // Its NULs, the garbled tags and the pages cut off all come of this one mistake.
    ErrorLog.Out(SJ("%sで%sがShift-JISでなくUTF-16で書かれている"), kLoadScenario, file);
    m_bTextUnreadable = true;
    if (m_lpTextDraw) m_lpTextDraw->SetQuiet(true);
    return;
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
  if (IsUtf8Text(text)) {
    // The mark belongs to the encoding, and the reader makes garbage of the rest: the page
    // it cuts off and the tags it breaks all come of this one mistake.
    ErrorLog.Out(SJ("%sで%sがShift-JISでなくUTF-8で書かれている"), kLoadScenario, file);
    m_bTextUnreadable = true;
    if (m_lpTextDraw) m_lpTextDraw->SetQuiet(true);
    return;
  }
  if (text != image) ErrorLog.Out(SJ("%sで%sの先頭のUTF-8のBOMを読み飛ばした"), kLoadScenario, file);
  // Only tags (a frame of html and body, a comment) show nothing either: the text ends
  // before its first page is ever shown. A NUL that cut it off was named above.
  if (!m_lpTextNul && !ShowsText(text)) {
    m_bNoPage = true;
    ErrorLog.Out(SJ("%sで%sにページがない"), kLoadScenario, file);
  }
  CheckLabels();
  CheckUnclosed();
}

const std::vector<const char*>& CScenarioDraw::LabelTags() const {
  static const std::vector<const char*> none;
  return none;
}

// A label that an earlier page holds too is never jumped to: the search stops at the first;
// one twice on a page is one too many all the same.
void CScenarioDraw::CheckLabels() {
  const char* text = m_lpTextSource->m_lpStart;
  if (!text) return;
  struct Use {
    const char* tag;
    const char* keyword;
    std::string label;
  };
  std::map<std::string, int> first;  // the page of each label's first place
  std::set<std::string> reported;
  std::vector<Use> uses;  // the tags of LabelTags, in the order of the text
  int page = 0;
  for (const char* p = text; *p;) {
    if (*p != '<') {
      p += textscan::CharLen(p);
      continue;
    }
    // The reader skips comments and the head, and a page ends at "<HR>".
    const char* q = p;
    if (CTextDraw::SkipHidden(&p)) continue;
    if (MatchKeyword(&q, "<!--") || MatchKeyword(&q, "<head>")) break;
    if (MatchKeyword(&q, "<HR>")) {
      ++page;
      p = q;
      continue;
    }
    const char* tag = p++;
    q = p;
    const char* keyword = nullptr;
    if (!MatchKeyword(&q, "JUMPLABEL")) {
      for (const char* k : LabelTags()) {
        q = p;
        if (MatchKeyword(&q, k)) {
          keyword = k;
          break;
        }
      }
      if (!keyword) continue;
    }
    const char* close = q;
    while (*close && *close != '>') close += textscan::CharLen(close);
    const std::string command(q, close);
    const char* c = command.c_str();
    const std::string label = GetString(&c);
    if (label.empty()) continue;
    if (keyword) {
      uses.push_back({tag, keyword, label});
      continue;
    }
    const auto known = first.emplace(label, page);
    if (known.second || !reported.insert(label).second) continue;
    ErrorLog.Out(known.first->second == page ? SJ("%sで%sの%d行目のラベル(%s)は同じページにもある")
                                             : SJ("%sで%sの%d行目のラベル(%s)は前のページにもあり、ジャンプは前のものに行く"),
                 kLoadScenario, m_strScenarioFile.c_str(), m_lpTextSource->GetLineAt(tag), SjisLineCut(label).c_str());
  }
  for (const Use& u : uses) {
    if (first.count(u.label)) continue;
    m_setMissingLabels.insert(u.label);
    LogOnce(SJ("%sで%sの%d行目の%sのラベル(%s)がない"), kLoadScenario, m_strScenarioFile.c_str(),
            m_lpTextSource->GetLineAt(u.tag), u.keyword, SjisLineCut(u.label).c_str());
  }
}

// A format is kept from page to page: a "<FONT" never closed colours every later page. An
// "<if " never closed runs to the end of the file whichever branch is taken; it is named here,
// once, and the reader then adds nothing when a false branch reaches the end. Conditions are
// read as if both branches open and close alike, so that a font opened in each branch and
// closed behind them is no fault.
void CScenarioDraw::CheckUnclosed() {
  const char* text = m_lpTextSource->m_lpStart;
  if (!text) return;
  struct Condition {
    const char* tag;
    size_t fonts;   // how many "<FONT" tags were open at it
    int elses = 0;  // how many "<else>" tags it has met
  };
  std::vector<const char*> open;      // the "<FONT" tags open, the innermost last
  std::vector<Condition> conditions;  // the "<if " tags open, the innermost last
  for (const char* p = text; *p;) {
    if (*p != '<') {
      p += textscan::CharLen(p);
      continue;
    }
    if (CTextDraw::SkipHidden(&p)) continue;
    const char* q = p;
    // The reader stops at a comment that is never closed; so does the check.
    if (MatchKeyword(&q, "<!--") || MatchKeyword(&q, "<head>")) return;
    q = p;
    if (MatchKeyword(&q, "<if ")) {
      conditions.push_back({p, open.size()});
    } else if (MatchKeyword(&q, "<else>")) {
      if (!conditions.empty() && open.size() > conditions.back().fonts) open.resize(conditions.back().fonts);
      // A second "<else>" of one "<if ": whichever branch runs, the text behind it up to the
      // "<endif>" is skipped. Named here, as the reader never reaches it after a true branch;
      // a third one is the same mistake.
      if (!conditions.empty() && ++conditions.back().elses == 2) {
        ErrorLog.Out(SJ("%sで%sの%d行目の<else>は同じ<if>の二つ目の<else>で、<endif>まで読まれない"), kLoadScenario,
                     m_strScenarioFile.c_str(), m_lpTextSource->GetLineAt(p));
      }
    } else if (MatchKeyword(&q, "<endif>")) {
      if (!conditions.empty()) conditions.pop_back();
    } else if (MatchKeyword(&q, "</FONT>")) {
      if (!open.empty()) open.pop_back();
    } else if (MatchKeyword(&q, "<FONT")) {
      open.push_back(p);
    }
    ++p;
  }
  const char* file = m_strScenarioFile.c_str();
  // The tags stand in the order of the text: many left open on one line are one mistake.
  int named = 0;
  for (const char* tag : open) {
    const int line = m_lpTextSource->GetLineAt(tag);
    if (line == named) continue;
    named = line;
    ErrorLog.Out(SJ("%sで%sの%d行目の<FONT>がファイルの終わりまで閉じられていない"), kLoadScenario, file, line);
  }
  for (const Condition& c : conditions) {
    ErrorLog.Out(SJ("%sで%sの%d行目の条件に<endif>がない"), kLoadScenario, file, m_lpTextSource->GetLineAt(c.tag));
    if (m_lpTextDraw) m_lpTextDraw->SetConditionNamed(text, c.tag);
  }
}
